/*
 * Drains SDL's event queue and passes the results on to whichever Input, Screen and Application
 * services the runtime holds at that moment. Handle deals with one event: presses are pushed at
 * once, while motion is only stored and goes out through FlushMove, either just before a press or
 * at the end of the pump. Focus and minimise events set two flags that UpdatePause merges into one
 * paused state. The services are looked up on each use, so a missing one means that its update is
 * skipped.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "engine/core/phase_order.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"

namespace hex {

std::shared_ptr<NativeWindow> Window::OpenNative(const WindowConfig& config, std::string* error) {
    auto native = std::make_shared<NativeWindow>(config.width, config.height, config.title, config.offscreen,
                                                 config.resizable, config.vsync);
    // The constructor reports failure through ok() and error(); on this path the only reference
    // goes out of scope here, which destroys the half-opened window.
    if (!native->ok()) {
        if (error) *error = native->error();
        return nullptr;
    }
    return native;
}

Window* Window::Open(Runtime& runtime, const WindowConfig& config, std::string* error) {
    auto native = OpenNative(config, error);
    if (!native) return nullptr;
    return &runtime.AddService<Window>(runtime, std::move(native));
}

Window* Window::Find() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<Window>() : nullptr;
}

Window::Window(Runtime& runtime, std::shared_ptr<NativeWindow> native)
    : m_runtime(runtime), m_native(std::move(native)) {
    // The hook captures `this`, so it must be removed before the object goes; the destructor does
    // that through the id kept here.
    m_hook = runtime.AddHook(Phase::Input, phase_order::k_windowEvents, [this] { PumpEvents(); });
    // Gives Screen its first size without waiting for a resize event. Screen must already be
    // installed on the runtime, otherwise it hears nothing until the next size change.
    UpdateResolution();
}

Window::~Window() { m_runtime.RemoveHook(m_hook); }

int Window::drawableWidth() const {
    int w, h;
    m_native->DrawableSize(w, h);
    return w;
}

int Window::drawableHeight() const {
    int w, h;
    m_native->DrawableSize(w, h);
    return h;
}

int Window::width() const {
    int w, h;
    m_native->WindowSize(w, h);
    return w;
}

int Window::height() const {
    int w, h;
    m_native->WindowSize(w, h);
    return h;
}

bool Window::offscreen() const { return m_native->offscreen(); }

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    FlushMove();
}

void Window::FlushMove() {
    if (!m_hasMove) return;
    // Cleared before the lookup, so without an Input service the stored move is dropped rather
    // than delivered late.
    m_hasMove = false;
    if (Input* input = m_runtime.FindService<Input>()) input->Push({PointerAction::Move, {m_moveX, m_moveY}});
}

void Window::Handle(const SDL_Event& e) {
    Input* input = m_runtime.FindService<Input>();
    int dw, dh, ww, wh;
    m_native->DrawableSize(dw, dh);
    m_native->WindowSize(ww, wh);
    // Window coordinates (top-left origin, logical pixels) to drawable pixels, bottom-left.
    const auto fromWindow = [&](int x, int y) {
        // The ratio is taken per axis, and a zero window size falls back to 1 instead of dividing
        // by zero. With a 540x960 window and a 1080x1920 drawable, (100, 200) becomes (200, 1920 -
        // 400) = (200, 1520).
        const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
        return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    // Touch coordinates are normalised to the window, top-left origin.
    const auto fromTouch = [&](float x, float y) {
        return glm::vec2(x * static_cast<float>(dw), (1.0f - y) * static_cast<float>(dh));
    };
    const auto press = [&](PointerAction action, glm::vec2 p) {
        // Sends the stored motion first, so Input sees the pointer arrive before it goes down or
        // up. Three motions followed by a press give one Move, at the third position, then the
        // Down.
        FlushMove();
        if (input) input->Push({action, p});
    };
    const auto move = [&](glm::vec2 p) {
        // Overwrites any position not yet sent; only the newest one matters until the next flush.
        m_hasMove = true;
        m_moveX = p.x;
        m_moveY = p.y;
    };

    switch (e.type) {
    case SDL_QUIT:
        Application::Quit();
        break;
    case SDL_WINDOWEVENT:
        // Events of other SDL windows in the process must not resize, pause or quit this one.
        if (e.window.windowID != m_native->windowId()) break;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL can send both events for one resize. Handling both does no harm, since
        // UpdateResolution reads the current size rather than the event's.
        case SDL_WINDOWEVENT_RESIZED:
            UpdateResolution();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            m_focused = false;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            m_focused = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            // An offscreen window is hidden from the start and still renders.
            if (m_native->offscreen()) break;
            [[fallthrough]];
        case SDL_WINDOWEVENT_MINIMIZED:
            m_minimised = true;
            UpdatePause();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_minimised = false;
            UpdatePause();
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        press(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up, fromWindow(e.button.x, e.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        move(fromWindow(e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        if (m_fingerDown) break;  // only the first finger is the primary pointer
        m_fingerDown = true;
        // Kept so that motion and release of other fingers can be told apart from the primary
        // one's. A second finger stays ignored until this one lifts, and does not take over then.
        m_finger = static_cast<long long>(e.tfinger.fingerId);
        press(PointerAction::Down, fromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        if (m_fingerDown && static_cast<long long>(e.tfinger.fingerId) == m_finger) {
            move(fromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERUP:
        if (m_fingerDown && static_cast<long long>(e.tfinger.fingerId) == m_finger) {
            m_fingerDown = false;
            press(PointerAction::Up, fromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
    default:
        break;
    }
}

void Window::UpdatePause() {
    Application* app = m_runtime.FindService<Application>();
    if (!app) return;
    // Either flag alone pauses. A window that lost focus and was minimised stays paused after
    // being restored, until focus returns as well.
    app->SetPaused(!m_focused || m_minimised);
}

void Window::UpdateResolution() {
    int w, h;
    m_native->DrawableSize(w, h);
    // A size with a zero side is not passed on, so Screen keeps its last usable size and the
    // cameras that divide by it keep a finite aspect.
    if (Screen* screen = m_runtime.FindService<Screen>(); screen && w > 0 && h > 0) screen->SetResolution(w, h);
}

}  // namespace hex
