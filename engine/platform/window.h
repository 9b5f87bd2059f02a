#pragma once
// Window: the program's one desktop window with an OpenGL 3.3 core context, as an engine
// service. It feeds the platform services from the window's events:
//
// - Pointer: the left mouse button and the first finger are the primary pointer. Positions
//   go to Input in drawable pixels with the origin at the bottom left (window y flipped and
//   scaled by the drawable / window size ratio, so high-DPI screens report real pixels).
//   Motion between presses is coalesced: at most one Move per batch of events, always queued
//   before the press or release that follows it. Mouse events that the system synthesises
//   from touches are ignored (the touch itself is used).
// - Size: Screen::SetResolution follows the drawable size (at open and on every resize).
// - Pause: losing the focus or being minimised pauses the application
//   (Application::SetPaused(true)); regaining both resumes it.
// - Close: closing the window (or the system's quit request) calls Application::Quit().
//
// Events are pumped once per frame in Phase::Input at phase_order::k_windowEvents, before
// Input applies its queue, so a click reaches the game in the frame it was read.
//
// Offscreen windows (WindowConfig::offscreen) use the windowing system's offscreen driver
// (EGL with a software rasteriser when there is no GPU): no display is needed, nothing is
// shown, and frames are only read back (screenshots). The driver is selected before the
// video subsystem starts, so the process must not have started it with another driver.
//
// Ownership: OpenNative makes the native window and context; the Window service and the GL
// renderer share it, so whichever goes last closes it and GL objects are always deleted
// while their context exists.

#include <memory>
#include <string>

#include "engine/core/runtime.h"

union SDL_Event;

namespace hex {

struct WindowConfig {
    int width = 540;  // window size in screen coordinates (logical pixels)
    int height = 960;
    std::string title = "hexdrop";
    bool offscreen = false;
    bool resizable = true;
    bool vsync = false;  // the engine's main loop paces frames itself
};

// The native window and its GL context (opaque outside the engine's platform code).
class NativeWindow;

class Window final : public Service {
public:
    // Opens a window and a GL 3.3 core context. Null, with a one-line reason in `error`,
    // when it cannot (no display, no GL); nothing is left started then.
    static std::shared_ptr<NativeWindow> OpenNative(const WindowConfig& config, std::string* error = nullptr);
    // OpenNative, then installs the service on `runtime`. Null on failure.
    static Window* Open(Runtime& runtime, const WindowConfig& config, std::string* error = nullptr);
    // The current runtime's window, or nullptr.
    static Window* Find();

    Window(Runtime& runtime, std::shared_ptr<NativeWindow> native);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    // Drawable size in pixels (the GL framebuffer), and window size in screen coordinates.
    int drawableWidth() const;
    int drawableHeight() const;
    int width() const;
    int height() const;
    bool offscreen() const;

    // Reads every pending window event now (the frame hook calls it).
    void PumpEvents();

    const std::shared_ptr<NativeWindow>& native() const { return m_native; }

private:
    void Handle(const SDL_Event& event);
    void FlushMove();
    void UpdatePause();
    void UpdateResolution();

    Runtime& m_runtime;
    std::shared_ptr<NativeWindow> m_native;
    Runtime::HookId m_hook = 0;
    bool m_focused = true;
    bool m_minimised = false;
    bool m_fingerDown = false;
    long long m_finger = 0;
    bool m_hasMove = false;
    float m_moveX = 0, m_moveY = 0;
};

}  // namespace hex
