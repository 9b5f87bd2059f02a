// The board's own share of a round, headless on the null renderer: the reset of the 61 cells
// when a level loads (after a round left them sunk and shaped), the shapes of one round
// (target groups and decoy passes), and a frame while the tiles sink (54 tiles tweening,
// their static colliders following). The navigation mesh is built once; the counter
// `nav_builds` says how often it was rebuilt during the benchmark (it should stay 0).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "allocation_counter.h"
#include "app/environment.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/nav/navigation_world.h"
#include "framework/game_manager.h"
#include "game/board_builder.h"
#include "game/cells_manager.h"
#include "game/shape_manager.h"

namespace {

using QuorvGamesSDKSlim::GameManagerV1::GameManagerBase;

struct BoardRig {
    std::filesystem::path dataDir;
    std::unique_ptr<hex::Engine> engine;

    BoardRig() {
        dataDir = std::filesystem::temp_directory_path() / ("hexdrop-board-bench-" + std::to_string(::getpid()));
        hex::EngineConfig config;
        config.runtime = hex::RuntimeConfig{.seed = 11, .seeded = true};
        config.headless = true;
        config.dataDir = dataDir.string();
        engine = std::make_unique<hex::Engine>(config);
        hex::SceneManager::RegisterScene("BoardBench", [](hex::Scene&) {
            hexdrop::BuildSeaAndSky();
            BuildShapeManagers();
            BuildBoard();
        });
        hex::SceneManager::LoadScene("BoardBench");
        GameManagerBase::OnLevelLoaded.Raise();
        Frames(2);
    }
    ~BoardRig() {
        engine->runtime().scenes().UnloadAll();
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    // A round up to its end: shapes on, the rest sunk.
    void PlayRound() {
        ShapeManager::Instance().SelectShape();
        CellsManager::Instance().Highlight();
        CellsManager::Instance().Fall();
        Frames(40);
    }
    static int NavBuilds() { return hex::NavigationWorld::Get().lastBuild().builds; }
};

template <class Fn>
double Seconds(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_BoardLevelReset(benchmark::State& state) {
    BoardRig rig;
    const int builds = BoardRig::NavBuilds();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        rig.PlayRound();
        const std::uint64_t before = hexbench::Allocations();
        state.SetIterationTime(Seconds([] { GameManagerBase::OnLevelLoaded.Raise(); }));
        allocations += hexbench::Allocations() - before;
    }
    state.counters["allocs_per_reset"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["nav_builds"] = BoardRig::NavBuilds() - builds;
}
// A round (40 frames) is played between resets, so the count is fixed.
BENCHMARK(BM_BoardLevelReset)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_BoardHighlight(benchmark::State& state) {
    BoardRig rig;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = hexbench::Allocations();
        state.SetIterationTime(Seconds([] {
            ShapeManager::Instance().SelectShape();
            CellsManager::Instance().Highlight();
        }));
        allocations += hexbench::Allocations() - before;
        CellsManager::Instance().Fly();
        rig.Frames(1);
    }
    state.counters["allocs_per_round"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardHighlight)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_BoardSinkingFrame(benchmark::State& state) {
    BoardRig rig;
    const int builds = BoardRig::NavBuilds();
    int frame = 0;
    for (auto _ : state) {
        if (frame % 36 == 0) {  // the sink delay and the sinking tween: 0.6 s
            state.PauseTiming();
            GameManagerBase::OnLevelLoaded.Raise();
            ShapeManager::Instance().SelectShape();
            CellsManager::Instance().Highlight();
            CellsManager::Instance().Fall();
            state.ResumeTiming();
        }
        rig.engine->Step();
        ++frame;
    }
    state.counters["nav_builds"] = BoardRig::NavBuilds() - builds;
}
BENCHMARK(BM_BoardSinkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
