#include "app/game_app.h"

#include <SDL2/SDL_hints.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/bot_player.h"
#include "app/bots.h"
#include "app/demo_scene.h"
#include "app/level_runs.h"
#include "app/scenes.h"
#include "app/stickman_prefab.h"
#include "app/writable_paths.h"
#include "economy/collectable_animation_data.h"
#include "economy/shop_parameters_editor.h"
#include "engine/core/log.h"
#include "engine/core/phase_order.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/engine.h"
#include "engine/platform/application.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/prefs.h"
#include "engine/platform/window.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/remote_config.h"
#include "engine/ui/ui_system.h"
#include "framework/game_config.h"
#include "framework/game_settings.h"
#include "game/ai_asset.h"
#include "game/skin_looks.h"
#include "game/shape_themes_asset.h"
#include "services/firebase_remote_config.h"

namespace hexdrop {
namespace {

namespace fs = std::filesystem;

// A setting found bad once the engine is up (exit code 2).
struct BadSetting : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The data folder, the screenshot file and the screenshot folder; the first problem found.
std::optional<std::string> CheckOutputs(const Options& options) {
    if (!options.dataDir.empty()) {
        if (auto problem = WritableFolderProblem(options.dataDir)) return "--data-dir: " + *problem;
    }
    if (!options.screenshotFile.empty()) {
        if (auto problem = WritableFileProblem(options.screenshotFile)) return "--screenshot: " + *problem;
    }
    if (options.screenshotEvery > 0) {
        if (auto problem = WritableFolderProblem(options.screenshotDir)) return "--screenshot-every: " + *problem;
    }
    return std::nullopt;
}

// A window on the display, or null with the reason. Left to itself SDL falls through X11 and
// Wayland to the console and then to its offscreen driver, which opens a window nobody sees
// and paces a game nobody plays. So without a display server nothing is opened, and SDL may
// only try the servers the environment names; a driver named in SDL_VIDEODRIVER is the
// user's choice and is tried as it is.
std::shared_ptr<hex::NativeWindow> OpenDisplayWindow(const hex::WindowConfig& config, std::string* why) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("SDL_VIDEODRIVER")) return hex::Window::OpenNative(config, why);
    const bool x11 = set("DISPLAY"), wayland = set("WAYLAND_DISPLAY");
    if (!x11 && !wayland) {
        *why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    // Over an empty SDL_VIDEODRIVER too, and only for this window: a later offscreen one
    // names its own driver.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland",
                            SDL_HINT_OVERRIDE);
    auto window = hex::Window::OpenNative(config, why);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    return window;
}

// Why the store is not kept on disk: what the files tell, else what the store said.
std::string StoreProblem(const hex::KeyValueStore& store) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        if (auto problem = WritableFileProblem(store.Path().string() + suffix)) return *problem;
    }
    const std::string& reason = store.NotPersistentReason();
    return reason.empty() ? "the store could not be opened there" : reason;
}

// The one line a headless run prints before it plays: what runs (and who plays), until
// when, and where the trace goes.
std::string HeadlessNotice(const Options& options) {
    std::string line = "hexdrop: running headless: ";
    if (options.demo) {
        line += "the demo scene";
    } else if (options.bot.empty()) {
        line += "the game's rounds, nobody playing (--bot NAME plays)";
    } else {
        line += "the game's rounds, the " + options.bot + " bot playing";
        if (options.levels > 0) line += " (a summary line per level)";
    }
    line += options.maxSpeed ? ", frames back to back"
                             : ", " + std::to_string(hex::Application::targetFrameRate()) + " frames per second";
    std::string until;
    if (options.levels > 0) until = std::to_string(options.levels) + (options.levels == 1 ? " level" : " levels");
    if (options.frames > 0) until += (until.empty() ? "" : " or ") + std::to_string(options.frames) + " frames";
    line += until.empty() ? ", until Ctrl+C" : ", stopping after " + until + " or at Ctrl+C";
    if (options.traceFile.empty()) {
        line += "; no trace (--trace FILE writes one)";
    } else {
        std::error_code ec;
        const fs::path trace = fs::absolute(options.traceFile, ec);
        line += "; trace in " + (ec ? options.traceFile : trace.string());
    }
    return line;
}

// The single ad options given on the command line, over the settings file's values.
void ApplyAdOptions(const Options& options, hex::AdSdkSettings& settings) {
    if (options.adFillRate) settings.fillRate = *options.adFillRate;
    if (options.adLoadFailureRate) settings.loadFailureRate = *options.adLoadFailureRate;
    if (options.adDisplayFailureRate) settings.displayFailureRate = *options.adDisplayFailureRate;
    if (options.adLoadLatency) settings.loadLatency = *options.adLoadLatency;
    if (options.adInitDelay) settings.initDelay = *options.adInitDelay;
    if (options.adSkipRewarded) settings.rewardedWatchedToEnd = false;
}

}  // namespace

