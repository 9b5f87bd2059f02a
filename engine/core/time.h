#pragma once
// Time of the running runtime. Game time is scaled by timeScale; inside FixedUpdate and the
// physics step, time() and deltaTime() report the fixed-step clock, as game code expects.
// Headless runs use a fixed frame time and a simulated real-time clock, so they are
// reproducible; a windowed run measures real time.

#include <cstdint>

namespace hex {

struct TimeState {
    double time = 0;          // game time at the start of this frame
    double unscaledTime = 0;
    double realtime = 0;      // since start-up
    double fixedTime = 0;
    double fixedAccumulator = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;  // longer frames are clamped (a debugger stop)
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static float time();
    static double timeAsDouble();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    // Negative values are clamped to 0; 0 stops game time and fixed steps.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static std::int64_t frameCount();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();
};

}  // namespace hex
