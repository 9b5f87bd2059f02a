// Object pools: the holder tree and names, list mode, growth, the game-reset return, double
// returns; the named-template spawner.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "engine/core/math.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "framework/game_manager.h"
#include "framework/pool_manager.h"
#include "framework/spawner.h"
#include "support/engine_fixture.h"

namespace {

using QuorvGamesSDKSlim::ePoolType;
using QuorvGamesSDKSlim::PoolConfig;

// Records which prefab an object was made from.
struct Origin : hex::Behaviour {
    explicit Origin(std::string p) : prefab(std::move(p)) {}
    std::string prefab;
};

// Unwraps the references in the same order; the pointers own nothing and are good only while the
// pool's objects exist.
std::vector<hex::GameObject*> ToObjects(const std::vector<hex::Ref<hex::GameObject>>& refs) {
    std::vector<hex::GameObject*> out;
    for (const auto& r : refs) out.push_back(r.Get());
    return out;
}

// Registers four prefabs that tag their objects with an Origin, then lets a test build a scene
// with one configured PoolManager. Tests draw and return objects and compare the available and
// active lists with the object tree.
class PoolTest : public hex::testing::EngineTest {
protected:
    PoolTest() {
        for (const char* name : {"Stickman", "Red", "Green", "Blue"}) {
            const std::string prefab = name;
            // The name is captured by value, so each builder keeps its own copy after the loop has
            // moved on.
            hex::Prefabs::Register(hex::Prefab(name, [prefab](hex::GameObject& root) { root.AddComponent<Origin>(prefab); }));
        }
    }
    // The kinds are set inside the scene builder, before the manager wakes, because it pre-builds
    // its objects from these definitions when the scene loads. Kinds added afterwards would miss
    // that step.
    PoolManager& Make(std::initializer_list<std::pair<ePoolType, PoolConfig>> kinds) {
        PoolManager* pool = nullptr;
        hex::SceneManager::RegisterScene("S", [&](hex::Scene&) {
            pool = &hex::GameObject::Create("PoolManager").AddComponent<PoolManager>();
            for (const auto& [type, config] : kinds) pool->PoolItemsDefinition.Set(type, config);
        });
        hex::SceneManager::LoadScene("S");
        return *pool;
    }
    // A config for one template; list mode stays off because UseList is left alone.
    static PoolConfig Single(const char* prefab, int quantity) {
        PoolConfig c;
        c.Template = hex::Prefabs::Find(prefab);
        c.InitialQuantity = quantity;
        return c;
    }
    static std::vector<std::string> ChildNames(hex::Transform& t) {
        std::vector<std::string> names;
        for (hex::Transform* c : t.children()) names.push_back(c->gameObject().name());
        return names;
    }
};

TEST_F(PoolTest, PreBuildsNamedInactiveObjectsUnderTheKindsHolder) {
    // AIGroup asks for no objects but still gets its own holder.
    PoolManager& pool = Make({{ePoolType::Stickman, Single("Stickman", 2)}, {ePoolType::AIGroup, Single("Stickman", 0)}});
    hex::Transform* holder = pool.transform().Find("Pool Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_THAT(ChildNames(*holder), ::testing::ElementsAre("Stickman", "AIGroup"));
    hex::Transform* stickmen = holder->Find("Stickman");
    // Names are the kind, then " Pool " and a running index from 0.
    EXPECT_THAT(ChildNames(*stickmen), ::testing::ElementsAre("Stickman Pool 0", "Stickman Pool 1"));
    for (hex::Transform* c : stickmen->children()) EXPECT_FALSE(c->gameObject().activeSelf());
    EXPECT_EQ(pool.AvailableObjects.Find(ePoolType::Stickman)->List.size(), 2u);
}

TEST_F(PoolTest, ListModePreBuildsEveryTemplatePerPassAndDrawsAtRandom) {
    PoolConfig c;
    c.UseList = true;
    // The second entry is an empty prefab, which pre-building skips.
    c.TemplateList = {hex::Prefabs::Find("Red"), hex::Prefab(), hex::Prefabs::Find("Green"), hex::Prefabs::Find("Blue")};
    c.InitialQuantity = 2;
    PoolManager& pool = Make({{ePoolType::CoinUI, c}});
    // Two passes over three usable templates give 6 objects; the quantity counts passes, not
    // objects.
    EXPECT_EQ(pool.AvailableObjects.Find(ePoolType::CoinUI)->List.size(), 6u);
    std::map<std::string, int> perTemplate;
    for (hex::GameObject* go : ToObjects(pool.AvailableObjects.Find(ePoolType::CoinUI)->List)) {
        // Pooled objects are named after their kind, so only the Origin tells which template they
        // came from.
        ++perTemplate[go->GetComponent<Origin>()->prefab];
    }
    EXPECT_EQ(perTemplate, (std::map<std::string, int>{{"Red", 2}, {"Green", 2}, {"Blue", 2}}));
    // Draws are random but take objects out, so six draws empty the list exactly.
    for (int i = 0; i < 6; ++i) EXPECT_NE(pool.Dequeue(ePoolType::CoinUI), nullptr);
    EXPECT_TRUE(pool.AvailableObjects.Find(ePoolType::CoinUI)->List.empty());
    // Running dry in list mode makes one from a random template (the empty entry, which
    // pre-building skipped, would give nothing).
    auto& list = pool.PoolItemsDefinition.Find(ePoolType::CoinUI)->TemplateList;
    list.erase(list.begin() + 1);
    hex::GameObject* extra = pool.Dequeue(ePoolType::CoinUI);
    ASSERT_NE(extra, nullptr);
    // Objects made on demand get no index, so the name ends after the space.
    EXPECT_EQ(extra->name(), "CoinUI Pool ");
}

TEST_F(PoolTest, GrowsOnDemandAndAResetTakesEverythingBack) {
    PoolManager& pool = Make({{ePoolType::Stickman, Single("Stickman", 2)}});
    std::vector<hex::GameObject*> taken;
    // Two draws use up the pre-built objects and the third makes a new one. The position given is
    // applied to the object handed out.
    for (int i = 0; i < 3; ++i) taken.push_back(pool.Dequeue(ePoolType::Stickman, glm::vec3(i, 1, 0)));
    EXPECT_EQ(taken[2]->name(), "Stickman Pool ");
    EXPECT_TRUE(taken[2]->activeSelf());
    EXPECT_EQ(taken[1]->transform().position(), glm::vec3(1, 1, 0));
    // The most recently returned object goes out first.
    EXPECT_EQ(taken[0]->name(), "Stickman Pool 1");

    // Raised directly, since the pool listens to the static event and needs no GameManager in the
    // scene.
    QuorvGamesSDKSlim::GameManagerV1::GameManagerBase::OnGameReset.Raise();
    EXPECT_EQ(pool.AvailableObjects.Find(ePoolType::Stickman)->List.size(), 3u);
    EXPECT_TRUE(pool.ActiveObjects.Find(ePoolType::Stickman)->List.empty());
    for (hex::GameObject* go : taken) {
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform().position(), glm::vec3(0));
        // Returning an object renames it without the index, so a name cannot be used to tell
        // pooled objects apart after a reset.
        EXPECT_EQ(go->name(), "Stickman Pool ");
    }
}

TEST_F(PoolTest, ReturningTwiceChangesNothingAndTheSameObjectComesBack) {
    PoolManager& pool = Make({{ePoolType::Stickman, Single("Stickman", 1)}});
    hex::GameObject* a = pool.Dequeue(ePoolType::Stickman);
    pool.Queue(ePoolType::Stickman, *a);
    // The object is already available, so it is not listed again. A second entry would let two
    // later draws hand out the same object.
    pool.Queue(ePoolType::Stickman, *a);
    EXPECT_EQ(pool.AvailableObjects.Find(ePoolType::Stickman)->List.size(), 1u);
    EXPECT_EQ(pool.Dequeue(ePoolType::Stickman), a);
}

TEST_F(PoolTest, MissingTemplateOrKindGivesNothing) {
    // Covers two cases: WaterSplash is defined but has no template, and Stickman is not defined at
    // all. Both give null.
    PoolManager& pool = Make({{ePoolType::WaterSplash, PoolConfig{}}});
    EXPECT_EQ(pool.Dequeue(ePoolType::WaterSplash), nullptr);
    EXPECT_EQ(pool.Dequeue(ePoolType::Stickman), nullptr);
}

TEST_F(PoolTest, SpawnerPoolsByTemplateNameAndDestroysStrangers) {
    hex::Prefab stickman = hex::Prefabs::Find("Stickman");
    Spawner* spawner = Spawner::instance();
    ASSERT_NE(spawner, nullptr);
    hex::GameObject* a = spawner->CreateSpawn(stickman, {1, 0, 0}, hex::Quat::identity);
    hex::GameObject* b = spawner->CreateSpawn(stickman, {2, 0, 0}, hex::Quat::identity);
    // The number in brackets counts the spawns of that template from 0, and the part before it
    // names the pool the object belongs to.
    EXPECT_EQ(a->name(), "Stickman (0)");
    EXPECT_EQ(b->name(), "Stickman (1)");
    spawner->Despawn(*a);
    EXPECT_FALSE(a->activeSelf());
    // The despawned object is reused and moved to the new position, so no third one is made.
    EXPECT_EQ(spawner->CreateSpawn(stickman, {3, 0, 0}, hex::Quat::identity), a);
    EXPECT_EQ(a->transform().position(), glm::vec3(3, 0, 0));
    // The name has the spawner's pattern, but no template called "nobody" was ever spawned, so the
    // object has no pool to return to.
    auto& stranger = hex::GameObject::Create("nobody (4)");
    spawner->Despawn(stranger);
    EXPECT_TRUE(stranger.IsDestroyed());
}

}  // namespace
