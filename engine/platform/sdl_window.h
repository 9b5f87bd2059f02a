#pragma once
// The native side of Window, shared with the GL renderer: an SDL window, its GL context and
// the video subsystem they need. Engine-internal (declared without SDL's headers).

#include <cstdint>
#include <string>

struct SDL_Window;

namespace hex {

class NativeWindow {
public:
    // Starts the video subsystem (with the offscreen driver when asked), opens the window
    // and a GL 3.3 core context and makes it current. Check ok() / error().
    NativeWindow(int width, int height, const std::string& title, bool offscreen, bool resizable, bool vsync);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    bool ok() const { return m_context != nullptr; }
    const std::string& error() const { return m_error; }
    bool offscreen() const { return m_offscreen; }

    SDL_Window* window() const { return m_window; }
    std::uint32_t windowId() const;
    void MakeCurrent() const;
    void Swap() const;
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;

private:
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_videoStarted = false;
    bool m_offscreen = false;
    std::string m_error;
};

}  // namespace hex
