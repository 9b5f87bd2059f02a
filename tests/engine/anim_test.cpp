// Animators: parameters, transitions (triggers, conditions, exit time, any state), clips that
// pose child transforms, animation events, root motion, and replacing the controller.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/core/math.h"
#include "engine/core/trace.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Writes down every animation event delivered to its object.
class EventRecorder final : public Behaviour, public AnimationEventReceiver {
public:
    // The entry is stored before onEvent runs, so the event that makes a hook switch state or
    // destroy the object is itself in the list.
    void OnAnimationEvent(const AnimationEvent& e) override {
        calls.push_back(e.functionName + ":" + std::to_string(e.intParameter));
        if (onEvent) onEvent(e);
    }
    // Matches the name plus its colon at position 0, so counting "End" would not pick up
    // "Ending:0". The integer after the colon plays no part.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(name + ":", 0) == 0 ? 1 : 0;
        return n;
    }
    // One "name:int" entry per delivered event, in delivery order, for example "Mid:7".
    std::vector<std::string> calls;
    // Optional hook that lets a test act on the animator from inside the event call.
    std::function<void(const AnimationEvent&)> onEvent;
};

// The length is in seconds. The clip comes back non-const so that a test can still add events and
// curves before giving it to a state.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>(name, length);
    clip->SetLoop(loop);
    return clip;
}

// Idle (looping) <-> Run on the bool "Run"; any state -> Dance when "DanceType" equals 2;
// Idle -> Kick on the trigger "Kick", Kick -> Idle at its end; Idle -> Fast when "Speed" > 0.5.
std::shared_ptr<AnimatorController> StickmanController() {
    // Each call builds a separate controller. States are added before transitions because a
    // transition names its source and destination by the number AddState returned.
    auto c = std::make_shared<AnimatorController>("Stickman");
    c->AddParameter("Run", AnimatorParameterType::Bool);
    c->AddParameter("Kick", AnimatorParameterType::Trigger);
    c->AddParameter("DanceType", AnimatorParameterType::Int);
    c->AddParameter("Speed", AnimatorParameterType::Float);
    auto kick = Clip("Kick", 0.5f, false);
    kick->AddEvent({.time = 0, .functionName = "KickStart"});
    // Idle has to be added first: the first state is the one an animator starts in, and the tests
    // below rely on starting there.
    const int idle = c->AddState("Idle", Clip("Idle", 1, true));
    const int run = c->AddState("Run", Clip("Run", 0.8f, true));
    const int kickState = c->AddState("Kick", kick);
    const int dance = c->AddState("Dance", Clip("Dance", 2, true));
    // A state may have no clip. Leaving Fast then depends on the condition alone, since there is
    // no clip end to wait for.
    const int fast = c->AddState("Fast", nullptr);
    c->AddTransition(idle, {run, {AnimatorCondition::If("Run")}});
    c->AddTransition(run, {idle, {AnimatorCondition::IfNot("Run")}});
    c->AddTransition(idle, {kickState, {AnimatorCondition::If("Kick")}});
    // Exit time is a fraction of the clip, so 1.0 on the 0.5 s kick means half a second after
    // entry. With no condition listed, reaching that point is enough.
    c->AddTransition(kickState, {.destination = idle, .hasExitTime = true, .exitTime = 1.0f});
    c->AddTransition(idle, {fast, {AnimatorCondition::Greater("Speed", 0.5f)}});
    c->AddTransition(fast, {idle, {AnimatorCondition::Less("Speed", 0.5f)}});
    // This condition and the one that leaves Dance are exact opposites, so the animator cannot
    // bounce between Idle and Dance while DanceType stays the same.
    c->AddAnyStateTransition({dance, {AnimatorCondition::Equals("DanceType", 2)}});
    c->AddTransition(dance, {idle, {AnimatorCondition::NotEqual("DanceType", 2)}});
    return c;
}

class AnimatorTest : public EngineTest {
protected:
    // The system has to be registered for Frames and Seconds to drive the animators. Tests that
    // need exact step sizes call Step on the animator themselves.
    AnimatorTest() { runtime.AddService<AnimatorSystem>(runtime); }

