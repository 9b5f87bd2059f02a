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

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_scene.h"
#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_world.h"

namespace hexdrop {
namespace {

struct DemoRig {
    std::filesystem::path dataDir;
    std::unique_ptr<hex::Engine> engine;
    hex::GLRenderBackend* renderer = nullptr;
    std::string error;

    DemoRig(int characters, int samples) {
        dataDir = std::filesystem::temp_directory_path() / ("hexdrop-render-bench-" + std::to_string(::getpid()));
        hex::EngineConfig config;
        config.runtime = hex::RuntimeConfig{.seed = 5, .seeded = true};
        config.dataDir = dataDir.string();
        engine = std::make_unique<hex::Engine>(config);
        hex::WindowConfig wc;
        wc.offscreen = true;
        hex::Window* window = hex::Window::Open(engine->runtime(), wc, &error);
        if (!window) return;
        renderer = hex::InstallGLRenderer(engine->runtime(), *window, {.samples = samples}, &error);
        if (!renderer) return;
        hex::SceneManager::RegisterScene("DemoBench", [characters](hex::Scene& s) {
            BuildDemoScene(s, {.characters = characters, .autoSink = true});
        });
        hex::SceneManager::LoadScene("DemoBench");
        for (int i = 0; i < 30; ++i) engine->Step();  // uploads done, walkers under way
        renderer->WaitForGpu();
    }
    ~DemoRig() {
        engine.reset();
        std::filesystem::remove_all(dataDir);
    }
};

constexpr int k_framesPerBatch = 30;

void BM_DemoFrame(benchmark::State& state) {
    DemoRig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!rig.renderer) {
        state.SkipWithError(("no offscreen GL context: " + rig.error).c_str());
        return;
    }
    double prepare = 0, gl = 0;
    int drawCalls = 0, triangles = 0;
    std::int64_t frames = 0;
    const std::uint64_t allocationsBefore = hexbench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < k_framesPerBatch; ++i) {
            rig.engine->Step();
            const hex::GLRendererStats& s = rig.renderer->stats();
            prepare += s.prepareMs;
            gl += s.submitMs;
            drawCalls = s.drawCalls;
            triangles = s.triangles;
        }
        frames += k_framesPerBatch;
        rig.renderer->WaitForGpu();  // the batch's last frame is done before the clock stops
    }
    const auto allocations = static_cast<double>(hexbench::Allocations() - allocationsBefore);
    const auto perFrame = [frames](double total) { return frames > 0 ? total / static_cast<double>(frames) : 0.0; };
    state.SetItemsProcessed(frames);
    state.counters["prepare_ms"] = perFrame(prepare);
    state.counters["gl_ms"] = perFrame(gl);
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
    state.counters["allocs_per_frame"] = perFrame(allocations);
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
    if (!rig.renderer) {
        state.SkipWithError(("no offscreen GL context: " + rig.error).c_str());
        return;
    }
    hex::RenderWorld& world = *rig.engine->runtime().FindService<hex::RenderWorld>();
    rig.renderer->RenderFrame(world);
    rig.renderer->WaitForGpu();
    double prepare = 0, gl = 0;
    const std::uint64_t allocationsBefore = hexbench::Allocations();

    for (auto _ : state) {
        rig.renderer->RenderFrame(world);
        rig.renderer->WaitForGpu();
        prepare += rig.renderer->stats().prepareMs;
        gl += rig.renderer->stats().submitMs;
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
