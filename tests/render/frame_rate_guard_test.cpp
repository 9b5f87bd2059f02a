// When a renderer gives up an optional cost because frames come too slowly.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "engine/render/gl/frame_rate_guard.h"

namespace hex {
namespace {

// Frames recorded until the guard trips, or -1 if it never does.
int TripsAfter(FrameRateGuard& guard, const std::vector<double>& intervals) {
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (guard.Record(intervals[i])) return static_cast<int>(i) + 1;
    }
    return -1;
}

std::vector<double> Repeat(double seconds, int n) { return std::vector<double>(static_cast<std::size_t>(n), seconds); }

TEST(FrameRateGuardTest, OnlySteadilySlowFramesTripItOnceAfterTheWarmUp) {
    constexpr int warmup = 60;
    const int window = static_cast<int>(FrameRateGuard::k_window);

    FrameRateGuard fast(40.0, warmup);
    EXPECT_EQ(TripsAfter(fast, Repeat(1.0 / 60, 1000)), -1);

    // A slow warm-up (uploads, compiling) does not count; steady slowness does, as soon as
    // one full window of it has been seen.
    FrameRateGuard slow(40.0, warmup);
    std::vector<double> frames = Repeat(0.5, warmup);
    const std::vector<double> after = Repeat(1.0 / 20, 1000);
    frames.insert(frames.end(), after.begin(), after.end());
    EXPECT_EQ(TripsAfter(slow, frames), warmup + window);
    EXPECT_TRUE(slow.tripped());
    EXPECT_NEAR(slow.medianInterval(), 1.0 / 20, 1e-12);
    EXPECT_FALSE(slow.Record(1.0 / 20));  // once only

    // Stalls among fast frames (fewer than half of a window) are not a slow machine.
    FrameRateGuard stalls(40.0, warmup);
    std::vector<double> mixed;
    for (int i = 0; i < 2000; ++i) mixed.push_back(i % 3 == 0 ? 2.0 : 1.0 / 60);
    EXPECT_EQ(TripsAfter(stalls, mixed), -1);

    FrameRateGuard off(0.0, warmup);
    EXPECT_EQ(TripsAfter(off, Repeat(1.0, 1000)), -1);
}

}  // namespace
}  // namespace hex
