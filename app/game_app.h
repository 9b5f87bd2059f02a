#pragma once
// The program: builds the engine from the options, registers the scenes, loads the first
// one and runs the main loop.

#include <atomic>

#include "app/command_line.h"

namespace hexdrop {

// The name of the scene the program starts in.
inline constexpr const char* kGameSceneName = "Game";

// Runs the game; returns the process exit code (0, or 1 for a failure, 2 for a bad setting
// such as an unwritable trace file). `stop` may be raised from a signal handler.
int RunGame(const Options& options, const std::atomic<bool>* stop = nullptr);

}  // namespace hexdrop
