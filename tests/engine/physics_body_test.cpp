// Rigid bodies: kinematic ones follow their transforms, dynamic ones move under gravity and
// forces and write their poses back; switching between the two at run time; constraints.

#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "physics_fixture.h"

namespace hex::testing {
namespace {

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransform) {
    CapsuleCollider& c = Capsule({0, 0, 0});
    Rigidbody& rb = Body(c, /*kinematic=*/true);
    Steps(5);
    EXPECT_TRUE(Near(c.transform().position(), Vec3::zero, 1e-6f));  // no gravity for kinematic bodies

    c.transform().SetPosition({3, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 5, 1}, Vec3::down, hit, 10.0f));  // seen before any step
    EXPECT_EQ(hit.collider, &c);
    EXPECT_EQ(hit.rigidbody(), &rb);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-5f);
    Steps(1);
    EXPECT_TRUE(Near(rb.position(), {3, 0, 1}, 1e-5f));
    EXPECT_TRUE(Near(c.transform().position(), {3, 0, 1}, 1e-6f));

    // MovePosition goes there during the next step.
    rb.MovePosition({4, 0, 1});
    EXPECT_TRUE(Near(c.transform().position(), {3, 0, 1}, 1e-6f));
    Steps(1);
    EXPECT_TRUE(Near(c.transform().position(), {4, 0, 1}, 1e-6f));
    EXPECT_TRUE(Near(rb.position(), {4, 0, 1}, 1e-5f));
}

TEST_F(PhysicsTest, DynamicBodyFallsUnderGravityAndFloatsWithout) {
    auto& falling = GameObject::Create("falling").AddComponent<SphereCollider>();
    falling.transform().SetPosition({0, 10, 0});
    Rigidbody& withGravity = Body(falling, false, true);
    auto& floating = GameObject::Create("floating").AddComponent<SphereCollider>();
    floating.transform().SetPosition({5, 10, 0});
    Rigidbody& withoutGravity = Body(floating, false, false);

    Steps(50);  // one second
    // Semi-implicit Euler in 50 steps falls g * dt^2 * (50 * 51 / 2) = 5.00 m.
    EXPECT_NEAR(falling.transform().position().y, 10.0f - 9.81f * kStep * kStep * 1275.0f, 1e-3f);
    EXPECT_NEAR(withGravity.velocity().y, -9.81f, 1e-3f);
    EXPECT_TRUE(Near(floating.transform().position(), {5, 10, 0}, 1e-6f));
    EXPECT_TRUE(Near(withoutGravity.velocity(), Vec3::zero, 1e-6f));

    // Gravity switched on at run time.
    withoutGravity.SetUseGravity(true);
    Steps(1);
    EXPECT_NEAR(withoutGravity.velocity().y, -9.81f * kStep, 1e-5f);
    // And a changed world gravity reaches every body.
    Physics::SetGravity({0, 0, 0});
    const glm::vec3 v = withGravity.velocity();
    Steps(5);
    EXPECT_TRUE(Near(withGravity.velocity(), v, 1e-5f));
}

// The hull's collision margin is folded inwards, so a body rests on the tile's real top.
TEST_F(PhysicsTest, DynamicBoxRestsOnTheTilesRealSurface) {
    Tile({0, 0, 0});
    BoxCollider& box = Box({0, 1.5f, 0}, {0.5f, 0.5f, 0.5f});
    Rigidbody& rb = Body(box, false);
    Seconds(2.0);
    EXPECT_NEAR(box.transform().position().y, kTileTop + 0.25f, 0.01f);
    EXPECT_NEAR(box.bounds().min().y, kTileTop, 0.01f);
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyTurnsDynamicAndBackAtRunTime) {
    CapsuleCollider& c = Capsule({0, 5, 0});
    Rigidbody& rb = Body(c, true);
    Steps(10);
    EXPECT_NEAR(c.transform().position().y, 5.0f, 1e-6f);

    rb.SetIsKinematic(false);
    Steps(10);
    EXPECT_LT(c.transform().position().y, 4.9f);
    EXPECT_LT(rb.velocity().y, -1.0f);

    rb.SetIsKinematic(true);
    const float y = c.transform().position().y;
    EXPECT_TRUE(Near(rb.velocity(), Vec3::zero, 1e-6f));
    Steps(10);
    EXPECT_NEAR(c.transform().position().y, y, 1e-6f);
    c.transform().SetPosition({2, 1, 0});
    Steps(1);
    EXPECT_TRUE(Near(rb.position(), {2, 1, 0}, 1e-5f));

    // The push of a character: dynamic without gravity, one relative force, back to
    // kinematic; it slides along its own forward and ends where physics left it.
    c.transform().SetRotation(Quat::Euler(0, 90, 0));  // forward is +x
    Steps(1);
    rb.SetUseGravity(false);
    rb.SetIsKinematic(false);
    rb.AddRelativeForce({0, 0, 10});
    Steps(50);
    const glm::vec3 p = c.transform().position();
    EXPECT_NEAR(p.x, 2.0f + 50 * 10 * kStep * kStep, 1e-3f);  // 0.2 m/s for a second
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    rb.SetIsKinematic(true);
    Steps(5);
    EXPECT_TRUE(Near(c.transform().position(), p, 1e-6f));
}

