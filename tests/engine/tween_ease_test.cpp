// Eases against values worked out from the Penner equations, names, parameters.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/ease.h"

namespace hex::testing {
namespace {

struct EaseCase {
    Ease ease;
    float at25;  // Evaluate(ease, 0.25)
    float at50;  // Evaluate(ease, 0.5)
};

// Worked from the equations: e.g. OutBack(0.5) = 1 + 2.70158 (-0.5)^3 + 1.70158 (-0.5)^2,
// InElastic(0.5) = -(2^-5) sin((5 - 10.75) 2 pi / 3) = -1/64, OutBounce(0.25) = 7.5625 / 16.
constexpr EaseCase k_cases[] = {
    {Ease::Linear, 0.25f, 0.5f},
    {Ease::InSine, 0.0761205f, 0.2928932f},
    {Ease::OutSine, 0.3826834f, 0.7071068f},
    {Ease::InOutSine, 0.1464466f, 0.5f},
    {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},
    {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InCubic, 0.015625f, 0.125f},
    {Ease::OutCubic, 0.578125f, 0.875f},
    {Ease::InOutCubic, 0.0625f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f},
    {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},
    {Ease::InQuint, 0.0009765625f, 0.03125f},
    {Ease::OutQuint, 0.7626953125f, 0.96875f},
    {Ease::InOutQuint, 0.015625f, 0.5f},
    {Ease::InExpo, 0.0055243f, 0.03125f},
    {Ease::OutExpo, 0.8232233f, 0.96875f},
    {Ease::InOutExpo, 0.015625f, 0.5f},
    {Ease::InCirc, 0.0317542f, 0.1339746f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f},
    {Ease::InOutCirc, 0.0669873f, 0.5f},
    {Ease::InBack, -0.0641366f, -0.0876975f},
    {Ease::OutBack, 0.8174097f, 1.0876975f},
    {Ease::InOutBack, -0.0996818f, 0.5f},
    {Ease::InElastic, -0.0055243f, -0.015625f},
    {Ease::OutElastic, 0.9116117f, 1.015625f},
    {Ease::InOutElastic, 0.0119694f, 0.5f},
    {Ease::InBounce, 0.02734375f, 0.234375f},
    {Ease::OutBounce, 0.47265625f, 0.765625f},
    {Ease::InOutBounce, 0.1171875f, 0.5f},
};

TEST(Ease, EveryEaseMatchesItsEquationAndEndsExactly) {
    for (const EaseCase& c : k_cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at50, 1e-5f);
        // Outside [0, 1] the time is clamped.
        EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
    }
}

TEST(Ease, InAndOutMirrorEachOther) {
    // Out(t) = 1 - In(1 - t) holds for every family; a swapped formula breaks it.
    for (std::size_t n = 1; n + 2 < std::size(k_cases); n += 3) {
        const Ease in = k_cases[n].ease, out = k_cases[n + 1].ease;
        SCOPED_TRACE(std::string(EaseName(in)));
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
            EXPECT_NEAR(Evaluate(out, t), 1.0f - Evaluate(in, 1.0f - t), 1e-5f);
        }
    }
}

TEST(Ease, UnsetIsOutQuad) {
    for (float t : {0.1f, 0.25f, 0.6f}) EXPECT_EQ(Evaluate(Ease::Unset, t), Evaluate(Ease::OutQuad, t));
    EXPECT_EQ(k_defaultEase, Ease::OutQuad);
}

TEST(Ease, ParametersShapeBackAndElastic) {
    // Overshoot 0 selects the default; a bigger one dips further below 0.
    EXPECT_EQ(Evaluate(Ease::InBack, 0.5f, {0, 0}), Evaluate(Ease::InBack, 0.5f));
    // InBack(0.5) with s = 3: 0.25 (4 * 0.5 - 3) = -0.25.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {3.0f, 0}), -0.25f, 1e-6f);
    // OutElastic with period 0.5, amplitude 1 (shift 0.125): at t = 0.25 the sine is at its
    // peak: 1 + 2^-2.5.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.25f, {1.0f, 0.5f}), 1.0f + std::exp2(-2.5f), 1e-5f);
    // An amplitude below 1 cannot reach the end, so it acts as 1.
    EXPECT_EQ(Evaluate(Ease::OutElastic, 0.3f, {0.5f, 0}), Evaluate(Ease::OutElastic, 0.3f));
    // Amplitude 2 swings higher than the default.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f, {2.0f, 0}), Evaluate(Ease::OutElastic, 0.1f));
}

TEST(Ease, NamesRoundTripAndBadNamesAreRefused) {
    for (int n = 0; n <= static_cast<int>(Ease::InOutBounce); ++n) {
        const auto ease = static_cast<Ease>(n);
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
    }
    EXPECT_EQ(EaseFromName("InOutQuad"), Ease::InOutQuad);
    EXPECT_EQ(EaseFromName("inoutquad"), std::nullopt);
    EXPECT_EQ(EaseFromName("OutQuad "), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

}  // namespace
}  // namespace hex::testing
