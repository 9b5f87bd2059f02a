// A second runtime in the same process starts clean: the first one's handlers on the static
// level and store events, the spawners' shutdown flag, the singletons and the registry's
// logging switch are back at their start values (engine/core/static_state.h).

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "framework/game_manager.h"
#include "framework/managers.h"
#include "framework/singleton.h"
#include "framework/storage_manager.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

class Hatchery final : public QuorvGamesSDKSlim::MonoSingletonExt<Hatchery> {};

hex::RuntimeConfig Seeded() { return hex::RuntimeConfig{.seed = 9, .seeded = true}; }

TEST(RuntimeBoundaryTest, ASecondRuntimeStartsWithoutTheFirstOnesHandlersFlagsOrSwitches) {
    int heard = 0;
    std::optional<hex::Runtime> runtime(std::in_place, Seeded());
    // What a first run leaves behind when its code forgets to unsubscribe.
    GameManagerBase::OnLevelLoaded.Add([&] { ++heard; });
    GameManagerBase::OnGameReset.Add([&] { ++heard; });
    StorageManager::OnCoinsAmountChanged.Add([&](int) { ++heard; });
    Managers::Instance();  // the registry switches logging off when it wakes
    EXPECT_FALSE(hex::Log::IsEnabled());
    ASSERT_NE(Hatchery::instance(), nullptr);
    runtime->BroadcastApplicationQuit();
    EXPECT_TRUE(Hatchery::IsShuttingDown);
    EXPECT_EQ(Hatchery::instance(), nullptr);
    EXPECT_FALSE(Managers::IsInstanceNull());
    runtime->scenes().UnloadAll();
    runtime.reset();

    // Ending the runtime cleared it all.
    EXPECT_EQ(GameManagerBase::OnLevelLoaded.HandlerCount(), 0u);
    EXPECT_TRUE(hex::Log::IsEnabled());
    EXPECT_FALSE(Hatchery::IsShuttingDown);

    // Whatever happens between two runtimes is cleared when the next one starts.
    GameManagerBase::OnLevelStarted.Add([&] { ++heard; });
    hex::Log::SetEnabled(false);
    Hatchery::IsShuttingDown = true;
    runtime.emplace(Seeded());

    for (const auto* e : {&GameManagerBase::OnLevelLoaded, &GameManagerBase::OnLevelStarted,
                          &GameManagerBase::OnGameReset}) {
        EXPECT_EQ(e->HandlerCount(), 0u) << e->name();
    }
    EXPECT_EQ(StorageManager::OnCoinsAmountChanged.HandlerCount(), 0u);
    GameManagerBase::OnLevelLoaded.Raise();
    GameManagerBase::OnLevelStarted.Raise();
    StorageManager::OnCoinsAmountChanged.Raise(5);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(hex::Log::IsEnabled());
    EXPECT_FALSE(Hatchery::IsShuttingDown);
    EXPECT_TRUE(Managers::IsInstanceNull());
    Hatchery* fresh = Hatchery::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->gameObject().scene(), &runtime->scenes().ActiveScene());
    runtime->scenes().UnloadAll();
}

}  // namespace
