/*
 * Static queries reach one service instance through the current runtime, so those that read its
 * state need a runtime that holds an Application. Pause state is derived from a list of named
 * holders and is announced when the combined answer changes. Quitting has two separate parts: a
 * request flag that others poll, and a notification that goes out once.
 */
#include "engine/platform/application.h"

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/trace.h"

extern char** environ;

namespace hex {

Application::Application(Runtime& runtime, ApplicationConfig config)
    : m_runtime(runtime), m_dataPath(std::move(config.persistentDataPath)), m_headless(config.headless) {
    if (m_dataPath.empty()) m_dataPath = DefaultDataPath();
    std::error_code ec;
    std::filesystem::create_directories(m_dataPath, ec);
    // A failed creation is logged, not thrown, and the path stays set.
    if (ec) Log::Error("application: data folder ", m_dataPath, ": ", ec.message());
}

Application& Application::Get() { return Runtime::Current().GetService<Application>(); }

bool Application::isDebugBuild() { return HEXDROP_DEBUG_BUILD != 0; }
std::string_view Application::version() { return HEXDROP_VERSION; }
bool Application::isHeadless() { return Get().m_headless; }
const std::string& Application::persistentDataPath() { return Get().m_dataPath; }

std::string Application::DefaultDataPath() {
    // Values that do not start with a slash are passed over: XDG_DATA_HOME=data falls through to
    // HOME, and without a usable HOME the folder is relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/hexdrop";
    if (const char* home = std::getenv("HOME"); home && *home == '/') return std::string(home) + "/.local/share/hexdrop";
    return "hexdrop-data";
}

int Application::targetFrameRate() { return Get().m_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Get().m_targetFrameRate = fps > 0 ? fps : 60; }

bool Application::IsOpenableUrl(std::string_view url) {
    static constexpr std::string_view kSchemes[] = {"http://", "https://", "market://", "itms-apps://"};
    bool schemeOk = false;
    for (std::string_view s : kSchemes) {
        if (url.size() > s.size() && url.substr(0, s.size()) == s) schemeOk = true;
    }
    if (!schemeOk) return false;
    // The link goes to another program as one argument; no spaces or control characters.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL: refused '", url, "': only http, https and store links without spaces are opened");
        return false;
    }
    if (Trace::IsOn()) Trace::Line("app.open_url").Field("url", url);
    if (isHeadless()) return true;
    // A string_view need not end in NUL, but an argv entry must.
    const std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        Log::Error("OpenURL: could not start xdg-open: ", std::strerror(rc));
        return false;
    }
    // The opener detaches quickly; reap it without blocking the frame for long.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

void Application::Quit() { Get().m_quitRequested = true; }
bool Application::isQuitRequested() { return Get().m_quitRequested; }
bool Application::isPaused() { return Get().m_paused; }

void Application::HoldPause(std::string_view holder, bool held) {
    const auto it = std::find(m_pauseHolders.begin(), m_pauseHolders.end(), holder);
    if (held && it == m_pauseHolders.end()) m_pauseHolders.emplace_back(holder);
    if (!held && it != m_pauseHolders.end()) m_pauseHolders.erase(it);
    const bool paused = !m_pauseHolders.empty();
    // If "window" and "ad" both hold, releasing "ad" leaves one holder, so nothing is sent until
    // "window" lets go as well.
    if (m_paused == paused) return;
    // The flag changes before anyone is told, so a listener that asks isPaused() gets the new
    // value.
    m_paused = paused;
    m_runtime.SetGameTimeFrozen(paused);
    m_runtime.BroadcastApplicationPause(paused);
    pauseChanged.Raise(paused);
}

void Application::NotifyQuit() {
    if (m_quitNotified) return;
    // Set before the broadcast, so a handler that calls back in here returns at once.
    m_quitNotified = true;
    m_runtime.BroadcastApplicationQuit();
    quitting.Raise();
}

}  // namespace hex
