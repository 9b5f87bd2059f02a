#pragma once
// A fresh engine runtime per test, with a fixed seed and the headless frame time.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"

namespace hex::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : runtime(RuntimeConfig{.seed = 1234, .seeded = true}) {}
    // Scenes go before the fixture's own members, which their hooks may still use.
    void TearDown() override { runtime.scenes().UnloadAll(); }

    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) runtime.Tick(dt);
    }
    // Advances whole frames until at least `seconds` of game time have passed.
    void Seconds(double seconds, float dt = kFrame) {
        const double end = runtime.time().time + seconds - 1e-9;
        while (runtime.time().time < end) runtime.Tick(dt);
    }

    Runtime runtime;
};

}  // namespace hex::testing
