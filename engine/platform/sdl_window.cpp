#include "engine/platform/sdl_window.h"

#include <SDL2/SDL.h>

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace hex {
namespace {

// Keeps every library loaded so far mapped until exit. Called when a context is made (the GL
// driver is in by then) and again before it goes (with what drawing loaded since). A driver
// unloaded when its last window closes is loaded again, LLVM and all, by the next one; the
// memory it still holds becomes unreachable to leak checkers, which then report it; and
// unloading libraries with thread-local storage leaves stale entries behind that such checkers
// trip over at exit.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                // NOLOAD only finds what is already there; the handle keeps it referenced.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

}  // namespace

NativeWindow::NativeWindow(int width, int height, const std::string& title, bool offscreen, bool resizable,
                           bool vsync)
    : m_offscreen(offscreen) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        // The driver is chosen once per start of the subsystem; another live window fixed it.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (offscreen && (!driver || std::strcmp(driver, "offscreen") != 0)) {
            m_error = std::string("the video subsystem already runs on driver '") + (driver ? driver : "?") +
                      "', not the offscreen one";
            return;
        }
    }
    if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // A click that focuses the window is also a press.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("cannot start video: ") + SDL_GetError();
        return;
    }
    m_videoStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own multisampled target; the window's buffer only shows it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        m_error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
        return;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    PinLoadedLibraries();
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

NativeWindow::~NativeWindow() {
    if (m_context) PinLoadedLibraries();  // and what drawing brought in since
    if (m_context) SDL_GL_DeleteContext(m_context);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::uint32_t NativeWindow::windowId() const { return m_window ? SDL_GetWindowID(m_window) : 0; }

void NativeWindow::MakeCurrent() const {
    if (m_context && SDL_GL_GetCurrentContext() != m_context) SDL_GL_MakeCurrent(m_window, m_context);
}

void NativeWindow::Swap() const {
    if (m_window) SDL_GL_SwapWindow(m_window);
}

void NativeWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void NativeWindow::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (m_window) SDL_GetWindowSize(m_window, &width, &height);
}

}  // namespace hex
