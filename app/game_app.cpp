#include "app/game_app.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/scenes.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_reader.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"

namespace hexdrop {

int RunGame(const Options& options, const std::atomic<bool>* stop) {
    if (!options.traceFile.empty()) {
        std::string error;
        if (!hex::Trace::Open(options.traceFile, &error)) {
            std::fprintf(stderr, "hexdrop: --trace: %s\n", error.c_str());
            return 2;
        }
    }
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec || !std::filesystem::is_directory(options.dataDir)) {
            std::fprintf(stderr, "hexdrop: --data-dir: cannot use '%s' as a folder: %s\n", options.dataDir.c_str(),
                         ec ? ec.message().c_str() : "not a folder");
            hex::Trace::Close();
            return 2;
        }
    }

    int exitCode = 0;
    try {
        hex::EngineConfig config;
        config.headless = options.headless;
        config.dataDir = options.dataDir;
        if (options.seed) {
            config.runtime.seed = *options.seed;
            config.runtime.seeded = true;
        }
        hex::Engine engine(config);
        if (!options.headless) {
            std::fprintf(stderr, "hexdrop: this build has no window yet; running without one\n");
        }
        if (hex::Trace::IsOn()) {
            hex::Trace::Line("app.start")
                .Field("version", hex::Application::version())
                .Field("seed", engine.runtime().seed())
                .Field("headless", options.headless)
                .Field("data_dir", hex::Application::persistentDataPath());
        }

        // Designer data first: a broken asset stops the program before anything runs.
        GameConfig::Instance();
        GameSettings::Instance();

        RegisterScenes();
        hex::SceneManager::LoadScene(kGameSceneName);

        hex::RunOptions run;
        run.maxFrames = options.frames;
        run.maxSpeed = options.maxSpeed;
        if (stop) run.stopRequested = [stop] { return stop->load(std::memory_order_relaxed); };
        const std::int64_t frames = engine.Run(run);
        if (hex::Trace::IsOn()) hex::Trace::Line("app.quit").Field("frames", frames);
    } catch (const hex::AssetError& e) {
        std::fprintf(stderr, "hexdrop: %s\n", e.what());
        exitCode = 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hexdrop: %s\n", e.what());
        exitCode = 1;
    }
    hex::Trace::Close();
    return exitCode;
}

}  // namespace hexdrop