    // Puts a recorder on the same object as the animator so that it receives that animator's
    // events. Each call overwrites the recorder member, so a test with two animators must save the
    // first pointer before the second call.
    Animator& Make(std::shared_ptr<const AnimatorController> controller, const char* name = "Stickman") {
        auto& go = GameObject::Create(name);
        recorder = &go.AddComponent<EventRecorder>();
        return go.AddComponent<Animator>(std::move(controller));
    }
    // Copies the name into a string so that it compares by content. An animator without a
    // controller gives an empty name.
    static std::string StateOf(const Animator& a) { return std::string(a.GetCurrentAnimatorStateInfo().name); }

    // Belongs to the most recent object from Make and is not owned here. It is null until Make has
    // run.
    EventRecorder* recorder = nullptr;
};

TEST_F(AnimatorTest, ParametersKeepTheirValuesByType) {
    Animator& a = Make(StickmanController());
    EXPECT_FALSE(a.GetBool("Run"));
    a.SetBool("Run", true);
    a.SetInteger("DanceType", 3);
    a.SetFloat("Speed", 0.25f);
    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_EQ(a.GetInteger("DanceType"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(a.GetInteger(Animator::StringToHash("DanceType")), 3) << "ids and names reach the same value";
    // No frame runs between setting and reading, so no transition has had a chance to consume the
    // trigger.
    a.SetTrigger("Kick");
    EXPECT_TRUE(a.GetBool("Kick")) << "a set trigger reads as true";
    a.ResetTrigger("Kick");
    EXPECT_FALSE(a.GetBool("Kick"));
    EXPECT_TRUE(a.HasParameter("Speed"));
    EXPECT_FALSE(a.HasParameter("Swim"));
}

// Captures the log lines the trace mirrors.
class LogCapture {
public:
    // The process id in the file name keeps test processes that run at the same time from writing
    // to one log. The trace is global, so one capture should be alive at a time.
    LogCapture() : m_path(std::filesystem::path(::testing::TempDir()) /
                          ("anim_log_" + std::to_string(::getpid()) + ".jsonl")) {
        EXPECT_TRUE(Trace::Open(m_path.string()));
    }
    // Closes the trace before removing its file. When Warnings was called the trace is already
    // closed, and this is a second Close.
    ~LogCapture() {
        Trace::Close();
        std::filesystem::remove(m_path);
    }
    std::vector<std::string> Warnings() {
        // Closing first gets the written lines into the file before it is read. It also ends the
        // capture: whatever is logged afterwards is not collected, so call this after the last
        // step of interest.
        Trace::Close();
        std::vector<std::string> out;
        std::ifstream in(m_path);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            // The event kind is tested first, so "level" and "message" are looked up on log
            // records alone. Indexing a const json object needs the key to exist, and other trace
            // events may lack those two.
            if (j["event"] == "log" && j["level"] == "warning") out.push_back(j["message"].get<std::string>());
        }
        return out;
    }

private:
    std::filesystem::path m_path;
};

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOnceAndChangeNothing) {
    Animator& a = Make(StickmanController());
    // Opened after Make, so anything logged while the object was built stays out of the count.
    LogCapture log;
    for (int i = 0; i < 3; ++i) a.SetBool("Swim", true);
    a.SetTrigger("Run");  // a bool, not a trigger
    a.SetInteger("Speed", 4);  // a float
    // These reads come before Warnings closes the log, so the total of three also shows that
    // reading an unknown name here adds no fourth warning.
    EXPECT_FALSE(a.GetBool("Swim"));
    EXPECT_FALSE(a.GetBool("Run"));
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.0f);
    const auto warnings = log.Warnings();
    // Three warnings from five calls: one for the three "Swim" calls, one for "Run" used as a
    // trigger and one for "Speed" used as an integer.
    ASSERT_EQ(warnings.size(), 3u) << "one per name and kind of mistake";
    EXPECT_NE(warnings[0].find("'Swim'"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Stickman"), std::string::npos) << "names the object";

    // The capture has already ended, so the warnings from this animator do not disturb the count
    // above.
    Animator& bare = GameObject::Create("Bare").AddComponent<Animator>();
    bare.SetBool("Run", true);  // no controller: a warning, no crash
    bare.Play("Idle");
    bare.Step(0.1f);
    EXPECT_EQ(StateOf(bare), "");
}

TEST_F(AnimatorTest, TriggerTransitionFiresOnceAndIsConsumed) {
    Animator& a = Make(StickmanController());
    Frames(1);
    EXPECT_EQ(StateOf(a), "Idle") << "the first state added is the default";
    a.SetTrigger("Kick");
    Frames(1);
    EXPECT_EQ(StateOf(a), "Kick");
    EXPECT_FALSE(a.GetBool("Kick")) << "taking the transition consumed the trigger";
    Frames(1);
    EXPECT_EQ(recorder->Count("KickStart"), 1) << "the event at time 0 comes on the state's first step";
    // The kick lasts 0.5 s and leaves at its end, so 0.6 s is enough to be back in Idle. The
    // longer wait after it would reveal a second kick if the trigger were still set.
    Seconds(0.6);
    EXPECT_EQ(StateOf(a), "Idle") << "back at the end of the kick";
    Seconds(2);
    EXPECT_EQ(StateOf(a), "Idle");
    EXPECT_EQ(recorder->Count("KickStart"), 1) << "one trigger, one kick";

    // A trigger set where no transition tests it waits until one does.
    a.SetBool("Run", true);
    Frames(1);
    ASSERT_EQ(StateOf(a), "Run");
    a.SetTrigger("Kick");
    // Run has no transition that tests "Kick", so the trigger stays pending however many frames
    // pass.
    Frames(5);
    EXPECT_EQ(StateOf(a), "Run");
    EXPECT_TRUE(a.GetBool("Kick"));
    // One step takes one transition. The first frame goes from Run to Idle, and the waiting
    // trigger moves Idle to Kick on the next frame, not in the same one.
    a.SetBool("Run", false);
    Frames(1);
    EXPECT_EQ(StateOf(a), "Idle");
    Frames(1);
    EXPECT_EQ(StateOf(a), "Kick");
}

TEST_F(AnimatorTest, BoolIntAndFloatConditions) {
    // set should move the animator from Idle to state within one frame, and unset should bring it
    // back within one frame.
    const struct {
        const char* name;
        std::function<void(Animator&)> set;
        std::function<void(Animator&)> unset;
        const char* state;
    } cases[] = {
        {"bool", [](Animator& a) { a.SetBool("Run", true); }, [](Animator& a) { a.SetBool("Run", false); }, "Run"},
        {"int equals", [](Animator& a) { a.SetInteger("DanceType", 2); }, [](Animator& a) { a.SetInteger("DanceType", 1); },
         "Dance"},
        {"float greater", [](Animator& a) { a.SetFloat("Speed", 0.75f); }, [](Animator& a) { a.SetFloat("Speed", 0.1f); },
         "Fast"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new animator for each case, so parameters set by one case cannot influence the next.
        Animator& a = Make(StickmanController());
        Frames(3);
        EXPECT_EQ(StateOf(a), "Idle");
        c.set(a);
        Frames(1);
        EXPECT_EQ(StateOf(a), c.state);
        Frames(3);
        EXPECT_EQ(StateOf(a), c.state) << "stays while the condition holds";
        c.unset(a);
        Frames(1);
        EXPECT_EQ(StateOf(a), "Idle");
    }
    // Near misses do not transition.
    Animator& a = Make(StickmanController());
    // Both values sit right at the edge: 1 is next to the required 2, and 0.5 equals the
    // threshold. A comparison with "greater or equal" would send this animator to Fast.
    a.SetInteger("DanceType", 1);
    a.SetFloat("Speed", 0.5f);  // not greater
    Frames(3);
    EXPECT_EQ(StateOf(a), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotReenterItsOwnState) {
    Animator& a = Make(StickmanController());
    a.SetInteger("DanceType", 2);
    Frames(1);
    ASSERT_EQ(StateOf(a), "Dance");
    // DanceType is still 2, so the any-state condition holds on every step. Half a second of the 2
    // s clip gives a normalized time near 0.25; restarting each step would keep it near 0.
    Seconds(0.5);
    EXPECT_GT(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.2f) << "not restarted every step";
}

TEST_F(AnimatorTest, ExitTimeWaitsForItsNormalizedTime) {
    auto c = std::make_shared<AnimatorController>("Exit");
    c->AddParameter("Go", AnimatorParameterType::Bool);
    // All clips here last 1 s, so step sizes in seconds and normalized times are the same numbers.
    const int once = c->AddState("Once", Clip("Once", 1, false));
    const int loop = c->AddState("Loop", Clip("Loop", 1, true));
    const int done = c->AddState("Done", nullptr);
    c->AddTransition(once, {.destination = loop, .hasExitTime = true, .exitTime = 0.5f});
    // The exit time and the condition must both be met in the same step. Below, one step crosses
    // 0.25 without "Go", the next has "Go" but no crossing, and the third has both.
    c->AddTransition(loop, {.destination = done, .conditions = {AnimatorCondition::If("Go")}, .hasExitTime = true,
                            .exitTime = 0.25f});
    Animator& a = Make(c);
    // Direct steps give exact times: 0.45 stops short of the exit at 0.5, and the following 0.1
    // reaches 0.55 and crosses it.
    a.Step(0.45f);
    EXPECT_EQ(StateOf(a), "Once");
    a.Step(0.1f);
    EXPECT_EQ(StateOf(a), "Loop");

    // In a loop the exit time comes once per cycle: a condition met after it waits for the next.
    a.Step(0.3f);  // past 0.25 without "Go"
    a.SetBool("Go", true);
    a.Step(0.5f);  // 0.8: no crossing of n + 0.25
    EXPECT_EQ(StateOf(a), "Loop");
    a.Step(0.5f);  // 1.3: crosses 1.25
    EXPECT_EQ(StateOf(a), "Done");
}

TEST_F(AnimatorTest, ClipPosesChildTransformsByPath) {
    auto clip = Clip("Wave", 1, true);
    // Linear takes start time, start value, end time and end value, so this runs from 0 to 2 over
    // one second. The path lists child names from the animated object downwards, separated by
    // slashes.
    clip->SetCurve("Body/Hand", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 2));
    clip->SetCurve("Body", AnimatedProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Body", AnimatedProperty::LocalScaleY, AnimationCurve::Constant(0, 1, 2));
    auto c = std::make_shared<AnimatorController>("Wave");
    c->AddState("Wave", clip);

    auto& root = GameObject::Create("Root");
    // The object names must match the parts of the curve paths, because that is how the clip finds
    // the transforms.
    auto& body = GameObject::Create("Body", &root.transform());
    auto& hand = GameObject::Create("Hand", &body.transform());
    // Y and z get values no curve provides, so overwriting the whole position instead of x alone
    // would show.
    hand.transform().SetLocalPosition({0, 3, 4});
    auto& a = root.AddComponent<Animator>(c);

    Seconds(0.5);
    // Expected values are computed from the animator's own time, since Seconds advances in whole
    // frames and may not land exactly on 0.5. At t = 0.5 the hand is at x = 1 and the body is
    // turned 45 degrees.
    const float t = static_cast<float>(a.GetCurrentAnimatorStateInfo().normalizedTime);
    EXPECT_NEAR(hand.transform().localPosition().x, 2 * t, 1e-4f);
    EXPECT_EQ(hand.transform().localPosition().y, 3) << "components without a curve keep their pose";
    EXPECT_EQ(hand.transform().localPosition().z, 4);
    EXPECT_TRUE(Quat::Approximately(body.transform().localRotation(), Quat::Euler(0, 0, 90 * t)));
    EXPECT_EQ(body.transform().localScale(), glm::vec3(1, 2, 1));

    // From about 0.5 this reaches about 1.25. The curves are sampled at the fraction 0.25, which
    // puts the hand near x = 0.5.
    a.Step(0.75f);  // wraps into the next cycle
    const float wrapped = a.GetCurrentAnimatorStateInfo().normalizedTime - 1.0f;
    EXPECT_GT(a.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f) << "normalized time counts cycles";
    EXPECT_NEAR(hand.transform().localPosition().x, 2 * wrapped, 1e-3f);

    // Direct sampling poses a hierarchy without an animator.
    clip->SampleAnimation(root, 0.25f);
    EXPECT_NEAR(hand.transform().localPosition().x, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingAcrossLoops) {
    auto clip = Clip("Stroke", 1, true);
    // The events are added out of time order on purpose of the check below: delivery has to follow
    // their times, not the order of the AddEvent calls.
    clip->AddEvent({.time = 0.5f, .functionName = "Mid", .intParameter = 7});
    clip->AddEvent({.time = 0.0f, .functionName = "Start"});
    clip->AddEvent({.time = 1.0f, .functionName = "End"});
    auto c = std::make_shared<AnimatorController>("Stroke");
    c->AddState("Stroke", clip);

    Animator& framed = Make(c, "Framed");
    // Saved now because the next Make points recorder at the second object.
    EventRecorder* framedEvents = recorder;
    Animator& jumped = Make(c, "Jumped");
    (void)framed;
    // Frame by frame for a little over 3 cycles...
    Seconds(3.2);
    // In 3.2 s the middle is crossed at 0.5, 1.5 and 2.5, the end at 1, 2 and 3, and a cycle
    // starts at 0, 1, 2 and 3.
    EXPECT_EQ(framedEvents->Count("Mid"), 3);
    EXPECT_EQ(framedEvents->Count("End"), 3);
    EXPECT_EQ(framedEvents->Count("Start"), 4) << "the start of the first cycle and of each later one";
    EXPECT_EQ(framedEvents->calls.front(), "Start:0");
    EXPECT_EQ(framedEvents->calls[1], "Mid:7") << "the parameter travels with the event";

    // ...and in one big step the same events arrive, in time order.
    jumped.SetEnabled(false);
    // The system stepped this animator during the 3.2 s as well. Switching it off and on rewinds
    // it to time 0, and clearing the list next removes what it had recorded.
    jumped.SetEnabled(true);
    recorder->calls.clear();
    jumped.Step(2.75f);
    // The step covers two full cycles and the middle of a third. Where a cycle ends and the next
    // begins at the same instant, "End" comes before "Start".
    const std::vector<std::string> expected = {"Start:0", "Mid:7", "End:0", "Start:0", "Mid:7", "End:0", "Start:0", "Mid:7"};
    EXPECT_EQ(recorder->calls, expected);
}

TEST_F(AnimatorTest, NonLoopingClipEndsWithOneEvent) {
    auto clip = Clip("Stroke", 1.5f, false);
    clip->AddEvent({.time = 1.5f, .functionName = "FinishedDrawing"});
    auto c = std::make_shared<AnimatorController>("Hand");
    c->AddState("Stroke", clip);
    Make(c);
    // Five seconds run well past the 1.5 s clip, so an event that repeated while the animator
    // rests on the last frame would be counted again.
    Seconds(5);
    EXPECT_EQ(recorder->Count("FinishedDrawing"), 1);
}

TEST_F(AnimatorTest, AnEventHandlerThatChangesTheAnimatorCutsTheStepShort) {
    auto clip = Clip("Stroke", 1, true);
    clip->AddEvent({.time = 0.2f, .functionName = "First"});
    clip->AddEvent({.time = 0.4f, .functionName = "Second"});
    auto c = std::make_shared<AnimatorController>("Hand");
    c->AddState("Stroke", clip);
    c->AddState("Other", nullptr);
    Animator& a = Make(c);
    // A step of 0.5 crosses both events. Switching state during "First" must drop "Second", which
    // belongs to the state that was left.
    recorder->onEvent = [&a](const AnimationEvent& e) {
        if (e.functionName == "First") a.Play("Other");
    };
    a.Step(0.5f);
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"First:0"});
    EXPECT_EQ(StateOf(a), "Other");

    // Destroying the object from a handler during the system's pass is safe too.
    auto& b = Make(c, "Doomed");
    int doomedEvents = 0;
    // By now recorder is the one on the new object, so this hook does not touch the first
    // animator's.
    recorder->onEvent = [&b, &doomedEvents](const AnimationEvent&) {
        ++doomedEvents;
        Destroy(b.gameObject());
    };
    // Thirty frames are half a second, past both 0.2 and 0.4. The count stays at one because the
    // object is gone before "Second" is due.
    Frames(30);
    EXPECT_EQ(doomedEvents, 1);
}

TEST_F(AnimatorTest, ReplacedControllerTakesEffectAtOnce) {
    Animator& a = Make(StickmanController());
    a.SetBool("Run", true);
    Frames(1);
    ASSERT_EQ(StateOf(a), "Run");

    auto swim = std::make_shared<AnimatorController>("Swimmer");
    swim->AddParameter("Swim", AnimatorParameterType::Bool);
    swim->AddState("Float", Clip("Float", 1, true));
    const int stroke = swim->AddState("Stroke", Clip("Stroke", 1, true));
    // The 0 is the number of "Float", the first state added.
    swim->AddTransition(0, {stroke, {AnimatorCondition::If("Swim")}});
    a.SetRuntimeAnimatorController(swim);
    EXPECT_EQ(a.runtimeAnimatorController(), swim);
    // Checked without running a frame: the swap itself has to enter the new default state at time
    // 0 and drop the old parameters.
    EXPECT_EQ(StateOf(a), "Float");
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_FALSE(a.HasParameter("Run"));
    a.SetBool("Swim", true);
    Frames(1);
    EXPECT_EQ(StateOf(a), "Stroke");

    // Giving another animator the same controller (one controller for all skins).
    Animator& other = Make(StickmanController(), "Other");
    // The controller is shared and const, while current state and parameter values live in each
    // animator. That is why one can be in Float while the other stays in Stroke.
    other.SetRuntimeAnimatorController(a.runtimeAnimatorController());
    Frames(1);
    EXPECT_EQ(StateOf(other), "Float") << "its own state and parameters";
    EXPECT_EQ(StateOf(a), "Stroke");
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAtTheGivenTime) {
    Animator& a = Make(StickmanController());
    // The second argument is normalized, so 0.5 starts the 2 s clip one second in. No frame runs
    // before the check.
    a.Play("Dance", 0.5f);
    const AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Dance"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(a.HasState("Kick"));
    // An unknown state name leaves the current state as it was.
    a.Play("Nowhere");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Dance"));
}

TEST_F(AnimatorTest, SpeedAndTimeScaleSetThePace) {
    Animator& a = Make(StickmanController());
    a.SetSpeed(2);
    // 0.25 s at speed 2 is half of the 1 s Idle clip.
    Seconds(0.25);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    Animator& b = Make(StickmanController(), "Unscaled");
    b.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // From here game time stands still, so the first animator must hold its 0.5. The second one
    // follows unscaled time and gets through half of its 1 s clip in the 30 frames.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(b.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f) << "game time stood still";
}

TEST_F(AnimatorTest, DisablingResetsUnlessKeepingState) {
    Animator& a = Make(StickmanController());
    a.SetBool("Run", true);
    Frames(1);
    // Deactivating the whole object and, further down, disabling just the component are both
    // covered. By default the animator returns to its default state and parameter values.
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    EXPECT_FALSE(a.GetBool("Run"));
    EXPECT_EQ(StateOf(a), "Idle");

    a.SetKeepAnimatorStateOnDisable(true);
    // Has to be set again because the reset above cleared it.
    a.SetBool("Run", true);
    Frames(1);
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_EQ(StateOf(a), "Run");
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenApplied) {
    auto walk = Clip("Walk", 1, true);
    walk->SetCurve("", AnimatedProperty::LocalPositionZ, AnimationCurve::Linear(0, 0, 1, 1));
    // One cycle moves one unit along z and turns ten degrees.
    walk->SetCurve("", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 10));
    auto c = std::make_shared<AnimatorController>("Walker");
    c->AddState("Walk", walk);

    Animator& inPlace = Make(c, "InPlace");
    // A starting point away from the origin would expose a root curve being written as an absolute
    // position.
    inPlace.transform().SetPosition({5, 0, 0});
    Animator& walker = Make(c, "Walker");
    walker.SetApplyRootMotion(true);
    walker.Step(2.5f);  // two and a half cycles in one step
    inPlace.Step(2.5f);
    EXPECT_EQ(inPlace.transform().position(), glm::vec3(5, 0, 0)) << "root curves are ignored without root motion";
    // The turn accumulates (25 degrees) and each step's move follows the heading before it.
    EXPECT_NEAR(Quat::EulerAngles(walker.transform().rotation()).y, 25.0f, 1e-2f);
    // The single step began with heading 0, so its full 2.5 units go along z even though it ends
    // turned by 25 degrees.
    EXPECT_NEAR(walker.transform().position().z, 2.5f, 1e-3f);

    auto& other = Make(c, "Stepper");
    other.SetApplyRootMotion(true);
    // Over a second of small steps the heading grows towards 10 degrees. The path bends slightly,
    // to roughly z = 0.99 and x = 0.09, which the loose bounds allow for.
    Seconds(1.0);
    EXPECT_GT(other.transform().position().z, 0.9f);
    EXPECT_GT(other.transform().position().x, 0.0f) << "later moves turn with the object";
}

}  // namespace
}  // namespace hex::testing
