// The render world: renderers join and leave its list, the null backend culls them against the
// main camera so isVisible works headless, and a backend can be swapped in.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "support/camera_support.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// World is bound in the constructor, so the service exists before a test body makes its first
// renderer. LateWorldTest below covers the opposite order.
class RenderWorldTest : public EngineTest {
protected:
    RenderWorldTest() : world(runtime.AddService<RenderWorld>(runtime)) {}

    MeshRenderer& MakeCube(const char* name, const glm::vec3& at) {
        auto& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<MeshFilter>(MeshBuilders::Box());
        return go.AddComponent<MeshRenderer>();
    }

    RenderWorld& world;
};

TEST_F(RenderWorldTest, VisibleOnlyInsideTheMainCamerasView) {
    MakeMainCamera();
    MeshRenderer& inside = MakeCube("Inside", {0, 0, 0});
    MeshRenderer& aside = MakeCube("Aside", {40, 0, 0});
    MeshRenderer& behind = MakeCube("Behind", {0, 20, -20});
    // No frame has run yet, and the flag is only worked out when one is rendered, so even a cube
    // in full view reads false here.
    EXPECT_FALSE(inside.isVisible()) << "nothing is visible before a frame has rendered";
    Frames(1);
    EXPECT_TRUE(inside.isVisible());
    EXPECT_FALSE(aside.isVisible());
    EXPECT_FALSE(behind.isVisible());

    // Moving in and out of view changes the flag at the next rendered frame.
    aside.transform().SetPosition({1, 0, 1});
    // Both cubes were judged by the earlier frame, so this pair of moves flips each flag the other
    // way and shows that neither result sticks.
    inside.transform().SetPosition({-60, 0, 0});
    Frames(1);
    EXPECT_TRUE(aside.isVisible());
    EXPECT_FALSE(inside.isVisible());
}

TEST_F(RenderWorldTest, HiddenWhenDisabledInactiveMaskedOrEmpty) {
    Camera& cam = MakeMainCamera();
    MeshRenderer& disabled = MakeCube("Disabled", {0, 0, 0});
    MeshRenderer& inactive = MakeCube("Inactive", {0, 0, 0});
    MeshRenderer& masked = MakeCube("Masked", {0, 0, 0});
    MeshRenderer& empty = GameObject::Create("Empty").AddComponent<MeshRenderer>();
    Frames(1);
    ASSERT_TRUE(disabled.isVisible());
    ASSERT_TRUE(inactive.isVisible());

    disabled.SetEnabled(false);
    inactive.gameObject().SetActive(false);
    masked.gameObject().SetLayer(Layers::Water);
    // The mask has each layer bit set except Water, so the camera skips that one layer. Masked
    // stays enabled and active and is dropped only by culling, which is why a frame runs before
    // its check.
    cam.SetCullingMask(~(1u << Layers::Water));
    EXPECT_FALSE(disabled.isVisible()) << "a disabled renderer is hidden at once";
    // No frame has run since the changes: leaving the list clears the flag directly, without
    // waiting for the backend.
    EXPECT_FALSE(inactive.isVisible());
    Frames(1);
    EXPECT_FALSE(masked.isVisible());
    EXPECT_FALSE(empty.isVisible()) << "a mesh renderer without a mesh has nothing to show";
    // Four renderers were made. Disabled and Inactive have left the list, while Masked and Empty
    // are still in it: being listed means enabled and active, not visible.
    EXPECT_EQ(world.renderers().size(), 2u);

    disabled.SetEnabled(true);
    inactive.gameObject().SetActive(true);
    Frames(1);
    EXPECT_TRUE(disabled.isVisible());
    EXPECT_TRUE(inactive.isVisible());
}

TEST_F(RenderWorldTest, NothingIsVisibleWithoutAMainCamera) {
    Camera& cam = MakeMainCamera();
    MeshRenderer& cube = MakeCube("Cube", {0, 0, 0});
    Frames(1);
    ASSERT_TRUE(cube.isVisible());
    // The camera itself stays enabled and active; losing its tag is enough for it to stop being
    // the main camera. The cube was visible a frame ago, so the backend has to clear old flags
    // when it finds no camera.
    cam.gameObject().SetTag(std::string(Tags::Untagged));
    Frames(1);
    EXPECT_FALSE(cube.isVisible());
}