int RunGame(const Options& options, const std::atomic<bool>* stop) {
    // Every place the run writes to is checked before anything opens, so a bad one stops the
    // program at once with the system's reason. The trace comes last: opening it truncates it.
    if (const auto problem = CheckOutputs(options)) {
        std::fprintf(stderr, "hexdrop: %s\n", problem->c_str());
        return 2;
    }
    // Settings files next: a bad one stops the run before anything opens.
    std::optional<hex::RemoteValues> remoteValues;
    if (!options.remoteConfigFile.empty()) {
        std::string error;
        remoteValues = hex::RemoteConfig::LoadFile(options.remoteConfigFile, &error);
        std::optional<std::string> problem = remoteValues ? QuorvGamesSDKSlim::RemoteSettings::FirebaseRemoteConfigBase::CheckServedValues(
                                                                 *remoteValues, options.remoteConfigFile)
                                                           : error;
        if (problem) {
            std::fprintf(stderr, "hexdrop: --remote-config: %s\n", problem->c_str());
            return 2;
        }
    }
    hex::AdSdkSettings adSettings;
    if (!options.adSettingsFile.empty()) {
        std::string error;
        std::optional<hex::AdSdkSettings> loaded = hex::LoadAdSdkSettings(options.adSettingsFile, &error);
        if (!loaded) {
            std::fprintf(stderr, "hexdrop: --ad-settings: %s\n", error.c_str());
            return 2;
        }
        adSettings = *loaded;
    }
    ApplyAdOptions(options, adSettings);
    if (!options.traceFile.empty()) {
        std::string error;
        if (!hex::Trace::Open(options.traceFile, &error)) {
            std::fprintf(stderr, "hexdrop: --trace: %s\n", error.c_str());
            return 2;
        }
    }

    // A window when there is a display; an offscreen one when pictures are asked for
    // without a display. Both before the engine, so a missing display makes the run headless
    // (no audio device, the fixed time step) before anything is opened.
    bool headless = options.headless;
    std::shared_ptr<hex::NativeWindow> native;
    hex::WindowConfig windowConfig;
    windowConfig.width = options.windowWidth;
    windowConfig.height = options.windowHeight;
    if (!headless) {
        std::string why;
        native = OpenDisplayWindow(windowConfig, &why);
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
        // An explicit folder that cannot hold the save is a bad setting. Only the default one
        // may fall back to memory; the store has said so on stderr then.
        if (const hex::KeyValueStore& store = hex::Prefs::Store(); !store.IsPersistent() && !options.dataDir.empty()) {
            throw BadSetting("--data-dir: cannot keep saved data in '" + store.Path().string() +
                             "': " + StoreProblem(store));
        }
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

        // The remote service answers from the start, as a device online would; the ad network
        // is there before anything asks for an ad.
        if (remoteValues) hex::RemoteConfig::Serve(std::move(*remoteValues));
        hex::AdSdk::Configure(adSettings);

        // Designer data first: a broken asset stops the program before anything runs.
        GameConfig::Instance();
        GameSettings::Instance();
        QuorvGamesSDKSlim::Shop::ShopParametersEditor::Instance();
        SkinLooks::Instance()->RequireLooks(CatalogueSkinNames());
        AIAsset::Instance();
        ShapeThemesAsset::Instance();
        QuorvGamesSDKSlim::Collectable::AnimationData::Instance();

        // Both before the first level is loaded, so they see it; both go before the engine.
        std::optional<LevelRuns> runs;
        if (options.levels > 0) runs.emplace(runtime, options.levels, stdout);
        std::optional<BotPlayer> bot;
        if (!options.bot.empty()) bot.emplace(runtime, MakeBot(options.bot, runtime.seed()));

        RegisterScenes();
        RegisterDemoScene();
        hex::SceneManager::LoadScene(options.demo ? kDemoSceneName : kGameSceneName);

        bool screenshotFailed = false;
        if (renderer && options.screenshotEvery > 0) {
            // After the frame is drawn; the count is of frames run, so N, 2N, ... are written.
            runtime.AddHook(hex::Phase::FrameEnd, hex::phase_order::k_screenshots,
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

        if (headless) std::printf("%s\n", HeadlessNotice(options).c_str());
        std::fflush(stdout);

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
        if (runs && runs->ExitCode() != 0) exitCode = runs->ExitCode();
        if (hex::Trace::IsOn()) hex::Trace::Line("app.quit").Field("frames", frames);
    } catch (const BadSetting& e) {
        std::fprintf(stderr, "hexdrop: %s\n", e.what());
        exitCode = 2;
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
