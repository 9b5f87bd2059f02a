#include "app/game_app.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/demo_scene.h"
#include "app/scenes.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/ui/ui_system.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"
#include "game/shape_themes_asset.h"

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

    // A window when there is a display; an offscreen one when pictures are asked for
    // without a display. Both before the engine, so a missing display makes the run headless.
    bool headless = options.headless;
    std::shared_ptr<hex::NativeWindow> native;
    hex::WindowConfig windowConfig;
    windowConfig.width = options.windowWidth;
    windowConfig.height = options.windowHeight;
    if (!headless) {
        std::string why;
        native = hex::Window::OpenNative(windowConfig, &why);
        if (!native) {
            std::fprintf(stderr, "hexdrop: no display (%s); running headless\n", why.c_str());
            headless = true;
        }
    }
    if (headless && options.wantsScreenshots()) {
        windowConfig.offscreen = true;
        windowConfig.resizable = false;
        std::string why;
        native = hex::Window::OpenNative(windowConfig, &why);
        if (!native) {
            std::fprintf(stderr, "hexdrop: cannot draw offscreen for screenshots: %s\n", why.c_str());
            hex::Trace::Close();
            return 1;
        }
    }

    int exitCode = 0;
    try {
        hex::EngineConfig config;
        config.headless = headless;
        config.dataDir = options.dataDir;
        if (options.seed) {
            config.runtime.seed = *options.seed;
            config.runtime.seeded = true;
        }
        hex::Engine engine(config);
        hex::Runtime& runtime = engine.runtime();
        hex::GLRenderBackend* renderer = nullptr;
        if (native) {
            hex::Window& window = runtime.AddService<hex::Window>(runtime, std::move(native));
            std::string why;
            hex::GLRendererConfig drawing{.samples = options.msaa};
            // A window that cannot keep 40 frames per second drops anti-aliasing, unless
            // the player chose a setting; pictures for files always keep it.
            if (!window.offscreen() && !options.msaaChosen) drawing.minFramesPerSecond = 40;
            renderer = hex::InstallGLRenderer(runtime, window, drawing, &why);
            if (!renderer) throw std::runtime_error("cannot draw: " + why);
        } else if (hex::UISystem* ui = runtime.FindService<hex::UISystem>()) {
            ui->SetBuildDrawLists(false);  // nothing will draw them
        }
        if (hex::Trace::IsOn()) {
            hex::Trace::Line("app.start")
                .Field("version", hex::Application::version())
                .Field("seed", runtime.seed())
                .Field("headless", headless)
                .Field("renderer", renderer ? "gl" : "null")
                .Field("data_dir", hex::Application::persistentDataPath());
        }

        // Designer data first: a broken asset stops the program before anything runs.
        GameConfig::Instance();
        GameSettings::Instance();
        ShapeThemesAsset::Instance();

        RegisterScenes();
        RegisterDemoScene();
        hex::SceneManager::LoadScene(options.demo ? kDemoSceneName : kGameSceneName);

        bool screenshotFailed = false;
        if (renderer && options.screenshotEvery > 0) {
            // After the frame is drawn; the count is of frames run, so N, 2N, ... are written.
            runtime.AddHook(hex::Phase::FrameEnd, 0,
                            [renderer, &options, &screenshotFailed, frame = std::int64_t{0}]() mutable {
                                if (++frame % options.screenshotEvery != 0 || screenshotFailed) return;
                                char name[32];
                                std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
                                const std::string path = (std::filesystem::path(options.screenshotDir) / name).string();
                                std::string why;
                                if (!renderer->SaveScreenshot(path, &why)) {
                                    std::fprintf(stderr, "hexdrop: --screenshot-every: %s\n", why.c_str());
                                    screenshotFailed = true;
                                    hex::Application::Quit();
                                }
                            });
        }

        hex::RunOptions run;
        run.maxFrames = options.frames;
        run.maxSpeed = options.maxSpeed;
        if (stop) run.stopRequested = [stop] { return stop->load(std::memory_order_relaxed); };
        const std::int64_t frames = engine.Run(run);
        if (renderer && !options.screenshotFile.empty()) {
            std::string why;
            if (!renderer->SaveScreenshot(options.screenshotFile, &why)) {
                std::fprintf(stderr, "hexdrop: --screenshot: %s\n", why.c_str());
                exitCode = 1;
            }
        }
        if (screenshotFailed) exitCode = 1;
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
