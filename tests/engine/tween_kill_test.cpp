// Global control (kill by id, by target, all-except, complete), destroyed targets, killing
// and creating tweens from callbacks, delayed calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/tween/transform_tweens.h"
#include "tween_test_fixture.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives tweens through the global Tweens calls and through their own handles, then checks the
// values written, the callbacks logged and the counts returned. FloatTo writes its progress to the
// given float, or to the fixture's value when none is given, and Note appends a line to log, so
// the order of callbacks can be compared. Nothing moves until Frames or Seconds steps the engine.
// Later tests kill or create tweens while the manager is in the middle of its update pass, where
// the order of creation matters.
TEST_F(TweenTest, KillByIdWithAndWithoutCompleting) {
    float a = 0, b = 0, c = 0;
    FloatTo(10, 1, &a).SetId(7).OnComplete(Note("a complete")).OnKill(Note("a kill"));
    FloatTo(10, 1, &b).SetId(7);
    FloatTo(10, 1, &c).SetId(8).OnComplete(Note("c complete")).OnKill(Note("c kill"));
    Seconds(0.5);
    EXPECT_TRUE(Tweens::IsTweening(7));
    // The result is the number of tweens killed: a and b share id 7. A plain kill fires OnKill but
    // not OnComplete.
    EXPECT_EQ(Tweens::Kill(7), 2);
    EXPECT_FALSE(Tweens::IsTweening(7));
    EXPECT_NEAR(a, 5.0f, 1e-3f);  // left where it was
    EXPECT_THAT(log, ElementsAre("a kill"));

    log.clear();
    EXPECT_EQ(Tweens::Kill(8, true), 1);
    EXPECT_EQ(c, 10.0f);  // jumped to the end first
    EXPECT_THAT(log, ElementsAre("c complete", "c kill"));
    // A killed tween no longer answers to its id, so the second call finds nothing.
    EXPECT_EQ(Tweens::Kill(8), 0);
    EXPECT_EQ(Tweens::TotalCount(), 0);
}

TEST_F(TweenTest, KillTargetStopsOnlyThatTargetsTweens) {
    Transform& one = GameObject::Create("one").transform();
    Transform& two = GameObject::Create("two").transform();
    Tweens::Move(one, vec3(10, 0, 0), 1).SetEase(Ease::Linear).OnComplete(Note("one complete"));
    Tweens::Scale(one, 3.0f, 1);
    Tween other = Tweens::Move(two, vec3(0, 10, 0), 1);
    Seconds(0.5);
    EXPECT_TRUE(Tweens::IsTweening(one));
    EXPECT_TRUE(one.IsWatched());

    // Both tweens on one are counted, the move and the scale, though neither has an id. Completing
    // writes their end values before they go.
    EXPECT_EQ(Tweens::KillTarget(one, true), 2);
    EXPECT_TRUE(Vec3::Approximately(one.position(), vec3(10, 0, 0)));
    EXPECT_TRUE(Vec3::Approximately(one.localScale(), vec3(3)));
    EXPECT_THAT(log, ElementsAre("one complete"));
    EXPECT_FALSE(Tweens::IsTweening(one));
    EXPECT_FALSE(one.IsWatched());  // the manager lets go of targets it no longer tweens
    EXPECT_TRUE(other.IsPlaying());
    EXPECT_EQ(Tweens::KillTarget(one), 0);
}

TEST_F(TweenTest, KillAllExceptKeepsListedIdsAndKillsTheUnnamed) {
    Tween one = FloatTo(1, 1).SetId(1);
    Tween two = FloatTo(1, 1).SetId(2);
    Tween three = FloatTo(1, 1).SetId(3);
    Tween unnamed = FloatTo(1, 1);
    Tween zero = FloatTo(1, 1).SetId(0);  // 0 is an id like any other
    // Killed are three, zero and the tween with no id. Having no id is not the same as having id
    // 0, and neither protects a tween that isn't listed.
    EXPECT_EQ(Tweens::KillAllExcept({1, 2}), 3);
    EXPECT_TRUE(one.IsActive());
    EXPECT_TRUE(two.IsActive());
    EXPECT_FALSE(three.IsActive());
    EXPECT_FALSE(unnamed.IsActive());
    EXPECT_FALSE(zero.IsActive());
    const int keep[] = {2};
    // Only id 2 is listed now, so one dies and a single tween is left.
    EXPECT_EQ(Tweens::KillAllExcept(keep), 1);
    EXPECT_EQ(Tweens::TotalCount(), 1);
}

