#pragma once
// The real engine over a temporary data folder, for tests of the game and its framework.
// Restart() ends the run and starts a new one on the same folder, as relaunching the
// program would.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/engine.h"

namespace hex::testing {

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        static int counter = 0;
        m_dataDir = std::filesystem::temp_directory_path() /
                    ("hexdrop-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_dataDir);
        Start();
    }
    ~GameTest() override {
        m_engine.reset();
        std::filesystem::remove_all(m_dataDir);
        // The registry switches logging off when it wakes; tests keep their own setting.
        Log::SetEnabled(true);
    }
    void TearDown() override {
        if (m_engine) m_engine->runtime().scenes().UnloadAll();
    }

    void Start() {
        EngineConfig config;
        config.runtime = RuntimeConfig{.seed = 77, .seeded = true};
        config.headless = true;
        config.dataDir = m_dataDir.string();
        m_engine = std::make_unique<Engine>(config);
    }
    void Restart() {
        m_engine->runtime().scenes().UnloadAll();
        m_engine.reset();
        Start();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) m_engine->Step();
    }
    Runtime& runtime() { return m_engine->runtime(); }

    std::filesystem::path m_dataDir;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace hex::testing
