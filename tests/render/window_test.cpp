// The window's events as the engine sees them: pointer presses at flipped, drawable-pixel
// positions, touches, close, focus and resize. Events are pushed into SDL's queue the way the
// system would deliver them and read by the frame's pump.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/sdl_window.h"
#include "render/gl_test_support.h"

namespace hex {
namespace {

// Checks the path from a queued SDL event to the engine's static state. The helpers build raw
// events and push them, and nothing reaches Input, Application or Screen until Frames runs the
// pump, so each test pushes, runs a frame and then reads. The tests rely on the 200 by 300
// drawable set here: expected positions are worked out from it, with y measured from the bottom
// edge.
class WindowTest : public testing::GLEngineTest {
protected:
    int Width() const override { return 200; }
    int Height() const override { return 300; }

    Uint32 Id() const { return window->native()->windowId(); }

    // SDL_Event is a union, so only the member that matches the type may be filled: motion for
    // moves, button for presses and releases. The button argument has no effect on a motion event.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = Id();
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = Id();
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it and
        // a negative value is an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // Touch positions are fractions of the window from 0 to 1, not pixels, unlike the mouse
        // helper's.
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void WindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = Id();
        e.window.event = event;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowTest, MousePressesReachInputWithTheOriginAtTheBottomLeft) {
    ASSERT_EQ(window->drawableWidth(), 200);
    ASSERT_EQ(window->drawableHeight(), 300);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 300);

    Mouse(SDL_MOUSEBUTTONDOWN, 50, 40);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // SDL counts y down from the top, so 40 becomes 300 - 40 = 260.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 260, 0));

    // Motion is coalesced into the last position; the release comes after it.
    Mouse(SDL_MOUSEMOTION, 60, 50);
    Mouse(SDL_MOUSEMOTION, 70, 80);
    Mouse(SDL_MOUSEBUTTONUP, 75, 90);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(75, 210, 0));

    // Other buttons and mouse events made from touches are not the pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    Frames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowTest, TheFirstFingerIsThePointer) {
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.1f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 0.25 * 200 = 50 across, and 300 - 0.1 * 300 = 270 up.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(50, 270, 0));
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Frames(1);
    // Lifting finger 8 must not release the pointer that finger 7 still holds.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 150, 0));
}

TEST_F(WindowTest, FocusMinimiseAndCloseReachTheApplication) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_TRUE(Application::isPaused());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_FALSE(Application::isPaused());
    // Paused while minimised, even with the focus back.
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Both events are read in one frame, so the focus gain comes last and still must not clear the
    // pause.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_TRUE(Application::isPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    Frames(1);
    EXPECT_FALSE(Application::isPaused());

    EXPECT_FALSE(Application::isQuitRequested());
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    Frames(1);
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowTest, ResizingChangesTheScreenAndTheFrameSize) {
    SDL_SetWindowSize(window->native()->window(), 120, 160);
    // Pushed by hand so the resize is seen in the next frame.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    Frames(1);
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 160);
    EXPECT_EQ(renderer->width(), 120);
    EXPECT_EQ(renderer->height(), 160);
}

}  // namespace
}  // namespace hex
