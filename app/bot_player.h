#pragma once
// BotPlayer: puts a bot (app/bots.h) at the screen of a running game. Once a frame, after
// the frame is drawn, it either moves the finger one step along the gesture under way or,
// when the finger is free, shows the bot the screen (ScreenReader) and takes its next gesture.
//
// The finger is the engine's injected pointer (hex::Input::InjectPointerDown/Move/Up, pixels,
// origin bottom left), one event a frame: pressed at a gesture's first point, moved to each
// next point in the following frames, released at the last point one frame after it gets
// there; a tap is pressed in one frame and released in the next. Points on the board are put
// where the main camera shows them in that frame; points off the screen are held to its edge.
// The queued events take effect in the next frame's input phase, exactly as a real finger's.
//
// Trace (with --trace): "bot.press" {bot, action: "down" | "up", x, y} for every press and
// release (moves are not traced).
//
// The hook is removed on destruction, which must come before the runtime's.

#include <memory>
#include <optional>

#include "app/bot_view.h"
#include "app/bots.h"
#include "engine/core/runtime.h"

namespace hexdrop {

class BotPlayer {
public:
    BotPlayer(hex::Runtime& runtime, std::unique_ptr<Bot> bot);
    ~BotPlayer();
    BotPlayer(const BotPlayer&) = delete;
    BotPlayer& operator=(const BotPlayer&) = delete;

    const Bot& bot() const { return *m_bot; }

private:
    void Frame();
    // The point where the finger touches the screen for `point`; nothing without a camera.
    static std::optional<glm::vec2> OnScreen(const Gesture::Point& point);

    hex::Runtime& m_runtime;
    hex::Runtime::HookId m_hook = 0;
    std::unique_ptr<Bot> m_bot;
    ScreenReader m_reader;
    ScreenView m_view;
    std::optional<Gesture> m_gesture;
    std::size_t m_next = 0;  // the gesture's next point; points.size(): the release is due
    glm::vec2 m_last{0.0f};  // where the finger is
};

}  // namespace hexdrop