TEST_F(PhysicsTest, ForcesFollowTheirModesAndRelativeForcesTheBodysAxes) {
    struct Case {
        ForceMode mode;
        bool atOnce;    // changes the velocity before the step
        float speed;    // along the body's forward, for 10 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, false, 10.0f / 2.0f * kStep},
        {ForceMode::Acceleration, false, 10.0f * kStep},
        {ForceMode::Impulse, true, 10.0f / 2.0f},
        {ForceMode::VelocityChange, true, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto& go = GameObject::Create("body");
        go.transform().SetPosition({0, 10, 0});
        go.transform().SetRotation(Quat::Euler(0, -90, 0));  // forward is -x
        go.AddComponent<SphereCollider>();
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(2.0f);
        rb.SetUseGravity(false);
        Steps(1);

        rb.AddRelativeForce({0, 0, 10}, c.mode);
        EXPECT_NEAR(-rb.velocity().x, c.atOnce ? c.speed : 0.0f, 1e-5f);
        Steps(1);
        EXPECT_TRUE(Near(rb.velocity(), {-c.speed, 0, 0}, 1e-5f));
        Steps(1);  // forces last one step only
        EXPECT_TRUE(Near(rb.velocity(), {-c.speed, 0, 0}, 1e-5f));

        // A torque about y in the same mode turns it the same way.
        rb.SetAngularDrag(0.0f);
        rb.AddTorque({0, 10, 0}, c.mode);
        Steps(1);
        EXPECT_GT(rb.angularVelocity().y, 0.0f);
        Destroy(go);
        Steps(1);
    }
}

TEST_F(PhysicsTest, DragSlowsBodiesAndSleepingBodiesWakeOnForce) {
    auto& ball = GameObject::Create("ball").AddComponent<SphereCollider>();
    Rigidbody& rb = Body(ball, false, false);
    rb.SetDrag(1.0f);
    rb.SetAngularDrag(0.0f);
    rb.SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb.velocity().x, 1.0f / (1.0f + kStep), 1e-5f);

    rb.Sleep();
    EXPECT_TRUE(rb.isSleeping());
    const glm::vec3 p = ball.transform().position();
    Steps(5);
    EXPECT_TRUE(Near(ball.transform().position(), p, 1e-6f));
    rb.AddForce({0, 100, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb.isSleeping());
    Steps(1);
    EXPECT_GT(ball.transform().position().y, p.y + 1.0f);
}

TEST_F(PhysicsTest, FrozenRotationKeepsACapsuleUpright) {
    // Two capsules land half over the edge of a box: the free one tips over, the frozen one
    // stays upright (the character set-up: rotation frozen on all axes).
    Box({0, -0.5f, 0}, {2, 1, 2}, "ledge");
    CapsuleCollider& free = Capsule({1.1f, 0.2f, -0.5f}, "free", Layers::Default);
    CapsuleCollider& frozen = Capsule({1.1f, 0.2f, 0.5f}, "frozen", Layers::Default);
    Body(free, false);
    Rigidbody& rb = Body(frozen, false);
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb.AddForceAtPosition({5, 0, 0}, frozen.transform().position() + glm::vec3(0, 1, 0), ForceMode::Impulse);
    rb.AddTorque({0, 0, 3}, ForceMode::VelocityChange);

    Seconds(1.5);
    EXPECT_GT(Quat::Angle(free.transform().rotation(), Quat::identity), 20.0f);
    EXPECT_LT(Quat::Angle(frozen.transform().rotation(), Quat::identity), 0.01f);
    EXPECT_TRUE(Near(rb.angularVelocity(), Vec3::zero, 1e-6f));

    // Frozen position axes do not move either.
    rb.SetConstraints(RigidbodyConstraints::FreezeAll);
    const glm::vec3 p = frozen.transform().position();
    rb.AddForce({3, 3, 3}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_TRUE(Near(frozen.transform().position(), p, 1e-5f));
}

// Pieces of a broken model: a blast throws those within its radius outwards and upwards,
// harder the nearer they are, and leaves the others alone.
TEST_F(PhysicsTest, ExplosionThrowsPiecesWithinItsRadius) {
    Physics::SetGravity({0, 0, 0});
    const glm::vec3 centre{0, 0, 0};
    struct Piece {
        glm::vec3 at;
        Rigidbody* rb;
    };
    std::vector<Piece> pieces = {{{1, 0, 0}, nullptr}, {{0, 0, -2}, nullptr}, {{-1.5f, 0, 0}, nullptr}, {{5, 0, 0}, nullptr}};
    for (Piece& p : pieces) {
        BoxCollider& b = Box(p.at, {0.2f, 0.2f, 0.2f}, "piece");
        p.rb = &Body(b, true);  // pieces wait kinematic until the blast
    }
    for (Piece& p : pieces) {
        p.rb->SetIsKinematic(false);
        p.rb->AddExplosionForce(10.0f, centre, 3.0f, 0.5f, ForceMode::Impulse);
    }
    float previousSpeed = 1e9f;
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3 v = pieces[i].rb->velocity();
        const glm::vec3 outwards = glm::normalize(pieces[i].at - centre);
        EXPECT_GT(glm::dot(v, outwards), 0.0f) << i;
        EXPECT_GT(v.y, 0.0f) << i;  // the upwards modifier
        if (i == 1) {
            EXPECT_LT(glm::length(v), previousSpeed);  // 2 m away is slower than 1 m
        }
        previousSpeed = glm::length(v);
    }
    // At 1 m the nearest point is 0.9 m away: 10 * (1 - 0.9 / 3) = 7 N s on 1 kg.
    EXPECT_NEAR(glm::length(pieces[0].rb->velocity()), 7.0f, 1e-3f);
    EXPECT_TRUE(Near(pieces[3].rb->velocity(), Vec3::zero, 1e-6f));
}

TEST_F(PhysicsTest, BodyWithoutItsColliderStillMovesAndCollidersFallBackToStatic) {
    BoxCollider& box = Box({0, 5, 0}, {1, 1, 1});
    Rigidbody& rb = Body(box, false);
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    box.SetEnabled(false);
    Steps(10);
    EXPECT_LT(box.transform().position().y, 5.0f);  // the body falls on its own
    box.SetEnabled(true);
    EXPECT_EQ(box.attachedRigidbody(), &rb);

    rb.SetEnabled(false);  // the collider stays, now static
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    const float y = box.transform().position().y;
    Steps(10);
    EXPECT_NEAR(box.transform().position().y, y, 1e-6f);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, 20.0f));
    EXPECT_EQ(world.bodyCount(), 0);
    EXPECT_EQ(world.colliderCount(), 1);
}