TEST_F(TweenTest, KillAllCompletingAndTheTraceLine) {
    const std::string path = ::testing::TempDir() + "tween_kill_all_trace.jsonl";
    // The checks below read this file back, so the test stops here if it can't be opened.
    ASSERT_TRUE(Trace::Open(path));
    float a = 0, b = 0;
    FloatTo(4, 1, &a);
    FloatTo(6, 2, &b).SetLoops(3, LoopType::Yoyo);
    Frames(3);
    EXPECT_EQ(Tweens::KillAll(true), 2);
    // Closed before the file is read, so that the whole line is there to be found.
    Trace::Close();
    EXPECT_EQ(a, 4.0f);
    EXPECT_EQ(b, 6.0f);  // three yoyo loops end forward, at the end value
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("\"event\":\"tween.kill_all\""));
    EXPECT_THAT(text, HasSubstr("\"count\":2"));
    std::remove(path.c_str());
}

TEST_F(TweenTest, CompletePauseAndPlayById) {
    float a = 0, b = 0;
    FloatTo(10, 1, &a).SetId(4).OnComplete(Note("complete"));
    FloatTo(10, 1, &b).SetId(5);
    EXPECT_EQ(Tweens::PlayingCount(), 2);
    EXPECT_EQ(Tweens::Pause(5), 1);
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    // With true only playing tweens count; without it a paused one still does.
    EXPECT_FALSE(Tweens::IsTweening(5, true));
    EXPECT_TRUE(Tweens::IsTweening(5));
    Seconds(0.5);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(Tweens::Play(5), 1);
    EXPECT_EQ(Tweens::Complete(4), 1);
    EXPECT_EQ(a, 10.0f);
    EXPECT_THAT(log, ElementsAre("complete"));
    // The completed tween has left the manager, so only the resumed one with id 5 remains.
    EXPECT_EQ(Tweens::TotalCount(), 1);
}

// A target that is not a transform; tweens reach its level only through the getter and setter they
// are given.
class Gauge final : public Behaviour {
public:
    float level = 0;
};

TEST_F(TweenTest, DestroyedTargetsTweensDieWithoutTouchingIt) {
    GameObject& go = GameObject::Create("gauge");
    Gauge& gauge = go.AddComponent<Gauge>();
    // Shared by both setters on the gauge, the lone tween's and the sequence member's, so a single
    // count shows whether either one ran after the destroy.
    int writes = 0;
    Tween onGauge = Tweens::To(&gauge, [&gauge] { return gauge.level; },
                               [&gauge, &writes](float v) {
                                   gauge.level = v;
                                   ++writes;
                               },
                               1.0f, 1.0f)
                        .OnKill(Note("kill"))
                        .OnComplete(Note("complete"));
    Tween onTransform = Tweens::Move(go.transform(), vec3(1), 1);
    // A sequence goes on without the part whose target died.
    float after = 0;
    Sequence seq = Tweens::Sequence()
                       .Append(Tweens::To(&gauge, [&gauge] { return gauge.level; },
                                          [&gauge, &writes](float v) {
                                              gauge.level = v;
                                              ++writes;
                                          },
                                          2.0f, 1.0f))
                       .Append(FloatTo(1, 0.5f, &after));
    Frames(10);
    const int before = writes;
    // The handles are dead as soon as this returns, with no frame in between. OnKill is reported,
    // OnComplete is not.
    Destroy(go);
    EXPECT_FALSE(onGauge.IsActive());
    EXPECT_FALSE(onTransform.IsActive());
    EXPECT_THAT(log, ElementsAre("kill"));
    // A new tween on the destroyed target is refused.
    EXPECT_FALSE(Tweens::To(&gauge, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).IsActive());
    // The sequence lasts 1.5 seconds, so two more are enough for it to pass the dead part and
    // finish the one that writes after.
    Seconds(2);
    EXPECT_EQ(writes, before);
    EXPECT_EQ(after, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    // Itself, from OnUpdate.
    int updates = 0;
    // Declared before it is assigned because the callback captures the handle by reference. No
    // callback runs before the next frame, and by then the handle is set.
    Tween self;
    self = FloatTo(1, 1).OnUpdate([&] {
        if (++updates == 3) self.Kill();
    });
    self.OnKill(Note("self kill")).OnComplete(Note("self complete"));
    // Itself, from OnStart: it never moves.
    float started = 0;
    Tween early;
    early = FloatTo(1, 1, &started).OnStart([&] { early.Kill(); });
    // A later tween, from an earlier one's OnUpdate, in the same pass: it never moves.
    float victimValue = 0;
    Tween victim;
    // Created before its victim, so its update comes first in the pass and the victim is gone
    // before it writes anything.
    FloatTo(1, 1).OnUpdate([&] { victim.Kill(); });
    victim = FloatTo(1, 1, &victimValue);
    // Itself with complete, from OnStepComplete; and again from its own OnKill.
    float looped = 0;
    Tween looping;
    // Five loops need 0.25 seconds, more than the ten frames stepped below, so reaching the end
    // value is the work of Kill(true) after the first loop.
    looping = FloatTo(1, 0.05f, &looped).SetLoops(5).OnStepComplete([&] { looping.Kill(true); });
    looping.OnComplete(Note("looping complete")).OnKill([&] {
        log.push_back("looping kill");
        // Killing again from OnKill must not fire OnKill a second time; the log holds a single
        // "looping kill".
        looping.Kill();
    });

    Frames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(started, 0.0f);
    EXPECT_FALSE(early.IsActive());
    EXPECT_EQ(victimValue, 0.0f);
    EXPECT_EQ(looped, 1.0f);
    EXPECT_THAT(log, ElementsAre("self kill", "looping complete", "looping kill"));

    // Everything, from an OnComplete.
    FloatTo(1, 0.05f).OnComplete([] { Tweens::KillAll(); });
    // Would run for five seconds if the KillAll above did not reach it. The tween that kept
    // killing the victim is still running too and has to go with it.
    FloatTo(1, 5);
    Seconds(0.1);
    EXPECT_EQ(Tweens::TotalCount(), 0);
}

TEST_F(TweenTest, TweensMadeInCallbacksStartNextFrameAndSurvivePoolGrowth) {
    std::vector<float> sinks(3000, 0.0f);
    const std::size_t capacity = tweens.Capacity();
    // The test means something only if 3000 tweens don't fit in the pool as it stands.
    ASSERT_LT(capacity, sinks.size());
    bool made = false;
    FloatTo(10, 1).OnUpdate([&] {
        // OnUpdate fires on every frame, so without this flag each frame would add another 3000
        // tweens.
        if (made) return;
        made = true;
        for (float& s : sinks) FloatTo(1, 1, &s);
    });
    Frames(1);
    EXPECT_GT(tweens.Capacity(), capacity);
    EXPECT_EQ(sinks.front(), 0.0f);  // made during the pass: they wait for the next one
    EXPECT_EQ(sinks.back(), 0.0f);
    Frames(1);
    EXPECT_GT(sinks.front(), 0.0f);
    EXPECT_GT(sinks.back(), 0.0f);
    Seconds(1);
    // The tween whose callback made the pool grow must itself carry on to its end.
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(sinks.front(), 1.0f);
    EXPECT_EQ(sinks.back(), 1.0f);

    // A chain: each OnComplete makes the next tween, likely in the slot just freed.
    int links = 0;
    // A named std::function, so that the lambda can hand itself on to the next tween. It captures
    // links and next by reference, so both must outlive the chain.
    std::function<void()> next = [&] {
        if (++links < 4) FloatTo(static_cast<float>(links), 0.05f).OnComplete(next);
    };
    // This call sets links to 1 and starts a tween to 1. Its completion starts one to 2, then one
    // to 3; the third completion sets links to 4 and starts none, which leaves value at 3.
    next();
    Seconds(0.5);
    EXPECT_EQ(links, 4);
    EXPECT_EQ(value, 3.0f);
}

TEST_F(TweenTest, DelayedCallsInGameAndRealTime) {
    Tweens::DelayedCall(1, Note("game"));
    Tweens::DelayedCall(1, Note("real"), true);
    Tween killed = Tweens::DelayedCall(0.5f, Note("killed")).SetId(5);
    Tween completed = Tweens::DelayedCall(0.5f, Note("completed")).OnComplete(Note("after completed"));
    EXPECT_EQ(Tweens::Kill(5), 1);
    EXPECT_FALSE(killed.IsActive());
    // Completing early runs the delayed call at once, and its OnComplete after it.
    completed.Complete();
    EXPECT_THAT(log, ElementsAre("completed", "after completed"));

    log.clear();
    Time::SetTimeScale(0.5f);
    Frames(61);  // a second of real time, half a second of game time
    EXPECT_THAT(log, ElementsAre("real"));
    // 121 frames in all: about two real seconds, so just over one game second at half speed.
    Frames(60);
    EXPECT_THAT(log, ElementsAre("real", "game"));
}

}  // namespace
}  // namespace hex::testing
