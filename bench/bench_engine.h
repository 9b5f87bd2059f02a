#pragma once
// Whole-scene benchmarks share this: an engine with a seeded runtime on a throw-away data
// folder, optionally drawing through the GL renderer into an offscreen window at the default
// 540 x 960, and the timed loop that draws frames as the program does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace hex {
class Engine;
class GLRenderBackend;
class Scene;
}  // namespace hex

namespace hexbench {

class BenchEngine {
public:
    // `name` tells the data folders of concurrent benchmark processes apart. With `samples` of
    // 0 nothing is drawn (the null renderer); otherwise an offscreen window with that many
    // samples per pixel. When drawing cannot start, renderer() is null and error() says why.
    BenchEngine(const std::string& name, std::uint64_t seed, int samples = 0);
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    hex::Engine& engine() { return *m_engine; }
    hex::GLRenderBackend* renderer() { return m_renderer; }
    const std::string& error() const { return m_error; }

    // Registers a scene under a fresh name and loads it.
    void LoadScene(std::function<void(hex::Scene&)> build);

private:
    std::filesystem::path m_dataDir;
    std::unique_ptr<hex::Engine> m_engine;
    hex::GLRenderBackend* m_renderer = nullptr;
    std::string m_error;
};

// Times whole frames as the program runs them: `step` runs one engine frame, which the
// renderer hands to GL and flushes without waiting; a timed batch of 30 frames ends with one
// wait for the GPU, so its share is in the time and items_per_second is frames per second.
// Counters per frame: prepare_ms (the renderer's own CPU work), gl_ms (the renderer thread's
// CPU time inside GL calls), draw_calls, triangles, allocs_per_frame (operator new in the
// whole frame). Skips with the reason when the rig cannot draw.
void DrawFrames(benchmark::State& state, BenchEngine& rig, const std::function<void()>& step);

}  // namespace hexbench
