// Single tweens: eases in motion, start capture, delay, relative, From, loops, time scale,
// update loops, controls, callbacks, inert handles, accessors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/animation_curve.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "tween_test_fixture.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;

// Plays single float tweens through the simulated runtime and checks both the tweened value and
// the callback log. Most tests build their tween with the fixture's FloatTo, which reads and
// writes through a raw pointer and sets a linear ease, so an expected value is a plain fraction of
// the range. A test then advances time with Seconds, Frames or runtime.Tick; a value checked
// before that shows what the setup calls did on their own. Values in mid-flight are compared with
// a tolerance, while end values are mostly compared exactly, because the last update has to land
// on the end value itself.
TEST_F(TweenTest, PlaysToTheEndValueExactlyThenDies) {
    Tween t = FloatTo(10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
    Seconds(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    Seconds(0.5);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_THAT(log, ElementsAre("complete", "kill"));
    EXPECT_EQ(Tweens::TotalCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // Calls Tweens::To directly, since FloatTo would replace the default ease with a linear one.
    // OutQuad is 1 - (1 - t)^2: at 0.25 that is 1 - 0.5625 = 0.4375, and at 0.5 it is 0.75.
    Tweens::To(nullptr, [this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Seconds(0.25);
    EXPECT_NEAR(value, 0.4375f, 1e-3f);
    Seconds(0.25);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(TweenTest, StartValueIsCapturedWhenTheDelayEnds) {
    FloatTo(10, 1).SetDelay(0.5f).OnStart(Note("start"));
    Seconds(0.25);
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(log.empty());
    value = 4;  // changed by someone else during the delay
    Seconds(0.25);
    EXPECT_THAT(log, ElementsAre("start"));
    EXPECT_NEAR(value, 4.0f, 1e-3f);
    Seconds(0.5);
    // Half way from the captured 4 to 10 is 7. A start captured at creation, when the value was 0,
    // would give 5 here.
    EXPECT_NEAR(value, 7.0f, 1e-3f);
    Seconds(0.5);
    EXPECT_EQ(value, 10.0f);
}

// The end becomes 3 + 2 = 5 when the tween starts. The single frame is what starts it, so the
// later SetRelative(false) must be ignored; if it still counted, the value would end at 2.
TEST_F(TweenTest, RelativeAddsTheEndValueToTheStartValue) {
    value = 3;
    Tween t = FloatTo(2, 1).SetRelative();
    Frames(1);
    t.SetRelative(false);  // too late: it started
    Seconds(1);
    EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndReturnsToTheCurrentOne) {
    value = 3;
    // From swaps the two ends and writes the new start at once, before any frame runs. The value
    // therefore plays from 10 back to 3 and passes 6.5 half way.
    FloatTo(10, 1).From();
    EXPECT_EQ(value, 10.0f);
    Seconds(0.5);
    EXPECT_NEAR(value, 6.5f, 1e-3f);
    Seconds(0.5);
    EXPECT_EQ(value, 3.0f);

    float other = 3;
    // With true the given value is an offset from the current one: the jump goes to 3 + 2 = 5, and
    // the tween returns to 3.
    FloatTo(2, 1, &other).From(true);
    EXPECT_EQ(other, 5.0f);
    Seconds(1);
    EXPECT_EQ(other, 3.0f);
}

// One row of the loop table: how to loop, when to look, and what must hold then and at the end.
struct LoopCase {
    LoopType type;
    int loops;
    double at;      // seconds played when checked
    float midway;   // value then (0 -> 10 over 1 s, linear)
    int midLoops;   // completed loops then
    float last;     // value at the end
};

// Midway values follow from the loop in progress. Yoyo at 1.25 s is a quarter into its way back,
// 10 - 2.5 = 7.5; at 2.25 s it is going forward again, at 2.5. Incremental at 1.5 s stands on one
// finished loop, 10 + 5 = 15, and ends at 3 * 10 = 30. An even number of yoyo loops ends on the
// start value.
TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 1.5, 5.0f, 1, 10.0f},
        {LoopType::Yoyo, 2, 1.25, 7.5f, 1, 0.0f},
        {LoopType::Yoyo, 3, 2.25, 2.5f, 2, 10.0f},
        {LoopType::Incremental, 3, 1.5, 15.0f, 1, 30.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The next tween captures its start from value, and the counts below cover one case, so
        // both must be reset here.
        value = 0;
        log.clear();
        Tween t = FloatTo(10, 1).SetLoops(c.loops, c.type).OnStepComplete(Note("step")).OnComplete(Note("done"));
        Seconds(c.at);
        EXPECT_NEAR(value, c.midway, 1e-3f);
        EXPECT_EQ(t.CompletedLoops(), c.midLoops);
        EXPECT_NEAR(t.Elapsed(), c.at, 1e-3);
        // Without an argument Duration covers every loop, so three loops of one second last 3 s.
        EXPECT_NEAR(t.Duration(), c.loops, 1e-6);
        Seconds(c.loops - c.at);
        EXPECT_NEAR(value, c.last, 1e-4f);
        EXPECT_EQ(Count("step"), c.loops);
        EXPECT_EQ(Count("done"), 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    int steps = 0;
    Tween t = FloatTo(10, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete(Note("done"));
    Seconds(10);
    EXPECT_TRUE(t.IsPlaying());
    // 10 s at 0.5 s per loop is 20 steps. One more or less is accepted, because the last loop
    // boundary falls right at the end of the simulated time.
    EXPECT_NEAR(steps, 20, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    // Passing false leaves the loops out and gives the length of one.
    EXPECT_EQ(t.Duration(false), 0.5f);
    t.Kill();
    // Killing a tween does not count as completing it, so the OnComplete note stays unlogged.
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, TimeScaleIndependentTweensUseRealTime) {
    float scaled = 0, independent = 0;
    FloatTo(10, 1, &scaled);
    FloatTo(10, 1, &independent).SetUpdate(true);
    Time::SetTimeScale(0);
    // At time scale 0 these frames carry no scaled time, yet they are enough to finish the tween
    // that runs on real time.
    Frames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(independent, 10.0f);
    Time::SetTimeScale(2);
    // At scale 2, half as many frames cover the same second, and the tween held at 0 until now
    // plays right through.
    Frames(30);
    EXPECT_EQ(scaled, 10.0f);
}

// Runs a callback from LateUpdate, which lets a test read values in the middle of a frame, between
// the normal and the late tween loop.
class Probe final : public Behaviour {
public:
    std::function<void()> late;

protected:
    void LateUpdate() override {
        // The callback is assigned after AddComponent has returned, and calling an empty
        // std::function throws, hence the check.
        if (late) late();
    }
};

TEST_F(TweenTest, LateAndFixedLoopsRunWhereTheFrameSaysTheyDo) {
    float normal = 0, late = 0, fixed = 0, moved = 0;
    FloatTo(1, 1, &normal);
    FloatTo(1, 1, &late).SetUpdate(UpdateType::Late);
    FloatTo(1, 1, &fixed).SetUpdate(UpdateType::Fixed);
    // Moved away and back within the frame: still played once per frame.
    FloatTo(1, 1, &moved).SetUpdate(UpdateType::Late).SetUpdate(UpdateType::Fixed).SetUpdate(UpdateType::Normal);
    // No tween here can produce -1, so a callback that never ran would fail the checks below.
    float normalInLate = -1, lateInLate = -1;
    GameObject::Create("probe").AddComponent<Probe>().late = [&] {
        normalInLate = normal;
        lateInLate = late;
    };

    runtime.Tick(0.01f);
    EXPECT_NEAR(normalInLate, 0.01f, 1e-5f);  // the normal loop ran before LateUpdate
    EXPECT_EQ(lateInLate, 0.0f);              // the late loop after it
    EXPECT_NEAR(late, 0.01f, 1e-5f);
    EXPECT_EQ(fixed, 0.0f);  // no fixed step in 0.01 s
    EXPECT_NEAR(moved, 0.01f, 1e-5f);
    runtime.Tick(0.01f);
    EXPECT_NEAR(fixed, 0.02f, 1e-5f);  // one step of 0.02 s
    // The ticks now add up to 0.07 s, which holds three fixed steps of 0.02 s. The remaining 0.01
    // s is carried over, so the tween stands at 0.06.
    runtime.Tick(0.05f);
    EXPECT_NEAR(fixed, 0.06f, 1e-5f);
}

TEST_F(TweenTest, PauseGotoCompleteAndRestart) {
    // Auto-kill is off so that the handle stays valid after completion and the tween can be
    // restarted.
    Tween t = FloatTo(10, 1).SetAutoKill(false).OnComplete(Note("complete"));
    Seconds(0.25);
    EXPECT_NEAR(value, 2.5f, 1e-3f);

    t.Pause();
    Seconds(0.5);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    t.Play();
    Seconds(0.25);
    EXPECT_NEAR(value, 5.0f, 1e-3f);

    // Goto leaves the tween paused at the given time unless its second argument is true, as in the
    // later call.
    t.Goto(0.8f);
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    EXPECT_NEAR(t.Elapsed(), 0.8f, 1e-6f);
    EXPECT_FALSE(t.IsPlaying());
    Frames(5);
    EXPECT_NEAR(value, 8.0f, 1e-4f);
    t.Goto(0.2f, true);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());

    t.Complete();
    EXPECT_EQ(value, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill is off
    EXPECT_FALSE(t.IsPlaying());
    t.Play();  // a complete tween does not play again
    EXPECT_FALSE(t.IsPlaying());

    t.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    Seconds(1);
    EXPECT_EQ(value, 10.0f);
    // Once from Complete() and once from playing out after the restart.
    EXPECT_EQ(Count("complete"), 2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartWaitsForTheDelayAgainUnlessToldNot) {
    Tween t = FloatTo(10, 1).SetDelay(0.5f).SetAutoKill(false);
    Seconds(1);
    // The first half second went to the delay, which leaves half a second of play.
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    Seconds(0.25);
    EXPECT_EQ(value, 0.0f);
    // false skips the delay, so a quarter of a second moves the value straight away to 2.5.
    t.Restart(false);
    Seconds(0.25);
    EXPECT_NEAR(value, 2.5f, 1e-3f);
}

TEST_F(TweenTest, CallbacksFireInLifecycleOrder) {
    FloatTo(1, 0.05f)
        .SetLoops(2)
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // Two loops of 0.05 s need 0.1 s, so this runs well past the kill. The size is asserted first
    // because the check of the last four entries steps back from log.end().
    Seconds(0.2);
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_THAT(std::vector<std::string>(log.end() - 4, log.end()), ElementsAre("update", "step", "complete", "kill"));
    EXPECT_EQ(Count("start"), 1);
    EXPECT_EQ(Count("step"), 2);
    EXPECT_GE(Count("update"), 6);
}

TEST_F(TweenTest, HandlesOfKilledTweensAreInert) {
    Tween t = FloatTo(10, 1).SetId(3);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(static_cast<bool>(t));
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(t.Duration(), 0.0f);

    // The slot is recycled: the old handle must not reach the new tween.
    Tween fresh = FloatTo(5, 1);
    // If the slot were not reused, the stale calls below would have no live tween to hit and the
    // test would prove nothing.
    ASSERT_EQ(fresh.key().index, t.key().index);
    // Each of these would show on the fresh tween if it got through: the delay would keep it from
    // reaching 5 in one second, the id would be found, and "stale" would be logged.
    t.SetEase(Ease::InBack).SetLoops(3).SetDelay(2).SetId(9).OnComplete(Note("stale"));
    t.Pause();
    t.Goto(0.5f);
    t.Complete();
    t.Restart();
    t.Kill();
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(Tweens::IsTweening(9));
    Seconds(1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_TRUE(log.empty());

    // A default-constructed handle refers to no tween and has to be as harmless as a stale one.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, CustomCurveAndEaseParameters) {
    // Up to the end by half time, then holding.
    const AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    FloatTo(10, 1).SetEase(curve);
    float back = 0;
    FloatTo(10, 1, &back).SetEase(Ease::InBack, 3.0f);
    // This is the middle of the first key pair, 0 to 0.5 s. With flat tangents the Hermite curve
    // is 3s^2 - 2s^3, and s = 0.5 gives 0.75 - 0.25 = 0.5, so the value is 5.
    Seconds(0.25);
    EXPECT_NEAR(value, 5.0f, 1e-2f);  // the Hermite midpoint of the first key pair
    Seconds(0.25);
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // InBack is t^2 * ((s + 1) * t - s). With t = 0.5 and s = 3 that is 0.25 * (2 - 3) = -0.25,
    // times the range of 10.
    EXPECT_NEAR(back, -2.5f, 1e-2f);  // InBack(0.5) with overshoot 3 is -0.25
}

TEST_F(TweenTest, LargeAccessorsAreBoxedAndReleasedAtTheKill) {
    auto token = std::make_shared<int>(0);
    const std::string label = "captures too big for the inline storage";
    // The string is captured just to make both closures large. Each also holds a copy of the
    // shared pointer, so the use count shows whether they are still alive: above 1 while the tween
    // lives, back to 1 once it is killed.
    Tweens::To(nullptr, [token, label] { return static_cast<float>(*token); },
               [token, label](float v) { *token = static_cast<int>(std::lround(v * 100)); }, 1.0f, 0.5f);
    EXPECT_GT(token.use_count(), 1);
    Seconds(0.5);
    EXPECT_EQ(*token, 100);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenTest, VectorColourAndRotationValues) {
    vec2 v2(0.0f);
    vec4 colour(1, 0, 0, 1);
    quat rotation = Quat::identity;
    // These accessors capture locals by reference, so the tweens have to end before the test
    // returns; the two half seconds below see to that.
    Tweens::To(nullptr, [&] { return v2; }, [&](const vec2& v) { v2 = v; }, vec2(2, -4), 1).SetEase(Ease::Linear);
    Tweens::To(nullptr, [&] { return colour; }, [&](const vec4& c) { colour = c; }, vec4(0, 0, 1, 0), 1)
        .SetEase(Ease::Linear);
    Tweens::To(nullptr, [&] { return rotation; }, [&](const quat& q) { rotation = q; }, Quat::Euler(0, 90, 0), 1)
        .SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Vec2::Approximately(v2, vec2(1, -2)));
    EXPECT_NEAR(colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    // Rotation is checked by its angle from the start: half of the 90 degree turn is 45.
    EXPECT_NEAR(Quat::Angle(rotation, Quat::identity), 45.0f, 0.05f);
    Seconds(0.5);
    EXPECT_EQ(colour, vec4(0, 0, 1, 0));
    EXPECT_TRUE(Quat::Approximately(rotation, Quat::Euler(0, 90, 0)));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    FloatTo(7, 0).OnComplete(Note("done"));
    // Creating the tween writes nothing, even with no time to play. The end value and the
    // completion both come with the first frame.
    EXPECT_EQ(value, 0.0f);
    Frames(1);
    EXPECT_EQ(value, 7.0f);
    EXPECT_THAT(log, ElementsAre("done"));
}

}  // namespace
}  // namespace hex::testing
