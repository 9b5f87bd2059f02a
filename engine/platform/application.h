#pragma once
// Application: what the program knows about itself and its host — build flavour, product
// name, where persistent data lives, frame-rate target, URL opening, pause and quit.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace hex {

struct ApplicationConfig {
    std::string persistentDataPath;  // empty: DefaultDataPath()
    bool headless = true;
};

class Application final : public Service {
public:
    Application(Runtime& runtime, ApplicationConfig config);

    // True in development builds (the default and sanitizer presets), false in release.
    static bool isDebugBuild();
    static std::string_view productName() { return "hexdrop"; }
    static std::string_view version();
    static bool isHeadless();

    // The folder for saved data; it exists once the application was constructed.
    static const std::string& persistentDataPath();
    // $XDG_DATA_HOME/hexdrop, else ~/.local/share/hexdrop, else ./hexdrop-data.
    static std::string DefaultDataPath();

    // Frames per second the main loop paces to (and the headless frame time); 0 or less
    // means the default of 60.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Opens http, https and app-store links (market://, itms-apps://) in the desktop's
    // handler, started directly without a shell. Other schemes and malformed links are
    // refused with a logged error. Headless runs only trace the request.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);

    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool isQuitRequested();

    // Focus and pause: a paused application (minimised, in the background, under an ad that
    // took the screen) tells every awake behaviour through OnApplicationPause, and this
    // event, and its game time stands still until it resumes (frames and real time go on).
    // It is paused while any holder holds it: the window (SetPaused: focus lost or
    // minimised) or another part of the program (HoldPause, by name).
    static bool isPaused();
    Event<bool> pauseChanged{"app.pause"};
    void SetPaused(bool paused) { HoldPause("window", paused); }
    void HoldPause(std::string_view holder, bool held);
    // Sends OnApplicationQuit to every behaviour, then raises `quitting` (once).
    void NotifyQuit();
    // For engine services that must finish something before the process ends (the store's
    // last sync point). Not traced: the program writes its own "app.quit" line.
    Event<> quitting;

    static Application& Get();

private:
    Runtime& m_runtime;
    std::string m_dataPath;
    int m_targetFrameRate = 60;
    bool m_headless;
    bool m_quitRequested = false;
    bool m_paused = false;
    std::vector<std::string> m_pauseHolders;
    bool m_quitNotified = false;
};

}  // namespace hex