TEST_F(RenderWorldTest, ListStaysRightThroughRemovalsAndDestruction) {
    MakeMainCamera();
    MeshRenderer* cubes[4];
    // The cubes stand at x = -1.5, -0.5, 0.5 and 1.5, close enough together for all to be in view.
    for (int i = 0; i < 4; ++i) cubes[i] = &MakeCube("Cube", {static_cast<float>(i) - 1.5f, 0, 0});
    EXPECT_EQ(world.renderers().size(), 4u);
    cubes[1]->SetEnabled(false);  // from the middle: the last one moves into its slot
    Destroy(cubes[0]->gameObject());
    // 4 - 1 disabled - 1 destroyed = 2, counted before any frame runs, so destruction must take a
    // renderer off the list at once. The pointer cubes[0] must not be used from here on.
    EXPECT_EQ(world.renderers().size(), 2u);
    Frames(1);
    EXPECT_TRUE(cubes[2]->isVisible());
    EXPECT_TRUE(cubes[3]->isVisible());
    // These removals also work on entries that may have changed slots earlier, so a stale stored
    // index would show up here.
    cubes[3]->SetEnabled(false);
    cubes[2]->SetEnabled(false);
    EXPECT_TRUE(world.renderers().empty());
}

// Has no world member, so a test can create components first and add the service afterwards.
class LateWorldTest : public EngineTest {};

TEST_F(LateWorldTest, ComponentsEnabledBeforeTheWorldJoinIt) {
    auto& go = GameObject::Create("Early");
    go.AddComponent<MeshFilter>(MeshBuilders::Box());
    go.AddComponent<MeshRenderer>();
    go.AddComponent<Light>();
    auto& off = GameObject::Create("Off").AddComponent<MeshRenderer>();
    off.SetEnabled(false);
    RenderWorld& world = runtime.AddService<RenderWorld>(runtime);
    // Of the two renderers only Early's is enabled, so the world has to gather existing components
    // by their state and not simply take them all.
    EXPECT_EQ(world.renderers().size(), 1u);
    EXPECT_EQ(world.lights().size(), 1u);
}

// Records what it was asked to render and marks everything visible.
class CountingBackend final : public RenderBackend {
public:
    // The counter belongs to the test, because the world takes ownership of the backend. It must
    // outlive the backend, which writes through the reference on each frame.
    explicit CountingBackend(int& frames) : m_frames(frames) {}
    void RenderFrame(RenderWorld& world) override {
        ++m_frames;
        for (Renderer* r : world.renderers()) SetVisible(*r, true);
    }

private:
    int& m_frames;
};

TEST_F(RenderWorldTest, BackendDecidesVisibility) {
    int frames = 0;
    MeshRenderer& far = MakeCube("Far", {500, 0, 0});
    world.SetBackend(std::make_unique<CountingBackend>(frames));
    Frames(2);
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(far.isVisible()) << "no camera, but this backend says so";
    EXPECT_EQ(world.renderedFrames(), 2);
    // Passing null does not leave the world without a backend. The default one returns, finds no
    // camera, and clears the flag at the next frame.
    world.SetBackend(nullptr);
    Frames(1);
    EXPECT_FALSE(far.isVisible()) << "the null backend is back";
}

TEST_F(RenderWorldTest, LightsJoinWhileEnabled) {
    auto& sun = GameObject::Create("Directional Light").AddComponent<Light>();
    EXPECT_EQ(world.lights().size(), 1u);
    // The test compares with greater-than because two setters follow; how far each one raises the
    // version is left open.
    const auto v = sun.version();
    sun.SetColor({1, 0.9f, 0.8f, 1});
    sun.SetShadows(LightShadows::Hard);
    EXPECT_GT(sun.version(), v);
    EXPECT_EQ(sun.name(), "Directional Light");
    sun.gameObject().SetActive(false);
    EXPECT_TRUE(world.lights().empty());
}

}  // namespace
}  // namespace hex::testing
