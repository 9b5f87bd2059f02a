// Whole levels of the round game played by the smart bot, headless at full speed, as
// `hexdrop --headless --max-speed --bot smart` runs them: the game scene (61 tiles, the
// player's 15 stickmen and three rival groups of 15), the null renderer with the UI's draw
// lists off, frames of 1/60 s one after the other.
//
// BM_SmartBotLevel: one iteration is one level, from the frame after the previous level's
// outcome (the pause, the reset into the next level, the tap that starts it) to its own
// outcome. Counters: game_s_per_wall_s (game seconds simulated per wall second over the whole
// run; target >= 100), frame_median_ms and frame_p99_ms (wall time of one engine frame, all
// frames of the run; target p99 <= 0.5 ms), frame_max_ms, frames_per_level, rounds_per_level
// and won (the share of levels the bot won).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/bot_player.h"
#include "app/bots.h"
#include "app/scenes.h"
#include "bench/bench_engine.h"
#include "engine/core/event.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "game/round_manager.h"

namespace hexdrop {
namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

struct LevelRig {
    hexbench::BenchEngine bench{"level", 1};
    std::vector<hex::ScopedSubscription> subscriptions;
    int outcomes = 0, wins = 0, rounds = 0;

    LevelRig() {
        if (hex::UISystem* ui = bench.engine().runtime().FindService<hex::UISystem>()) ui->SetBuildDrawLists(false);
        subscriptions.push_back(GameManagerBase::OnLevelCompleted.AddScoped([this] {
            ++outcomes;
            ++wins;
        }));
        subscriptions.push_back(GameManagerBase::OnLevelFailedNoContinue.AddScoped([this] { ++outcomes; }));
        subscriptions.push_back(RoundManager::OnHighlighted.AddScoped([this] { ++rounds; }));
        bench.LoadScene([](hex::Scene& s) { BuildGameScene(s); });
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

void BM_SmartBotLevel(benchmark::State& state) {
    LevelRig rig;
    BotPlayer bot(rig.bench.engine().runtime(), MakeBot("smart", 1));
    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMs;
    frameMs.reserve(1 << 16);
    constexpr std::int64_t k_maxFramesPerLevel = 60 * 600;  // a level the bot cannot end
    const double gameStart = hex::Time::timeAsDouble();
    const Clock::time_point wallStart = Clock::now();
    for (auto _ : state) {
        const int target = rig.outcomes + 1;
        for (std::int64_t f = 0; rig.outcomes < target; ++f) {
            if (f == k_maxFramesPerLevel) {
                state.SkipWithError("a level went undecided");
                return;
            }
            const Clock::time_point t0 = Clock::now();
            rig.bench.engine().Step();
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    const double wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double gameSeconds = hex::Time::timeAsDouble() - gameStart;
    const auto levels = static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["frame_median_ms"] = Percentile(frameMs, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["frame_max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["frames_per_level"] = static_cast<double>(frameMs.size()) / levels;
    state.counters["rounds_per_level"] = rig.rounds / levels;
    state.counters["won"] = rig.wins / levels;
}
BENCHMARK(BM_SmartBotLevel)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
}  // namespace hexdrop
