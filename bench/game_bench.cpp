// The game scene: the board of 61 tiles, the pools and the four groups of 15 stickmen.
//
// BM_GameLevelReload: a level load after the first, as the game loop's reset runs it (pools
// take every stickman and group back, the board resets, the groups are regenerated from the
// pools). Counters: objects created and destroyed per reload (pools only: both 0), operator
// new allocations per reload, navigation mesh builds during the run (1: built once).
// Target: <= 1 ms.
//
// BM_GameFrame: one 0.02 s engine frame (one physics step: 60 ground rays and the character
// checks, the trigger pass, the crowd, 60 animators and posers, tweens, the null renderer's
// culling) while the groups walk to random places every 1.5 s and a cell sinks and rises now
// and then. Target: <= 250 us, as BM_WorldFrame measures.
//
// BM_GameSceneDraw/<samples>: whole engine frames of the game scene drawn by the GL renderer
// at 540 x 960 into an offscreen window as the program draws them (see hexbench::DrawFrames:
// not waited for frame by frame; items_per_second is frames per second). Run it as it is (the software rasteriser's default threads) and with
// LP_NUM_THREADS=2. Targets: >= 60 fps with the default threads, >= 30 with two (one sample:
// a window below 40 fps turns anti-aliasing off by itself).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "app/scenes.h"
#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/engine.h"
#include "engine/nav/navigation_world.h"
#include "framework/game_manager.h"
#include "game/ai_group_controller.h"
#include "game/ai_manager.h"
#include "game/cell.h"
#include "game/cells_manager.h"
#include "game/line_contoller.h"
#include "game/player.h"
#include "game/stickmen_generator.h"

namespace hexdrop {
namespace {

struct GameRig {
    hexbench::BenchEngine bench;
    int frame = 0;
    hex::Ref<Cell> sunk;

    // `samples` 0: the null renderer; otherwise drawn offscreen with that many samples.
    explicit GameRig(int samples) : bench("game", 5, samples) {
        if (samples > 0 && !bench.renderer()) return;
        bench.LoadScene([](hex::Scene& s) { BuildGameScene(s); });
        for (int i = 0; i < 30; ++i) Drive();
    }

    // One 0.02 s frame, with the groups sent somewhere new every 75 frames and a cell sinking
    // for a while now and then.
    void Drive() {
        if (frame % 75 == 0) {
            for (const auto& group : AIManager::Instance().Groups) group->RandomMove();
            SendPlayers();
        }
        if (frame % 150 == 40) {
            const auto& cells = CellsManager::Instance().Cells;
            sunk = cells[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(cells.size())))];
            sunk->Fall();
        }
        if (frame % 150 == 100 && sunk) sunk->Fly();
        ++frame;
        bench.engine().runtime().Tick(0.02f);
    }
    // The player's stickmen along a line over a random cell and its neighbours.
    static void SendPlayers() {
        LineContoller* line = nullptr;
        if (hex::GameObject* go = hex::GameObject::Find("PlayerLine")) line = go->GetComponent<LineContoller>();
        const auto& cells = CellsManager::Instance().Cells;
        if (!line || cells.empty()) return;
        const Cell& start = *cells[static_cast<std::size_t>(hex::Random::Range(0, static_cast<int>(cells.size())))];
        line->ResetLine();
        for (std::size_t i = 0; i < 4 && i < start.NearCells().size(); ++i) {
            line->AddPoint(start.NearCells()[i]->transform().position());
        }
        line->FinishedDrawing(StickmenGenerator::Instance().Stickmen);
    }
};

struct ObjectCensus {
    std::size_t count = 0;
    std::uint64_t newest = 0;
    static ObjectCensus Take() {
        ObjectCensus c;
        for (hex::Transform* t : hex::Runtime::Current().FindObjectsOfType<hex::Transform>(true)) {
            ++c.count;
            c.newest = std::max(c.newest, t->GetInstanceID());
        }
        return c;
    }
};

void BM_GameLevelReload(benchmark::State& state) {
    GameRig rig(0);
    const int buildsBefore = hex::NavigationWorld::Get().lastBuild().builds;
    const ObjectCensus before = ObjectCensus::Take();
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t a = hexbench::Allocations();
        GameManager::Instance().ResetGame();
        allocations += hexbench::Allocations() - a;
        state.PauseTiming();
        rig.bench.engine().runtime().Tick(0.02f);  // the level's first frame, outside the figure
        state.ResumeTiming();
    }
    const ObjectCensus after = ObjectCensus::Take();
    std::size_t created = 0;
    for (hex::Transform* t : hex::Runtime::Current().FindObjectsOfType<hex::Transform>(true)) {
        created += t->GetInstanceID() > before.newest ? 1 : 0;
    }
    using benchmark::Counter;
    state.counters["objects_created"] = static_cast<double>(created);
    state.counters["objects_destroyed"] = static_cast<double>(before.count + created - after.count);
    state.counters["stickmen"] = static_cast<double>(StickmenGenerator::Instance().Stickmen.size()) +
                                 AIManager::Instance().AICount();
    state.counters["allocs_per_reload"] = Counter(static_cast<double>(allocations), Counter::kAvgIterations);
    state.counters["navmesh_builds"] = hex::NavigationWorld::Get().lastBuild().builds - buildsBefore + 1;
}
BENCHMARK(BM_GameLevelReload)->Unit(benchmark::kMicrosecond);

void BM_GameFrame(benchmark::State& state) {
    GameRig rig(0);
    const int buildsBefore = hex::NavigationWorld::Get().lastBuild().builds;
    const std::uint64_t allocationsBefore = hexbench::Allocations();
    for (auto _ : state) rig.Drive();
    int walking = 0;
    for (Character* c : hex::Runtime::Current().FindObjectsOfType<Character>()) walking += c->IsMoving ? 1 : 0;
    using benchmark::Counter;
    state.counters["stickmen"] = static_cast<double>(hex::Runtime::Current().FindObjectsOfType<Character>().size());
    state.counters["walking_at_end"] = walking;
    state.counters["allocs_per_frame"] =
        Counter(static_cast<double>(hexbench::Allocations() - allocationsBefore), Counter::kAvgIterations);
    state.counters["navmesh_rebuilds"] = hex::NavigationWorld::Get().lastBuild().builds - buildsBefore;
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_GameSceneDraw(benchmark::State& state) {
    GameRig rig(static_cast<int>(state.range(0)));
    hexbench::DrawFrames(state, rig.bench, [&rig] { rig.Drive(); });
}
BENCHMARK(BM_GameSceneDraw)->ArgName("samples")->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace hexdrop
