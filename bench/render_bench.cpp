// The demo scene drawn by the GL renderer at 540 x 960 into an offscreen window (on a machine
// without a GPU that is Mesa's software rasteriser; LP_NUM_THREADS sets its thread count).
//
// BM_DemoFrame/<characters>/<samples>: whole engine frames as the program runs them: one
// frame after another, each handed to GL and flushed, never waited for (the program does not
// wait for the GPU either; a window swaps instead of flushing, without vsync). A timed batch of
// k_framesPerBatch frames ends with one wait, so the GPU's share is in the time and
// items_per_second is frames per second. Counters, per frame:
//   prepare_ms  the renderer's own CPU work: culling, sorting, batching, instance and vertex
//               data, uniforms;
//   gl_ms       the renderer thread's CPU time inside GL calls: uploads, state, draws (the
//               software rasteriser's vertex stage runs here), up to the flush;
//   draw_calls, triangles, and operator-new allocations per whole engine frame (the game
//   code, physics, navigation and UI included).
// Both times are thread CPU time, so waiting on the rasteriser's threads counts in neither.
//
// Targets on this machine: >= 60 fps with the software rasteriser's default threads, >= 30
// with LP_NUM_THREADS=2; renderer preparation <= 1 ms per frame with 61 tiles and 60 characters.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/demo_scene.h"
#include "bench/allocation_counter.h"
#include "bench/bench_engine.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_world.h"

namespace hexdrop {
namespace {

// The demo scene with `characters` walkers, its uploads done and the walkers under way.
struct DemoRig {
    hexbench::BenchEngine bench;

    DemoRig(int characters, int samples) : bench("render", 5, samples) {
        if (!bench.renderer()) return;
        bench.LoadScene([characters](hex::Scene& s) { BuildDemoScene(s, {.characters = characters, .autoSink = true}); });
        for (int i = 0; i < 30; ++i) bench.engine().Step();
        bench.renderer()->WaitForGpu();
    }
};

void BM_DemoFrame(benchmark::State& state) {
    DemoRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    hexbench::DrawFrames(state, rig.bench, [&rig] { rig.bench.engine().Step(); });
}
BENCHMARK(BM_DemoFrame)
    ->ArgNames({"characters", "samples"})
    ->Args({6, 4})
    ->Args({6, 1})
    ->Args({60, 4})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// The renderer alone on a frozen demo scene: no engine step, only RenderFrame, each frame
// waited for so frames do not overlap. The frame draws the same things every time, so nothing
// may allocate. prepare_ms and gl_ms as above.
void BM_RenderFrameOnly(benchmark::State& state) {
    DemoRig rig(static_cast<int>(state.range(0)), 4);
    hex::GLRenderBackend* renderer = rig.bench.renderer();
    if (!renderer) {
        state.SkipWithError(("no offscreen GL context: " + rig.bench.error()).c_str());
        return;
    }
    hex::RenderWorld& world = *rig.bench.engine().runtime().FindService<hex::RenderWorld>();
    renderer->RenderFrame(world);
    renderer->WaitForGpu();
    double prepare = 0, gl = 0;
    const std::uint64_t allocationsBefore = hexbench::Allocations();

    for (auto _ : state) {
        renderer->RenderFrame(world);
        renderer->WaitForGpu();
        prepare += renderer->stats().prepareMs;
        gl += renderer->stats().submitMs;
    }
    const auto allocations = static_cast<double>(hexbench::Allocations() - allocationsBefore);
    using benchmark::Counter;
    state.counters["prepare_ms"] = Counter(prepare, Counter::kAvgIterations);
    state.counters["gl_ms"] = Counter(gl, Counter::kAvgIterations);
    state.counters["allocs_per_frame"] = Counter(allocations, Counter::kAvgIterations);
    if (allocations > 0) state.SkipWithError("a frame of an unchanged scene allocated");
}
BENCHMARK(BM_RenderFrameOnly)->ArgName("characters")->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hexdrop
