#pragma once
// Engine: a runtime with every engine service installed, and the main loop. The program
// and the scenario tests build one; unit tests of a single module may build a bare Runtime
// with only the services they need.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/runtime.h"

namespace hex {

struct EngineConfig {
    RuntimeConfig runtime;
    bool headless = true;
    std::string dataDir;    // empty: the user's data folder
    std::string assetsDir;  // empty: found next to the program or in the source tree
};

struct RunOptions {
    std::int64_t maxFrames = -1;  // stop after this many frames; -1 runs until Quit
    bool maxSpeed = false;        // headless: do not pace frames to the target frame rate
    // Polled once per frame; returning true stops the loop (the program's signal handler).
    std::function<bool()> stopRequested;
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Runtime& runtime() { return m_runtime; }

    // Runs frames until Application::Quit, the frame limit or a stop request, then tells
    // every behaviour the application quits. Returns the number of frames run.
    std::int64_t Run(const RunOptions& options);

    // One frame of the headless frame time (1 / target frame rate).
    void Step();

private:
    float HeadlessFrameTime() const;

    EngineConfig m_config;
    Runtime m_runtime;
};

}  // namespace hex