// Whichever of body and collider comes first on the object, taking the object away (or
// just the body) leaves a consistent world.
TEST_F(PhysicsTest, BodyAndColliderLeaveTogetherInEitherOrder) {
    for (const bool bodyFirst : {true, false}) {
        for (const int way : {0, 1, 2}) {
            SCOPED_TRACE(std::string(bodyFirst ? "body first, " : "collider first, ") + std::to_string(way));
            auto& go = GameObject::Create("thing");
            go.transform().SetPosition({0, 3, 0});
            if (bodyFirst) go.AddComponent<Rigidbody>();
            go.AddComponent<SphereCollider>();
            if (!bodyFirst) go.AddComponent<Rigidbody>();
            Steps(2);
            EXPECT_EQ(world.bodyCount(), 1);
            if (way == 0) Destroy(go);
            if (way == 1) go.SetActive(false);
            if (way == 2) Destroy(*go.GetComponent<Rigidbody>());
            EXPECT_EQ(world.bodyCount(), 0);
            EXPECT_EQ(world.colliderCount(), way == 2 ? 1 : 0);
            Steps(2);
            EXPECT_EQ(Physics::Raycast({0, 10, 0}, Vec3::down, 20.0f), way == 2);
            if (way != 0) Destroy(go);
            Steps(1);
            EXPECT_EQ(world.colliderCount(), 0);
        }
    }
}

}  // namespace
}  // namespace hex::testing
