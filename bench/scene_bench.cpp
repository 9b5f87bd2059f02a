// Building the demo scene again (what a level load costs the program), headless on the null
// renderer: the old scene's objects destroyed and the new one built, tiles, walkers, water,
// particles, sound and HUD. The first build, before timing, makes the process-wide things
// (synthesised clips) once; every build after it should only build objects.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/demo_scene.h"
#include "engine/core/scene.h"
#include "engine/engine.h"

namespace hexdrop {
namespace {

void BM_DemoSceneRebuild(benchmark::State& state) {
    const auto dataDir = std::filesystem::temp_directory_path() / ("hexdrop-scene-bench-" + std::to_string(::getpid()));
    {
        hex::EngineConfig config;
        config.runtime = hex::RuntimeConfig{.seed = 5, .seeded = true};
        config.dataDir = dataDir.string();
        hex::Engine engine(config);
        hex::SceneManager::RegisterScene("DemoBench", [](hex::Scene& s) { BuildDemoScene(s, {}); });
        hex::SceneManager::LoadScene("DemoBench");
        engine.Step();
        for (auto _ : state) {
            hex::SceneManager::LoadScene("DemoBench");  // outside a frame: at once
            state.PauseTiming();
            engine.Step();  // the destroyed scene's memory goes at the end of the frame
            state.ResumeTiming();
        }
        engine.runtime().scenes().UnloadAll();
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_DemoSceneRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexdrop
