// Sequences: placement (append, join, insert, intervals, callbacks), start capture, loops,
// completion and kill callbacks, nesting, control, and what a sequence refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tween_test_fixture.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;

// Builds sequences out of float tweens, intervals and callbacks, steps time, and compares the
// written floats and the log with a timeline worked out by hand. The sequence owns its members: it
// sets their time, rewinds them when it loops and takes them along when it ends. Building has to
// come before the first update, as a started sequence takes no more parts. FloatTo and Note come
// from the shared fixture and write to floats and to log.
TEST_F(TweenTest, SequencePlacesTweensAndCapturesStartsOnTheWay) {
    float a = 0, b = 0, c = 0, d = 0;
    // On the timeline a runs 0 to 1, b joins it at 0 to 0.5, c follows at 1 to 2, and d sits at 3
    // to 4 after an empty second.
    Sequence seq = Tweens::Sequence()
                       .Append(FloatTo(10, 1, &a))
                       .Join(FloatTo(10, 0.5f, &b).OnComplete(Note("b complete")))
                       .Append(FloatTo(5, 1, &c).SetRelative())
                       .Insert(3, FloatTo(1, 1, &d));  // past the end: the sequence grows
    EXPECT_FLOAT_EQ(seq.Duration(), 4.0f);
    Seconds(0.5);
    EXPECT_NEAR(a, 5.0f, 1e-3f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_THAT(log, ElementsAre("b complete"));
    EXPECT_EQ(c, 0.0f);
    c = 2;  // before c's start, so c starts from here
    Seconds(1);
    EXPECT_EQ(a, 10.0f);
    // Time 1.5, half way through c: the relative 5 is added to the captured 2, so 2 + 2.5 = 4.5.
    EXPECT_NEAR(c, 4.5f, 1e-3f);
    Seconds(1);
    EXPECT_EQ(c, 7.0f);
    // Time 2.5 falls in the gap between c and d.
    EXPECT_EQ(d, 0.0f);
    Seconds(1.5);
    EXPECT_EQ(d, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceIntervalsAndCallbacksFireOnTime) {
    // After the prepend the callbacks sit at 0.25, 0.75 and 1.25, and the tween runs from 0.75 to
    // 1.25. The labels keep the times from before the shift.
    Sequence seq = Tweens::Sequence()
                       .InsertCallback(0, Note("at 0"))
                       .AppendInterval(0.5f)
                       .AppendCallback(Note("at 0.5"))
                       .Append(FloatTo(1, 0.5f))
                       .AppendCallback(Note("at 1"))
                       .PrependInterval(0.25f);  // everything moves 0.25 later
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    Seconds(0.2);
    EXPECT_TRUE(log.empty());
    Seconds(0.1);
    EXPECT_THAT(log, ElementsAre("at 0"));
    Seconds(0.45);
    EXPECT_THAT(log, ElementsAre("at 0", "at 0.5"));
    EXPECT_EQ(value, 0.0f);
    Seconds(0.25);
    // At 60 frames a second one frame moves this half-second tween by about 0.033, so the
    // tolerance allows for being one frame off.
    EXPECT_NEAR(value, 0.5f, 0.04f);
    Seconds(0.3);
    EXPECT_THAT(log, ElementsAre("at 0", "at 0.5", "at 1"));
    EXPECT_EQ(value, 1.0f);

    // A callback at 0 fires on the first update.
    log.clear();
    Tweens::Sequence().InsertCallback(0, Note("zero")).AppendInterval(1);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("zero"));
}

TEST_F(TweenTest, SequenceOnKillFiresWhenItCompletesAndWhenItIsKilled) {
    float slow = 0;
    Tween child = FloatTo(1, 0.2f);
    Tweens::Sequence().Append(child).OnComplete(Note("done complete")).OnKill(Note("done kill"));
    Sequence killed =
        Tweens::Sequence().Append(FloatTo(1, 5, &slow)).OnComplete(Note("killed complete")).OnKill(Note("killed kill"));
    Seconds(0.3);
    // Finishing also kills the sequence, so both callbacks fire, OnComplete first.
    EXPECT_THAT(log, ElementsAre("done complete", "done kill"));
    EXPECT_FALSE(child.IsActive());  // the members go with their sequence

    killed.Kill();
    EXPECT_THAT(log, ElementsAre("done complete", "done kill", "killed kill"));
    // 0.3 of 5 seconds is about 0.06: the member stays where the kill caught it.
    EXPECT_LT(slow, 0.1f);

    float jumped = 0;
    Tweens::Sequence().Append(FloatTo(3, 5, &jumped)).SetId(12);
    Frames(2);
    // The sequence counts as one, without its member. Completing it carries the member to its end
    // value.
    EXPECT_EQ(Tweens::Kill(12, true), 1);
    EXPECT_EQ(jumped, 3.0f);
}

TEST_F(TweenTest, SequenceKilledFromItsOwnCallbackStopsThere) {
    float first = 0, second = 0;
    // The callback captures this handle by reference, so it must exist before the chain that
    // assigns it.
    Sequence seq;
    seq = Tweens::Sequence()
              .Append(FloatTo(1, 0.5f, &first))
              .AppendCallback([&] { seq.Kill(); })
              .Append(FloatTo(1, 0.5f, &second))
              .OnKill(Note("kill"))
              .OnComplete(Note("complete"));
    // Long enough for the whole sequence, so second staying at 0 is due to the kill at 0.5.
    Seconds(1);
    EXPECT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_THAT(log, ElementsAre("kill"));
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
    Sequence restart = Tweens::Sequence()
                           .Append(FloatTo(10, 1))
                           .AppendCallback(Note("end of loop"))
                           .SetLoops(2)
                           .OnStepComplete(Note("step"));
    Seconds(1.5);
    EXPECT_NEAR(value, 5.0f, 1e-3f);  // back to the start, half way again
    Seconds(0.5);
    EXPECT_EQ(value, 10.0f);
    // A callback placed at the very end of a loop still fires in that loop, ahead of
    // OnStepComplete.
    EXPECT_THAT(log, ElementsAre("end of loop", "step", "end of loop", "step"));
    EXPECT_FALSE(restart.IsActive());

    log.clear();
    float yoyo = 0;
    Tweens::Sequence().Append(FloatTo(10, 1, &yoyo)).InsertCallback(0.5f, Note("mid")).SetLoops(2, LoopType::Yoyo);
    Seconds(1.25);
    // 0.25 into the way back: 10 - 2.5 = 7.5.
    EXPECT_NEAR(yoyo, 7.5f, 1e-3f);
    Seconds(0.75);
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_THAT(log, ElementsAre("mid", "mid"));  // forward, then on the way back
}

TEST_F(TweenTest, SequenceMembersArePlayedOnlyByTheirSequence) {
    Tween child = FloatTo(10, 1).SetId(9);
    Sequence seq = Tweens::Sequence().Append(child);
    // These calls on a member's handle are ignored. The value of 5 at half a second shows that
    // neither the pause nor the jump to 0.9 took hold.
    child.Pause();
    child.Kill();
    child.Goto(0.9f);
    child.SetLoops(3);
    // Kill by id passes over members too, so it reports 0 although the child carries id 9.
    EXPECT_EQ(Tweens::Kill(9), 0);
    EXPECT_TRUE(child.IsActive());
    Seconds(0.5);
    EXPECT_NEAR(value, 5.0f, 1e-3f);
    EXPECT_TRUE(child.IsPlaying());
    seq.Pause();
    // A member has no play state of its own to show: it reports that of its sequence.
    EXPECT_FALSE(child.IsPlaying());
    seq.Play();

    // Refused: a member of another sequence, a started tween, the sequence itself, and
    // anything once the sequence has started.
    Tween started = FloatTo(1, 1, &value);
    Frames(1);
    Sequence other = Tweens::Sequence().Append(child).Append(started).Append(other);
    other.Append(other);
    // A refused part adds no time, so the length stays at 0.
    EXPECT_EQ(other.Duration(), 0.0f);
    seq.Append(FloatTo(1, 1));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
}

TEST_F(TweenTest, SequenceFoldsDelaysAndClampsInfiniteLoops) {
    float late = 0, forever = 0;
    // The delay becomes part of the member's slot, 0.5 + 1 = 1.5, and the endless tween is cut to
    // one loop of 0.5, which makes 2 in all.
    Sequence seq = Tweens::Sequence()
                       .Append(FloatTo(1, 1, &late).SetDelay(0.5f))
                       .Append(FloatTo(1, 0.5f, &forever).SetLoops(-1, LoopType::Yoyo));
    EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
    Seconds(0.45);
    EXPECT_EQ(late, 0.0f);
    Seconds(1.05);
    EXPECT_EQ(late, 1.0f);
    Seconds(0.5);
    // A single yoyo loop runs forward only, so it ends at 1.
    EXPECT_EQ(forever, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, NestedSequencesRewindWithTheirParent) {
    float x = 0, y = 0;
    // Both parts write x, and the second starts from the 1 the first leaves behind.
    Sequence inner = Tweens::Sequence().Append(FloatTo(1, 0.5f, &x)).Append(FloatTo(2, 0.5f, &x));
    Sequence outer = Tweens::Sequence().Append(FloatTo(1, 0.5f, &y)).Append(inner).SetLoops(2);
    // One pass is 0.5 + 1 = 1.5 seconds, and Duration counts both loops.
    EXPECT_FLOAT_EQ(outer.Duration(), 3.0f);
    Seconds(0.75);
    EXPECT_EQ(y, 1.0f);
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    Seconds(0.5);
    // Time 1.25, half way through the second inner part: from 1 towards 2.
    EXPECT_NEAR(x, 1.5f, 1e-3f);
    Seconds(0.5);  // 0.25 into the second loop: both rewound
    EXPECT_NEAR(y, 0.5f, 1e-3f);
    EXPECT_EQ(x, 0.0f);
    Seconds(1.25);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceGotoCompleteAndRestart) {
    float a = 0, b = 0;
    // Auto-kill is off, so the sequence is still there to restart after it completes.
    Sequence seq = Tweens::Sequence()
                       .Append(FloatTo(10, 1, &a))
                       .Append(FloatTo(10, 1, &b))
                       .SetAutoKill(false)
                       .OnComplete(Note("complete"));
    // Goto applies the state at 1.5 at once and leaves the sequence paused: a is done, b is half
    // way.
    seq.Goto(1.5f);
    EXPECT_EQ(a, 10.0f);
    EXPECT_NEAR(b, 5.0f, 1e-4f);
    EXPECT_FALSE(seq.IsPlaying());
    seq.Goto(0.5f);
    EXPECT_NEAR(a, 5.0f, 1e-4f);
    EXPECT_EQ(b, 0.0f);  // back to the value it started from
    seq.Complete();
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_THAT(log, ElementsAre("complete"));
    // Both members are back at their start values before a frame runs, and the sequence plays
    // again, so OnComplete fires a second time.
    seq.Restart();
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Seconds(2);
    EXPECT_EQ(b, 10.0f);
    EXPECT_THAT(log, ElementsAre("complete", "complete"));
}

}  // namespace
}  // namespace hex::testing
