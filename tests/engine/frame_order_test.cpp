// The whole frame, as runtime.h and docs/ARCHITECTURE.md ("The frame") give it, recorded in one
// journal with the real engine services at their real priorities (engine/core/phase_order.h):
// fixed steps (FixedUpdate, the physics step with its trigger callbacks, fixed-step routines,
// fixed-loop tweens), the input phase (input, the press physics casts, posted work), Update,
// routines and delayed calls, animators and tweens, LateUpdate, late tweens, render, deferred
// destruction. Any change to the order fails here.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/anim/animator.h"
#include "engine/core/phase_order.h"
#include "engine/core/runtime.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/dispatcher.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"
#include "engine/tween/tweens.h"
#include "support/camera_support.h"
#include "support/spy.h"

namespace hex::testing {
namespace {

using ::testing::ElementsAreArray;

// Two fixed steps per frame.
constexpr float kTwoSteps = 0.04f;

// Everything one object can hear besides the Spy's hooks: triggers, presses, animation
// events, and the routines and delayed calls it runs.
class Probe final : public Behaviour, public AnimationEventReceiver {
public:
    explicit Probe(Journal& journal) : m_journal(journal) {}

    void OnAnimationEvent(const AnimationEvent& e) override { m_journal.Add("animator " + e.functionName); }

protected:
    void Start() override {
        StartRoutine(FixedSteps());
        StartRoutine(Frames());
        StartRoutine(GameTime());
        InvokeRepeating("invoke", kTwoSteps, kTwoSteps, [this] { m_journal.Add("invoke"); });
    }
    void OnTriggerEnter(Collider& other) override { m_journal.Add("trigger enter " + other.name()); }
    void OnTriggerStay(Collider& other) override { m_journal.Add("trigger stay " + other.name()); }
    void OnPointerDownOnCollider() override { m_journal.Add("physics press"); }

private:
    Routine FixedSteps() {
        while (true) {
            co_await NextFixedStep();
            m_journal.Add("routine fixed step");
        }
    }
    Routine Frames() {
        while (true) {
            co_await NextFrame();
            m_journal.Add("routine next frame");
        }
    }
    Routine GameTime() {
        while (true) {
            co_await Wait(kTwoSteps);
            m_journal.Add("routine game time");
        }
    }

    Journal& m_journal;
};

// Draws nothing; writes down that the frame was handed to the backend.
class RecordingBackend final : public RenderBackend {
public:
    explicit RecordingBackend(Journal& journal) : m_journal(journal) {}
    void RenderFrame(RenderWorld&) override { m_journal.Add("render"); }

private:
    Journal& m_journal;
};

class FrameOrderTest : public ::testing::Test {
protected:
    static EngineConfig Config() {
        EngineConfig c;
        c.runtime = RuntimeConfig{.seed = 3, .seeded = true};
        c.headless = true;
        c.dataDir = (std::filesystem::temp_directory_path() / ("hexdrop-frame-" + std::to_string(::getpid()))).string();
        return c;
    }
    FrameOrderTest() {
        Runtime& runtime = engine.runtime();
        runtime.GetService<RenderWorld>().SetBackend(std::make_unique<RecordingBackend>(journal));
        runtime.AddHook(Phase::FrameStart, 0, [this] { journal.Add("frame start"); });
        runtime.AddHook(Phase::FrameEnd, 0, [this] { journal.Add("frame end"); });
        camera = &MakeMainCamera();

        // The probe: a kinematic trigger overlapping a static box, so each step reports the
        // pair; its left half is clear of the box, for presses.
        auto& probe = GameObject::Create("probe");
        probe.AddComponent<Spy>(journal, "probe", 0, true);
        probe.AddComponent<BoxCollider>().SetIsTrigger(true);
        probe.AddComponent<Rigidbody>().SetIsKinematic(true);
        probe.AddComponent<Probe>(journal);
        auto& zone = GameObject::Create("zone");
        zone.transform().SetPosition({0.8f, 0, 0});
        zone.AddComponent<BoxCollider>();

        // An animator whose looping clip fires one event per frame.
        auto clip = std::make_shared<AnimationClip>("Beat", kTwoSteps);
        clip->SetLoop(true);
        clip->AddEvent({.time = kTwoSteps / 2, .functionName = "beat"});
        auto controller = std::make_shared<AnimatorController>("Beat");
        controller->AddState("Beat", clip);
        probe.AddComponent<Animator>(controller);

        Tweens::To(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 100.0f)
            .OnUpdate([this] { journal.Add("tween normal"); });
        Tweens::To(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 100.0f)
            .SetUpdate(UpdateType::Late)
            .OnUpdate([this] { journal.Add("tween late"); });
        Tweens::To(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 100.0f)
            .SetUpdate(UpdateType::Fixed)
            .OnUpdate([this] { journal.Add("tween fixed"); });
    }
    ~FrameOrderTest() override {
        engine.runtime().scenes().UnloadAll();
        std::filesystem::remove_all(Config().dataDir);
    }

