// A press of the pointer on a collider reaches the behaviours of the object hit, unless the
// UI takes it.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "physics_fixture.h"

namespace hex::testing {
namespace {

class PressCounter : public Behaviour {
public:
    int presses = 0;

protected:
    void OnPointerDownOnCollider() override { ++presses; }
};

class PointerTest : public PhysicsTest {
protected:
    PointerTest() {
        runtime.AddService<Input>(runtime);
        auto& go = GameObject::Create("Main Camera");
        go.SetTag(std::string(Tags::MainCamera));
        go.transform().SetPosition({0, 10, 0});
        go.transform().SetRotation(Quat::Euler(90, 0, 0));  // looking straight down
        camera = &go.AddComponent<Camera>();
        camera->SetTargetSize(540, 960);
    }

    PressCounter& Target(const glm::vec3& at, const char* name, int layer = Layers::Default) {
        BoxCollider& box = Box(at, {1, 1, 1}, name, layer);
        return box.gameObject().AddComponent<PressCounter>();
    }

    // Presses and releases over a world point, one frame each.
    void Tap(const glm::vec3& world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        Input::InjectPointerDown({screen.x, screen.y});
        Frames(1);
        Input::InjectPointerUp({screen.x, screen.y});
        Frames(1);
    }

    Camera* camera = nullptr;
};

TEST_F(PointerTest, PressReachesTheEnabledBehavioursOfTheFirstObjectHit) {
    PressCounter& top = Target({0, 2, 0}, "top");
    PressCounter& below = Target({0, 0, 0}, "below");
    PressCounter& elsewhere = Target({3, 0, 0}, "elsewhere");
    PressCounter& muted = top.gameObject().AddComponent<PressCounter>();
    muted.SetEnabled(false);
    // A trigger is pressable (characters may carry trigger colliders).
    PressCounter& zone = Target({-3, 0, 0}, "zone");
    zone.GetComponent<BoxCollider>()->SetIsTrigger(true);

    Tap({0, 2, 0});
    EXPECT_EQ(top.presses, 1);
    EXPECT_EQ(below.presses, 0);
    EXPECT_EQ(elsewhere.presses, 0);
    EXPECT_EQ(muted.presses, 0);
    Tap({-3, 0, 0});
    EXPECT_EQ(zone.presses, 1);

    // Holding the pointer is not a new press.
    const glm::vec3 screen = camera->WorldToScreenPoint({3, 0, 0});
    Input::InjectPointerDown({screen.x, screen.y});
    Frames(5);
    EXPECT_EQ(elsewhere.presses, 1);
    Input::InjectPointerUp({screen.x, screen.y});
    Frames(1);

    // Nothing under the pointer: nobody hears anything.
    Tap({10, 0, 10});
    EXPECT_EQ(top.presses + below.presses + elsewhere.presses + zone.presses, 3);
}

TEST_F(PointerTest, IgnoreRaycastLayerAndTheUiLetThePressPass) {
    PressCounter& glass = Target({0, 2, 0}, "glass", Layers::IgnoreRaycast);
    PressCounter& floor = Target({0, 0, 0}, "floor");
    Tap({0, 2, 0});
    EXPECT_EQ(glass.presses, 0);
    EXPECT_EQ(floor.presses, 1);

    bool uiTakesIt = true;
    world.SetPointerBlocker([&] { return uiTakesIt; });
    Tap({0, 0, 0});
    EXPECT_EQ(floor.presses, 1);
    uiTakesIt = false;
    Tap({0, 0, 0});
    EXPECT_EQ(floor.presses, 2);

    // No main camera, no press.
    camera->SetEnabled(false);
    Tap({0, 0, 0});
    EXPECT_EQ(floor.presses, 2);
}

}  // namespace
}  // namespace hex::testing
