/*
 * Sets up a headless engine with a fixed seed and its own temporary data folder, optionally with
 * an offscreen GL renderer, and times frames on it. A benchmark constructs the rig, loads a scene
 * through LoadScene and passes a step that draws one frame to DrawFrames, which reports averages
 * per frame.
 */
#include "bench/bench_engine.h"

#include <unistd.h>

#include "bench/allocation_counter.h"
#include "engine/core/scene.h"
#include "engine/engine.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"

namespace hexbench {

BenchEngine::BenchEngine(const std::string& name, std::uint64_t seed, int samples) {
    // The process id keeps benchmarks running at the same time out of each other's folder, which
    // the destructor deletes.
    m_dataDir = std::filesystem::temp_directory_path() / ("hexdrop-" + name + "-bench-" + std::to_string(::getpid()));
    hex::EngineConfig config;
    config.runtime = hex::RuntimeConfig{.seed = seed, .seeded = true};
    config.headless = true;
    config.dataDir = m_dataDir.string();
    m_engine = std::make_unique<hex::Engine>(config);
    // With no samples asked for, no window is opened and the rig stays without a renderer.
    if (samples <= 0) return;
    hex::WindowConfig window;
    window.offscreen = true;
    hex::Window* opened = hex::Window::Open(m_engine->runtime(), window, &m_error);
    if (!opened) return;
    m_renderer = hex::InstallGLRenderer(m_engine->runtime(), *opened, {.samples = samples}, &m_error);
}

BenchEngine::~BenchEngine() {
    // Scenes go while the runtime still exists, and the folder goes last, once the engine that was
    // given it is destroyed.
    m_engine->runtime().scenes().UnloadAll();
    m_engine.reset();
    std::filesystem::remove_all(m_dataDir);
}

void BenchEngine::LoadScene(std::function<void(hex::Scene&)> build) {
    // The counter is shared by all rigs in the process, so no two scenes are registered under the
    // same name.
    static int count = 0;
    const std::string name = "BenchScene" + std::to_string(++count);
    hex::SceneManager::RegisterScene(name, std::move(build));
    hex::SceneManager::LoadScene(name);
}

void DrawFrames(benchmark::State& state, BenchEngine& rig, const std::function<void()>& step) {
    hex::GLRenderBackend* renderer = rig.renderer();
    if (!renderer) {
        state.SkipWithError(("no offscreen GL context: " + rig.error()).c_str());
        return;
    }
    constexpr int k_framesPerBatch = 30;
    renderer->WaitForGpu();
    double prepare = 0, gl = 0;
    int drawCalls = 0, triangles = 0;
    std::int64_t frames = 0;
    const std::uint64_t allocationsBefore = Allocations();
    for (auto _ : state) {
        for (int i = 0; i < k_framesPerBatch; ++i) {
            step();
            const hex::GLRendererStats& s = renderer->stats();
            prepare += s.prepareMs;
            gl += s.submitMs;
            // Times are summed, but these two are overwritten, so the counters show the last
            // frame's values.
            drawCalls = s.drawCalls;
            triangles = s.triangles;
        }
        frames += k_framesPerBatch;
        renderer->WaitForGpu();  // the batch's last frame is done before the clock stops
    }
    const auto allocations = static_cast<double>(Allocations() - allocationsBefore);
    const auto perFrame = [frames](double total) { return frames > 0 ? total / static_cast<double>(frames) : 0.0; };
    // An item is a frame, not a loop iteration: 10 iterations report 300 items.
    state.SetItemsProcessed(frames);
    state.counters["prepare_ms"] = perFrame(prepare);
    state.counters["gl_ms"] = perFrame(gl);
    state.counters["draw_calls"] = drawCalls;
    state.counters["triangles"] = triangles;
    state.counters["allocs_per_frame"] = perFrame(allocations);
}

}  // namespace hexbench
