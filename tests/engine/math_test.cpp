// Math helpers, random ranges and time keeping.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/animation_curve.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace hex {
namespace {

// Checks the numeric helpers the engine builds on: rotations, damping, angle wrapping, curves,
// random draws and the frame clock. The MathTest and RandomTest cases work on local values and
// locally seeded generators, so they do not depend on each other. The TimeTest cases instead step
// the runtime frame by frame and read the shared Time values it updates. Expected results are
// worked out by hand or from a closed formula, and the tolerances leave room for float rounding or
// for one step of lag.
TEST(MathTest, EulerAnglesRoundTripInZThenXThenYOrder) {
    struct Case {
        vec3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 0, 0}}, {{0, 45, 0}}, {{0, 0, 60}}, {{10, 20, 30}}, {{350, 100, 5}}, {{80, 200, 300}}};
    for (const auto& c : cases) {
        const quat q = Quat::Euler(c.euler);
        const vec3 back = Quat::EulerAngles(q);
        // Rotations are compared before angles, because different angle triples can describe the
        // same rotation.
        EXPECT_TRUE(Quat::Approximately(Quat::Euler(back), q)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
        // The angles themselves match because each pitch stays within 90 degrees of level (350
        // counts as -10) and the results lie in 0 to 360, so 350 must not come back as -10.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], c.euler[i], 1e-3f) << i;
    }
    // Yaw 90 turns forward (+z) to the right (+x); pitch 90 turns it down.
    EXPECT_TRUE(Vec3::Approximately(Quat::Euler(0, 90, 0) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Vec3::Approximately(Quat::Euler(90, 0, 0) * Vec3::forward, Vec3::down));
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    // The inputs are deliberately not unit length, and two point straight up and down, parallel to
    // the default up vector.
    const vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0, 1, 0}, {0, -1, 0}, {-3, 0.5f, 2}};
    for (const vec3& d : dirs) {
        const quat q = Quat::LookRotation(d);
        EXPECT_TRUE(Vec3::Approximately(q * Vec3::forward, glm::normalize(d))) << d.x << "," << d.y << "," << d.z;
        // Looking straight up or down leaves no horizontal heading to level the right axis
        // against, so those two directions skip this check.
        if (std::fabs(glm::normalize(d).y) < 0.99f) {
            EXPECT_NEAR((q * Vec3::right).y, 0.0f, 1e-5f);
        }
    }
    // A zero vector has no direction to look in and must give identity, not NaN from normalising
    // it.
    EXPECT_TRUE(Quat::Approximately(Quat::LookRotation(vec3(0)), Quat::identity));
}

TEST(MathTest, VectorEqualityUsesAHundredThousandthTolerance) {
    EXPECT_TRUE(Vec3::Approximately({1, 2, 3}, {1.000005f, 2, 3}));
    EXPECT_FALSE(Vec3::Approximately({1, 2, 3}, {1.00002f, 2, 3}));
}

TEST(MathTest, SmoothDampApproachesWithoutOvershootAndRespectsMaxSpeed) {
    float velocity = 0, x = 0;
    float previous = x;
    for (int i = 0; i < 600; ++i) {
        // The velocity is updated through the reference and carries the spring's state from one
        // call to the next. 600 steps cover 10 s, and the huge maximum speed leaves the motion
        // uncapped.
        x = Mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
        EXPECT_GE(x, previous);
        EXPECT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    // At smoothTime 0.3 the spring covers about 60% of the way in 0.3 s (1 - 2.4 e^-2).
    velocity = 0;
    x = 0;
    for (int i = 0; i < 18; ++i) x = Mathf::SmoothDamp(x, 1.0f, velocity, 0.3f, 1e9f, 1.0f / 60.0f);
    // A critically damped spring of rate 2 / smoothTime has covered 1 - (1 + 2) e^-2 = 0.594 after
    // one smoothTime. The tolerance absorbs the 18 discrete steps.
    EXPECT_NEAR(x, 1.0f - 3.0f * std::exp(-2.0f), 0.02f);
    velocity = 0;
    // With a maximum speed of 5 and a step of 0.1 s, x may move at most 0.5 towards 100.
    x = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(x, 0.5f + 1e-4f);

    vec3 v(0);
    vec3 p = Vec3::SmoothDamp(vec3(0), vec3(1, 0, 0), v, 0.2f, 1e9f, 1.0f / 60.0f);
    EXPECT_GT(p.x, 0.0f);
    EXPECT_LT(p.x, 1.0f);
}

TEST(MathTest, AngleHelpersWrapAroundTheCircle) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    // A plain fmod would give -1 here; Repeat wraps into 0 to 3. PingPong(4, 3) climbs to 3 and
    // comes back by 1, giving 2.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 3), 2);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4, 3), 2);
    EXPECT_NEAR(Quat::Angle(Quat::Euler(0, 0, 0), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
}

TEST(MathTest, AnimationCurveInterpolatesThroughItsKeys) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 2);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(2), 2.0f);
    AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    // The middle key's neighbours both have value 0, so its slope is (0 - 0) / 2 = 0; the first
    // key has one neighbour, giving (1 - 0) / 1 = 1.
    for (int i = 0; i < 3; ++i) curve.SmoothTangents(i, 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(curve.keys()[1].inTangent, 0.0f);  // centred difference of 0 and 0
    EXPECT_FLOAT_EQ(curve.keys()[0].outTangent, 1.0f);  // one-sided at the ends
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
}

TEST(RandomTest, IntegerRangesExcludeTheMaxAndEqualBoundsGiveMin) {
    RandomGenerator r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        // The first bound is included and the second excluded whichever is larger, so 5 can be
        // drawn and 2 cannot.
        const int v = r.Range(5, 2);  // reversed: (2, 5]
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
}

TEST(RandomTest, FloatRangesIncludeBothEndsAndSphereDrawsStayInside) {
    RandomGenerator r(7);
    // Starting lo at 1 and hi at 0 lets the draws pull each towards its own end.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float v = r.value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float f = r.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        ASSERT_LE(glm::length(r.insideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    EXPECT_FLOAT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    RandomGenerator a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const auto x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        // The non-short-circuiting |= draws from c on every pass, keeping all three generators in
        // step.
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);
}

class TimeTest : public testing::EngineTest {};

TEST_F(TimeTest, ScaleAppliesToGameTimeAndFixedStepsButNotUnscaledTime) {
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(Time::time(), 0.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.0f, 1e-6f);
    // Fixed time advances in whole steps of 0.02 s, so it may differ from game time by up to one
    // step.
    EXPECT_NEAR(Time::fixedTime(), 0.5f, 0.02f + 1e-4f);
    EXPECT_EQ(Time::frameCount(), 60);
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(TimeTest, SixtyFramesPerSecondGiveFiftyFixedStepsPerSecond) {
    struct Counter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            fixedDelta = Time::deltaTime();
        }
    };
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    Frames(600);
    // 600 frames at 60 per second last 10 s, and 10 / 0.02 = 500 steps.
    EXPECT_EQ(c.fixed, 500);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
}

TEST_F(TimeTest, LongFramesAreClampedToTheMaximumDelta) {
    // The scaled delta is capped at a third of a second, while the unscaled one reports the full 5
    // s.
    runtime.Tick(5.0f);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6f);
}

}  // namespace
}  // namespace hex
