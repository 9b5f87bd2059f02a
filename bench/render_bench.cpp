// The demo scene drawn by the GL renderer at 540 x 960 into an offscreen window (on a machine
// without a GPU that is Mesa's software rasteriser; LP_NUM_THREADS sets its thread count).
//
// BM_DemoFrame/<characters>: whole engine frames, each waited for until the GPU is done, so
// items_per_second is frames per second. Counters: the renderer's own CPU time per frame
// (cpu_ms = prepare_ms + submit_ms: culling, sorting and buffer filling, then the GL calls,
// up to but excluding the swap), draw calls and triangles.
//
// Targets on this machine: >= 60 fps with the software rasteriser's default threads, >= 30
// with LP_NUM_THREADS=2; renderer CPU time <= 1 ms per frame with 61 tiles and 60 characters.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_scene.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"

namespace hexdrop {
namespace {

struct DemoRig {
    std::filesystem::path dataDir;
    std::unique_ptr<hex::Engine> engine;
    hex::GLRenderBackend* renderer = nullptr;
    std::string error;

    explicit DemoRig(int characters) {
        dataDir = std::filesystem::temp_directory_path() / ("hexdrop-render-bench-" + std::to_string(::getpid()));
        hex::EngineConfig config;
        config.runtime = hex::RuntimeConfig{.seed = 5, .seeded = true};
        config.dataDir = dataDir.string();
        engine = std::make_unique<hex::Engine>(config);
        hex::WindowConfig wc;
        wc.offscreen = true;
        hex::Window* window = hex::Window::Open(engine->runtime(), wc, &error);
        if (!window) return;
        renderer = hex::InstallGLRenderer(engine->runtime(), *window, {}, &error);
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

void BM_DemoFrame(benchmark::State& state) {
    DemoRig rig(static_cast<int>(state.range(0)));
    if (!rig.renderer) {
        state.SkipWithError(("no offscreen GL context: " + rig.error).c_str());
        return;
    }
    double cpu = 0, prepare = 0, submit = 0;
    int drawCalls = 0, triangles = 0;
    for (auto _ : state) {
        rig.engine->Step();
        rig.renderer->WaitForGpu();
        const hex::GLRendererStats& s = rig.renderer->stats();
        cpu += s.cpuMs();
        prepare += s.prepareMs;
        submit += s.submitMs;
        drawCalls = s.drawCalls;
        triangles = s.triangles;
    }
    state.SetItemsProcessed(state.iterations());
    using benchmark::Counter;
    state.counters["cpu_ms"] = Counter(cpu, Counter::kAvgIterations);
    state.counters["prepare_ms"] = Counter(prepare, Counter::kAvgIterations);
    state.counters["submit_ms"] = Counter(submit, Counter::kAvgIterations);
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_DemoFrame)->Arg(6)->Arg(60)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace hexdrop
