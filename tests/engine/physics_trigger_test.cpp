// Trigger callbacks after the step, exits when a collider leaves the world, callbacks that
// change the world, and the filtering that keeps unneeded pairs out of the narrow phase.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "physics_fixture.h"

namespace hex::testing {
namespace {

using Log = std::vector<std::string>;

class TriggerTest : public PhysicsTest {
protected:
    // Two standing kinematic characters, apart; a's collider is a trigger.
    void MakePair() {
        a = &Capsule({0, 0, 0}, "a");
        b = &Capsule({3, 0, 0}, "b");
        a->SetIsTrigger(true);
        Body(*a, true);
        Body(*b, true);
        logA = &a->gameObject().AddComponent<TriggerLog>(log, "A");
        logB = &b->gameObject().AddComponent<TriggerLog>(log, "B");
    }
    void Touch() { b->transform().SetPosition({0.3f, 0, 0}); }
    void Part() { b->transform().SetPosition({3, 0, 0}); }

public:  // the cases' lambdas reach in
    Log log;
    CapsuleCollider* a = nullptr;
    CapsuleCollider* b = nullptr;
    TriggerLog* logA = nullptr;
    TriggerLog* logB = nullptr;
};

TEST_F(TriggerTest, EnterStayAndExitReachTheEnabledBehavioursOfBothObjects) {
    MakePair();
    auto& muted = a->gameObject().AddComponent<TriggerLog>(log, "muted");
    muted.SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(log.empty());

    Touch();
    Frames(1, 0.005f);  // a frame without a physics step: nothing yet
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_EQ(log, (Log{"A enter b", "B enter a"}));
    EXPECT_EQ(world.touchingTriggerPairs(), 1);
    Steps(3);
    EXPECT_EQ(logA->stays, 3);
    EXPECT_EQ(logB->stays, 3);
    EXPECT_EQ(log.size(), 2u);

    Part();
    Steps(1);
    EXPECT_EQ(log, (Log{"A enter b", "B enter a", "A exit b", "B exit a"}));
    Steps(2);
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(logA->stays, 3);
    EXPECT_EQ(muted.stays, 0);
}

// However a collider leaves the world, the pair exits exactly once; a destroyed collider's
// exit arrives by the end of the frame, before its memory goes.
TEST_F(TriggerTest, PairsExitWhenAColliderLeavesTheWorld) {
    struct Case {
        const char* what;
        std::function<void(TriggerTest&)> leave;
        bool ownSideHears;        // a's own behaviours are still enabled
        bool beforeNextStep;      // the exit is delivered at the end of this frame
    };
    const Case cases[] = {
        {"collider disabled", [](TriggerTest& t) { t.a->SetEnabled(false); }, true, false},
        {"object deactivated", [](TriggerTest& t) { t.a->gameObject().SetActive(false); }, false, false},
        {"object destroyed", [](TriggerTest& t) { Destroy(t.a->gameObject()); }, false, true},
        {"collider destroyed", [](TriggerTest& t) { Destroy(*t.a); }, true, true},
        {"turned solid", [](TriggerTest& t) { t.a->SetIsTrigger(false); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePair();
        const Ref<GameObject> objects[] = {a->gameObject(), b->gameObject()};
        Touch();
        Steps(1);
        ASSERT_EQ(log, (Log{"A enter b", "B enter a"}));
        log.clear();

        c.leave(*this);
        Frames(1, 0.005f);
        EXPECT_EQ(log.empty(), !c.beforeNextStep);
        Steps(2);
        Log expected;
        if (c.ownSideHears) expected.push_back("A exit b");
        expected.push_back("B exit a");
        EXPECT_EQ(log, expected);
        EXPECT_EQ(world.touchingTriggerPairs(), 0);

        for (const Ref<GameObject>& go : objects) Destroy(go.Get());
        Steps(1);
        log.clear();
    }
}

// A zone that destroys what enters it, and removes another collider before that one's
// enter is delivered: no callback reaches a destroyed object, an unannounced pair ends
// silently, and what comes back later enters afresh.
TEST_F(TriggerTest, CallbacksMayDestroyAndDisableColliders) {
    BoxCollider& zone = Box({0, 0.5f, 0}, {2, 1, 2}, "zone", Layers::Default);
    zone.SetIsTrigger(true);
    auto& zoneLog = zone.gameObject().AddComponent<TriggerLog>(log, "Z");
    CapsuleCollider& c1 = Capsule({0.2f, 0, 0}, "c1");
    CapsuleCollider& c2 = Capsule({-0.2f, 0, 0}, "c2");
    Body(c1, true);
    Body(c2, true);
    c1.gameObject().AddComponent<TriggerLog>(log, "C1");
    c2.gameObject().AddComponent<TriggerLog>(log, "C2");
    Ref<GameObject> first = c1.gameObject();
    zoneLog.onEnter = [&](Collider& other) {
        if (other.name() == "c1") {
            Destroy(other.gameObject());
            c2.SetEnabled(false);
        }
    };

    Steps(1);
    EXPECT_EQ(log, (Log{"Z enter c1", "Z exit c1"}));
    EXPECT_EQ(first, nullptr);
    log.clear();

    zoneLog.onEnter = nullptr;
    c2.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (Log{"Z enter c2", "C2 enter zone"}));
}

// Static tiles never pair with each other, nor with solid kinematic characters; trigger
// characters meet each other and trigger zones meet characters.
TEST_F(TriggerTest, UnneededPairsNeverReachTheNarrowPhase) {
    for (int i = -3; i <= 3; ++i) Tile({0.85f * static_cast<float>(i), 0, 0});  // touching neighbours
    for (int i = -3; i <= 3; ++i) Body(Capsule({0.85f * static_cast<float>(i), kTileTop, 0}, "solid"), true);
    Steps(2);
    EXPECT_EQ(world.broadphasePairCount(), 0);

    CapsuleCollider& t1 = Capsule({0, kTileTop, 0}, "t1");
    CapsuleCollider& t2 = Capsule({0.3f, kTileTop, 0}, "t2");
    t1.SetIsTrigger(true);
    t2.SetIsTrigger(true);
    Body(t1, true);
    Body(t2, true);
    t1.gameObject().AddComponent<TriggerLog>(log, "T1");
    // The game keeps characters out of the tiles' way.
    Physics::IgnoreLayerCollision(Layers::Character, Layers::Ground);
    Steps(1);
    // t1 meets t2 and the solid capsule it stands in; nothing meets a tile.
    EXPECT_EQ(log, (Log{"T1 enter solid", "T1 enter t2"}));
    EXPECT_GE(world.broadphasePairCount(), 3);
    EXPECT_LE(world.broadphasePairCount(), 4);

    // A static trigger zone notices a kinematic character walking in.
    log.clear();
    BoxCollider& zone = Box({5, 0.5f, 0}, {1, 1, 1}, "zone", Layers::Default);
    zone.SetIsTrigger(true);
    zone.gameObject().AddComponent<TriggerLog>(log, "Z");
    Steps(1);
    EXPECT_TRUE(log.empty());
    t2.transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(log, (Log{"Z enter t2", "T1 exit t2"}));  // news of endings come last
}

// Triggers have no contact response: dynamic bodies fall through trigger zones, dynamic
// triggers fall through solid colliders, and both are noticed on the way.
TEST_F(TriggerTest, TriggersDoNotPushBodies) {
    BoxCollider& zone = Box({0, 0, 0}, {2, 0.5f, 2}, "zone");
    zone.SetIsTrigger(true);
    zone.gameObject().AddComponent<TriggerLog>(log, "Z");
    Box({5, 0, 0}, {2, 0.5f, 2}, "floor");
    BoxCollider& rock = Box({0, 1, 0}, {0.3f, 0.3f, 0.3f}, "rock");
    BoxCollider& ghost = Box({5, 1, 0}, {0.3f, 0.3f, 0.3f}, "ghost");
    ghost.SetIsTrigger(true);
    ghost.gameObject().AddComponent<TriggerLog>(log, "G");
    Body(rock, false);
    Body(ghost, false);
    Seconds(1.0);
    EXPECT_LT(rock.transform().position().y, -2.0f);
    EXPECT_LT(ghost.transform().position().y, -2.0f);
    EXPECT_EQ(log, (Log{"Z enter rock", "G enter floor", "Z exit rock", "G exit floor"}));
}

TEST_F(TriggerTest, LayerMatrixSuppressesTriggersAndContacts) {
    Physics::IgnoreLayerCollision(Layers::Character, Layers::Ground);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Character));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::Ground, Layers::Default));

    // A dynamic box on an ignored layer falls through the tile; one on Default lands on it.
    Tile({0, 0, 0});
    Tile({5, 0, 0});
    Body(Box({0, 1, 0}, {0.5f, 0.5f, 0.5f}, "ghost", Layers::Character), false);
    BoxCollider& solid = Box({5, 1, 0}, {0.5f, 0.5f, 0.5f}, "solid", Layers::Default);
    Body(solid, false);
    GameObject& ghost = *GameObject::Find("ghost");
    Seconds(1.0);
    EXPECT_LT(ghost.transform().position().y, -1.0f);
    EXPECT_NEAR(solid.transform().position().y, kTileTop + 0.25f, 0.01f);

    // A trigger character standing in a tile: silent while ignored, heard once the layers
    // may meet, silent again when its layer changes to an ignored one.
    CapsuleCollider& feet = Capsule({0, 0, 0}, "feet");
    feet.SetIsTrigger(true);
    Body(feet, true);
    feet.gameObject().AddComponent<TriggerLog>(log, "F");
    Steps(2);
    EXPECT_TRUE(log.empty());
    Physics::IgnoreLayerCollision(Layers::Character, Layers::Ground, false);
    Steps(1);
    EXPECT_EQ(log, (Log{"F enter tile"}));
    Physics::IgnoreLayerCollision(Layers::Water, Layers::Ground);
    feet.gameObject().SetLayer(Layers::Water);
    Steps(1);
    EXPECT_EQ(log, (Log{"F enter tile", "F exit tile"}));
    feet.gameObject().SetLayer(Layers::Character);
    Steps(1);
    EXPECT_EQ(log, (Log{"F enter tile", "F exit tile", "F enter tile"}));
}

}  // namespace
}  // namespace hex::testing