    void Frame() { engine.runtime().Tick(kTwoSteps); }

    Journal journal;
    Engine engine{Config()};
    Camera* camera = nullptr;
};

TEST_F(FrameOrderTest, AFrameRunsItsPhasesInTheDocumentedOrder) {
    // The first frame: Starts run at frame start, before the fixed steps; the routines they
    // start and the first tween steps join the frame's passes.
    journal.Clear();  // the probe's Awake and OnEnable
    Frame();
    const std::vector<std::string> first = {
        "frame start",
        "probe.Start",
        // fixed step 1
        "probe.FixedUpdate", "trigger enter zone", "routine fixed step", "tween fixed",
        // fixed step 2
        "probe.FixedUpdate", "trigger stay zone", "routine fixed step", "tween fixed",
        "probe.Update",
        "animator beat",
        "tween normal",
        "probe.LateUpdate",
        "tween late",
        "render",
        "frame end",
    };
    EXPECT_THAT(journal.lines, ElementsAreArray(first));

    // A steady frame with everything at once: a press, work posted from outside the frame
    // (which makes a behaviour that starts before Update), a behaviour destroyed in Update.
    journal.Clear();
    const glm::vec3 screen = camera->WorldToScreenPoint({-0.4f, 0.5f, 0});
    Input::InjectPointerDown({screen.x, screen.y});
    MainThreadDispatcher::Enqueue([this] {
        journal.Add("dispatcher");
        GameObject::Create("newcomer").AddComponent<Spy>(journal, "newcomer", 0, true);
    });
    auto& doomed = GameObject::Create("doomed").AddComponent<Spy>(journal, "doomed", 10, true);
    doomed.onUpdate = [&doomed] { Destroy(doomed.gameObject()); };
    journal.Clear();  // the doomed spy's Awake and OnEnable
    Frame();
    const std::vector<std::string> steady = {
        "frame start",
        "doomed.Start",
        "probe.FixedUpdate", "doomed.FixedUpdate", "trigger stay zone", "routine fixed step", "tween fixed",
        "probe.FixedUpdate", "doomed.FixedUpdate", "trigger stay zone", "routine fixed step", "tween fixed",
        // the input phase: Input applied the press, physics cast it, posted work ran
        "physics press",
        "dispatcher", "newcomer.Awake", "newcomer.OnEnable",
        // the second start pass, for what the input phase enabled
        "newcomer.Start",
        // Update by (execution order, creation order): probe and newcomer at 0, doomed at 10
        "probe.Update", "newcomer.Update", "doomed.Update", "doomed.OnDisable",
        // waits in the order they were made, then delayed calls
        "routine next frame", "routine game time",
        "invoke",
        "animator beat",
        "tween normal",
        "probe.LateUpdate", "newcomer.LateUpdate",
        "tween late",
        "render",
        "doomed.OnDestroy",
        "frame end",
    };
    EXPECT_THAT(journal.lines, ElementsAreArray(steady));
}

}  // namespace
}  // namespace hex::testing
