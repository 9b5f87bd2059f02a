// Transforms: world and local poses through a hierarchy, reparenting, lookup by name and
// path, and the change version systems mirror.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

// Builds small hierarchies of game objects and checks what their transforms report after a move, a
// reparent, a deactivation or a destroy. The tests step no frames, so a change to a parent has to
// show in its children by the next read. The objects live in the engine state behind EngineTest,
// and the tests hold only references to them. Expected positions are worked out by hand from
// scale, then rotation, then translation.
class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldPoseComposesDownTheHierarchy) {
    auto& parent = GameObject::Create("parent");
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about y to (2, 0, 0), then moved
    // by the parent's 10 to x = 12. Another order of those steps would give a different point.
    auto& child = GameObject::Create("child", &parent.transform());
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quat::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    child.transform().SetLocalPosition({0, 0, 1});

    EXPECT_TRUE(Vec3::Approximately(child.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(child.transform().forward(), Vec3::right));
    EXPECT_TRUE(Vec3::Approximately(child.transform().lossyScale(), {2, 2, 2}));
    EXPECT_TRUE(Vec3::Approximately(parent.transform().InverseTransformPoint({12, 0, 0}), {0, 0, 1}));

    // Setting a world position solves for the local one: the offset from the parent is (0, 4, 0),
    // and dividing by scale 2 leaves (0, 2, 0).
    child.transform().SetPosition({10, 4, 0});
    EXPECT_TRUE(Vec3::Approximately(child.transform().localPosition(), {0, 2, 0}));
    // The step is turned by the parent's rotation but not scaled, so the child goes from x = 10 to
    // 11, not 12.
    parent.transform().Translate({0, 0, 1});  // along its own forward, +x in the world
    EXPECT_TRUE(Vec3::Approximately(child.transform().position(), {11, 4, 0}));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    a.transform().SetPosition({5, 0, 0});
    b.transform().SetPosition({1, 2, 3});
    // By default the world pose is kept, so the local position is rewritten: 1 - 5 = -4 in x.
    b.transform().SetParent(&a.transform());
    EXPECT_TRUE(Vec3::Approximately(b.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Vec3::Approximately(b.transform().localPosition(), {-4, 2, 3}));

    auto& c = GameObject::Create("c");
    c.transform().SetLocalPosition({1, 0, 0});
    // With false the local position (1, 0, 0) is kept and the object jumps in the world, to 5 + 1
    // = 6.
    c.transform().SetParent(&a.transform(), false);
    EXPECT_TRUE(Vec3::Approximately(c.transform().position(), {6, 0, 0}));
    EXPECT_EQ(a.transform().childCount(), 2);
    // New children go to the end of the list: b holds index 0, so c gets 1 until it is moved to
    // the front.
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetChild(0), &c.transform());
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAndCyclesAreRefused) {
    struct Flag : Behaviour {
        int enables = 0, disables = 0;
        void OnEnable() override { ++enables; }
        void OnDisable() override { ++disables; }
    };
    auto& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    auto& mover = GameObject::Create("mover");
    auto& flag = mover.AddComponent<Flag>();
    mover.transform().SetParent(&hidden.transform());
    EXPECT_EQ(flag.disables, 1);
    EXPECT_FALSE(mover.activeInHierarchy());
    mover.transform().SetParent(nullptr);
    // The first enable came from AddComponent on the active mover, the second from leaving the
    // inactive parent.
    EXPECT_EQ(flag.enables, 2);

    hidden.transform().SetParent(&mover.transform());
    mover.transform().SetParent(&hidden.transform());  // would make a cycle
    // The refused call changes nothing: mover stays a root, with hidden still below it.
    EXPECT_EQ(mover.transform().parent(), nullptr);
}

TEST_F(TransformTest, FindByNameAndPathSkipsDestroyedAndInactiveGlobally) {
    auto& root = GameObject::Create("Canvas");
    auto& panel = GameObject::Create("Panel", &root.transform());
    auto& button = GameObject::Create("Button", &panel.transform());
    EXPECT_EQ(root.transform().Find("Panel/Button"), &button.transform());
    EXPECT_EQ(root.transform().Find("Button"), nullptr);  // direct children only without a path
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Button"), &button);
    // The global search finds a bare name at any depth, unlike Transform::Find above.
    EXPECT_EQ(GameObject::Find("Button"), &button);
    panel.SetActive(false);
    // Button's own flag is untouched; it is skipped because its parent is inactive.
    EXPECT_EQ(GameObject::Find("Button"), nullptr);
    EXPECT_EQ(root.transform().Find("Panel/Button"), &button.transform());  // transforms see inactive
    Destroy(panel);
    EXPECT_EQ(root.transform().Find("Panel"), nullptr);
}

TEST_F(TransformTest, ChangeVersionMovesWhenAnAncestorMoves) {
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", &parent.transform());
    const auto v0 = child.transform().changeVersion();
    // Reading the version must not move it, or whoever compares versions would see a change every
    // time.
    EXPECT_EQ(child.transform().changeVersion(), v0);
    parent.transform().SetPosition({0, 1, 0});
    const auto v1 = child.transform().changeVersion();
    EXPECT_NE(v1, v0);
    // Two moves with no read in between. Only inequality is checked, so the version may grow by
    // any step.
    parent.transform().SetPosition({0, 2, 0});
    parent.transform().SetPosition({0, 3, 0});
    EXPECT_NE(child.transform().changeVersion(), v1);
    EXPECT_FLOAT_EQ(child.transform().position().y, 3.0f);
}

TEST_F(TransformTest, LookAtAndRotateAround) {
    auto& eye = GameObject::Create("eye");
    eye.transform().SetPosition({0, 0, -5});
    eye.transform().LookAt(glm::vec3(5, 0, -5));
    EXPECT_TRUE(Vec3::Approximately(eye.transform().forward(), Vec3::right));
    // The same quarter turn that takes +z to +x takes (0, 0, -5) to (-5, 0, 0).
    eye.transform().RotateAround({0, 0, 0}, Vec3::up, 90);
    EXPECT_TRUE(Vec3::Approximately(eye.transform().position(), {-5, 0, 0}));
}

TEST_F(TransformTest, ComponentLookupsWalkTheHierarchy) {
    struct Marker : Behaviour {};
    auto& root = GameObject::Create("root");
    auto& a = GameObject::Create("a", &root.transform());
    auto& b = GameObject::Create("b", &a.transform());
    // The deeper marker is added first, so the search below shows that hierarchy order decides,
    // not the order of creation.
    auto& mb = b.AddComponent<Marker>();
    auto& ma = a.AddComponent<Marker>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &ma);
    // The upward search starts at the object itself, so b's own marker wins over the one on a.
    EXPECT_EQ(b.GetComponentInParent<Marker>(), &mb);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);
    a.SetActive(false);
    // Deactivating a hides b as well; passing true brings both markers back.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
}

}  // namespace
}  // namespace hex::testing
