// Routines against game time, real time, time scale and the fixed step; ownership and
// stopping; delayed calls.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAre;

// Routines are member functions, as they must be: captures of a lambda coroutine die with
// the closure.
class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    int ticks = 0;
    bool flag = false;

    // The mark is taken by value so that it lives in the coroutine frame; a reference could dangle
    // once the caller's statement ends, while the wait is still going on.
    Routine WaitThenMark(float seconds, std::string mark) {
        co_await Wait(seconds);
        log.push_back(mark + "@" + std::to_string(Time::frameCount()));
    }
    Routine WaitRealtimeThenMark(float seconds) {
        co_await WaitRealtime(seconds);
        log.push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine CountFrames(int n) {
        // The tick comes before the wait, so StartRoutine already counts 1. With n = 3 the next
        // two frames bring it to 3, and a third frame is needed to leave the loop and log.
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame();
        }
        log.push_back("counted");
    }
    Routine Forever() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    Routine FixedSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFixedStep();
            // to_string turns the bool into an int, so a resume inside the fixed step logs "fixed
            // 1" and one outside would log "fixed 0".
            log.push_back("fixed " + std::to_string(Time::inFixedTimeStep()));
        }
    }
    Routine UntilFlag() {
        // The lambda is an ordinary function, not a coroutine, and reads flag through this on each
        // check, so the Runner must outlive the wait.
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Routine Child(std::string name) {
        log.push_back(name + " begins");
        co_await NextFrame();
        log.push_back(name + " ends");
    }
    Routine Parent() {
        log.push_back("parent begins");
        co_await Child("child");
        co_await Child("second");
        log.push_back("parent ends");
    }
    Routine Throwing() {
        // The wait moves the throw out of StartRoutine and into a later frame, where the scheduler
        // is the one resuming the routine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
    Routine CatchesChild() {
        try {
            co_await Throwing();
        } catch (const std::exception& e) {
            log.push_back(std::string("caught ") + e.what());
        }
    }
    Routine StopsItself() {
        // This wait is needed: StartRoutine runs the body up to its first wait before it returns,
        // so self is not assigned until the routine has paused here.
        co_await NextFrame();
        log.push_back("before");
        StopRoutine(self);
        log.push_back("still runs to its next wait");
        co_await NextFrame();
        log.push_back("never");
    }
    Routine AwaitsOther(RoutineHandle other) {
        co_await other;
        log.push_back("other done@" + std::to_string(Time::frameCount()));
    }
    Routine DeactivatesOwnObject() {
        co_await NextFrame();
        gameObject().SetActive(false);
        log.push_back("after deactivate");
        co_await NextFrame();
        log.push_back("never");
    }
    // Set by the test from the result of StartRoutine, for StopsItself to use.
    RoutineHandle self;
};

class RoutineTest : public EngineTest {
protected:
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesAfterUpdate) {
    runner.StartRoutine(runner.CountFrames(3));
    EXPECT_EQ(runner.ticks, 1);
    Frames(1);
    EXPECT_EQ(runner.ticks, 2);
    Frames(2);
    // Two more frames, but only the loop's exit is left after the first, so ticks stays at 3.
    EXPECT_EQ(runner.ticks, 3);
    EXPECT_THAT(runner.log, ElementsAre("counted"));
}

TEST_F(RoutineTest, GameTimeWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    runner.StartRoutine(runner.WaitThenMark(0.1f, "game"));
    runner.StartRoutine(runner.WaitRealtimeThenMark(0.1f));
    // The scale changes after both waits have begun, so a wait must follow the clock as it runs.
    // At half speed 0.1 s of game time takes 12 frames of 1/60 s, against 6 frames in real time.
    Time::SetTimeScale(0.5f);
    Frames(6);
    // Six frames of 1/60 s add up to a hair under 0.1 s; the wait still ends there.
    EXPECT_THAT(runner.log, ElementsAre("real@6"));
    Frames(6);
    EXPECT_THAT(runner.log, ElementsAre("real@6", "game@12"));
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaits) {
    runner.StartRoutine(runner.WaitThenMark(0.05f, "game"));
    Time::SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(runner.log.empty());
    Time::SetTimeScale(1.0f);
    // Three frames of 1/60 s make up the whole 0.05 s, so the 30 frozen frames added nothing to
    // the wait.
    Frames(3);
    EXPECT_EQ(runner.log.size(), 1u);
}

TEST_F(RoutineTest, ZeroWaitLastsUntilTheNextFrame) {
    runner.StartRoutine(runner.WaitThenMark(0.0f, "zero"));
    // Even a wait of zero suspends the routine, so StartRoutine returns before the mark is logged.
    EXPECT_TRUE(runner.log.empty());
    Frames(1);
    EXPECT_THAT(runner.log, ElementsAre("zero@1"));
}

TEST_F(RoutineTest, FixedStepWaitsResumeInsideTheFixedStep) {
    runner.StartRoutine(runner.FixedSteps(2));
    Frames(1);  // 1/60 s: no fixed step yet
    EXPECT_TRUE(runner.log.empty());
    // The total is now three frames. The steps fall due at 0.02 s and 0.04 s, and each one resumes
    // the routine once.
    Frames(2);  // 0.05 s: two steps of 0.02 s
    EXPECT_THAT(runner.log, ElementsAre("fixed 1", "fixed 1"));
}

TEST_F(RoutineTest, WaitUntilChecksEachFrameAndPassesAtOnceWhenAlreadyTrue) {
    runner.StartRoutine(runner.UntilFlag());
    Frames(3);
    EXPECT_TRUE(runner.log.empty());
    runner.flag = true;
    Frames(1);
    EXPECT_THAT(runner.log, ElementsAre("flag@4"));
    runner.log.clear();
    runner.StartRoutine(runner.UntilFlag());
    // No frame runs after the second start. The condition already holds, so the routine passes
    // straight through within StartRoutine, and the frame count is still 4.
    EXPECT_THAT(runner.log, ElementsAre("flag@4"));
}

TEST_F(RoutineTest, AwaitedRoutinesRunInlineAndPropagateExceptions) {
    runner.StartRoutine(runner.Parent());
    // The first child ends and the second begins in the same frame, because awaiting a routine
    // adds no frame of its own. Two frames finish the parent; the third shows that nothing more is
    // logged.
    Frames(3);
    EXPECT_THAT(runner.log,
                ElementsAre("parent begins", "child begins", "child ends", "second begins", "second ends", "parent ends"));
    runner.log.clear();
    runner.StartRoutine(runner.CatchesChild());
    Frames(2);
    EXPECT_THAT(runner.log, ElementsAre("caught boom"));
}

TEST_F(RoutineTest, UncaughtExceptionEndsOnlyThatRoutine) {
    const RoutineHandle bad = runner.StartRoutine(runner.Throwing());
    const RoutineHandle good = runner.StartRoutine(runner.Forever());
    // The throw happens in the first of these frames, and the second shows that the scheduler goes
    // on running the other routine.
    Frames(2);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
}

TEST_F(RoutineTest, StopFromInsideTakesEffectAtTheNextWait) {
    runner.self = runner.StartRoutine(runner.StopsItself());
    Frames(1);
    EXPECT_FALSE(runner.self.IsRunning());
    Frames(2);
    EXPECT_THAT(runner.log, ElementsAre("before", "still runs to its next wait"));
}

TEST_F(RoutineTest, AwaitingAHandleWaitsUntilThatRoutineEnds) {
    const RoutineHandle counting = runner.StartRoutine(runner.CountFrames(3));
    runner.StartRoutine(runner.AwaitsOther(counting));
    Frames(4);
    // Counting ends in frame 3 and the routine awaiting it resumes in that same frame, not one
    // later.
    EXPECT_THAT(runner.log, ElementsAre("counted", "other done@3"));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    const RoutineHandle h = runner.StartRoutine(runner.Forever());
    runner.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(h.IsRunning());
    // One tick from the start plus two frames gives 3, so the disabled behaviour missed none.
    EXPECT_EQ(runner.ticks, 3);
    runner.gameObject().SetActive(false);
    // Checked before another frame runs: deactivation ends the routine at once, where a routine
    // stopping itself first runs on to its next wait.
    EXPECT_FALSE(h.IsRunning());
    Frames(2);
    EXPECT_EQ(runner.ticks, 3);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsObjectStopsAtItsNextWait) {
    runner.StartRoutine(runner.DeactivatesOwnObject());
    Frames(3);
    EXPECT_THAT(runner.log, ElementsAre("after deactivate"));
}

TEST_F(RoutineTest, StartOnInactiveObjectFailsAndDestroyStopsEverything) {
    auto& other = GameObject::Create("other").AddComponent<Runner>();
    other.gameObject().SetActive(false);
    // Starting on an inactive object does not throw; it gives back a handle that is not running.
    EXPECT_FALSE(other.StartRoutine(other.Forever()).IsRunning());
    const RoutineHandle h = runner.StartRoutine(runner.Forever());
    Destroy(runner.gameObject());
    EXPECT_FALSE(h.IsRunning());
    Frames(1);
    // Counted after a frame, which gives the scheduler a chance to drop the stopped routine.
    EXPECT_EQ(runtime.scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopAllRoutinesStopsOnlyThatBehaviours) {
    auto& other = GameObject::Create("other").AddComponent<Runner>();
    runner.StartRoutine(runner.Forever());
    runner.StartRoutine(runner.Forever());
    const RoutineHandle kept = other.StartRoutine(other.Forever());
    runner.StopAllRoutines();
    EXPECT_TRUE(kept.IsRunning());
    EXPECT_EQ(runtime.scheduler().RunningCount(), 1u);
}

TEST_F(RoutineTest, InvokeRunsAfterItsDelayAndCancelsByKey) {
    std::vector<std::string> calls;
    runner.Invoke("a", 0.1f, [&] { calls.push_back("a@" + std::to_string(Time::frameCount())); });
    runner.Invoke("b", 0.1f, [&] { calls.push_back("b"); });
    // The ticks fall due at 0, 0.05 and 0.1 s, so six frames hold three of them. The last one
    // shares frame 6 with "a", which was requested earlier and is logged first.
    runner.InvokeRepeating("tick", 0.0f, 0.05f, [&] { calls.push_back("tick"); });
    EXPECT_TRUE(runner.IsInvoking("b"));
    runner.CancelInvoke("b");
    EXPECT_FALSE(runner.IsInvoking("b"));
    Frames(6);
    runner.CancelInvoke("tick");
    // Ten frames would hold several more ticks, so the unchanged log shows that the repeat has
    // really ended.
    Frames(10);
    EXPECT_THAT(calls, ElementsAre("tick", "tick", "a@6", "tick"));
}

TEST_F(RoutineTest, InvokeSurvivesDisablingButNotDestruction) {
    int calls = 0;
    runner.Invoke("x", 0.05f, [&] { ++calls; });
    runner.SetEnabled(false);
    Frames(5);
    EXPECT_EQ(calls, 1);
    runner.Invoke("y", 0.05f, [&] { ++calls; });
    // Destroys only the component, not its game object, and that is enough to drop the pending
    // call. Five frames are more than the three that 0.05 s needs, so "y" would have fired by now.
    Destroy(runner);
    Frames(5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hex::testing
