// Ray casts and sphere overlaps: layers as they are now, moved colliders where they are now,
// hits on the real surface, a stable order for neighbourhoods.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/math.h"
#include "physics_fixture.h"

namespace hex::testing {
namespace {

const LayerMask kGround = LayerMask::Of({Layers::Ground});

TEST_F(PhysicsTest, GroundRayHitsATileOnlyWhileItIsOnGround) {
    MeshCollider& tile = Tile({1, 0, 2});
    RaycastHit hit;
    const glm::vec3 above{1, 3, 2};
    ASSERT_TRUE(Physics::Raycast(above, Vec3::down, hit, 5.0f, kGround));
    EXPECT_EQ(hit.collider, &tile);
    EXPECT_EQ(hit.transform(), &tile.transform());
    EXPECT_NEAR(hit.point.y, kTileTop, 1e-5f);
    EXPECT_NEAR(hit.distance, 3.0f - kTileTop, 1e-5f);
    EXPECT_TRUE(Near(hit.normal, Vec3::up, 1e-5f));

    // The sinking tile leaves the ground layer: the very next query misses, no step needed.
    tile.gameObject().SetLayer(Layers::Default);
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, hit, 5.0f, kGround));
    EXPECT_TRUE(Physics::Raycast(above, Vec3::down, hit, 5.0f, LayerMask::Of({Layers::Default})));
    Steps(2);
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, 5.0f, kGround));
    tile.gameObject().SetLayer(Layers::Ground);
    EXPECT_TRUE(Physics::Raycast(above, Vec3::down, 5.0f, kGround));

    // Too short, or pointing away.
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, 2.0f, kGround));
    EXPECT_FALSE(Physics::Raycast(above, Vec3::up, 50.0f, kGround));
}

// Each shape, hit from outside along several directions: the hit lies on the authored
// surface (not on Bullet's margin) and the normal faces the ray.
TEST_F(PhysicsTest, RayHitsLieOnTheRealSurface) {
    auto& box = GameObject::Create("box").AddComponent<BoxCollider>();
    box.SetSize({2, 1, 4});
    box.transform().SetPosition({10, 0, 0});
    box.transform().SetRotation(Quat::Euler(0, 90, 0));  // 4 m along x now

    auto& ball = GameObject::Create("ball").AddComponent<SphereCollider>();
    ball.SetRadius(0.5f);
    ball.transform().SetPosition({20, 0, 0});
    ball.transform().SetLocalScale({2, 1, 1});  // radius follows the largest axis: 1

    auto& pill = GameObject::Create("pill").AddComponent<CapsuleCollider>();
    pill.SetRadius(0.5f);
    pill.SetHeight(3.0f);
    pill.SetDirection(2);
    pill.transform().SetPosition({30, 0, 0});

    MeshCollider& tile = Tile({40, 0, 0});
    tile.transform().SetLocalScale({2, 1, 2});  // corners at 1 m

    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        float distance;
        glm::vec3 normal;
    };
    const float apothem = 2 * kTileRadius * std::cos(30.0f * Mathf::Deg2Rad);
    const Case cases[] = {
        {"box from -x", {5, 0, 0}, Vec3::right, 3.0f, Vec3::left},
        {"box from +z", {10, 0, 5}, Vec3::back, 4.0f, Vec3::forward},
        {"box from above", {10, 3, 0}, Vec3::down, 2.5f, Vec3::up},
        {"ball from -x", {17, 0, 0}, Vec3::right, 2.0f, Vec3::left},
        {"ball from above", {20, 4, 0}, Vec3::down, 3.0f, Vec3::up},
        {"pill cap from -z", {30, 0, -5}, Vec3::forward, 3.5f, Vec3::back},
        {"pill side from above", {30, 2, 0.8f}, Vec3::down, 1.5f, Vec3::up},
        {"pill cap rim from above", {30, 2, 1.0f + 0.3f}, Vec3::down, 2.0f - 0.4f, glm::vec3(0, 0.8f, 0.6f)},
        {"tile top", {40.3f, 2, 0.2f}, Vec3::down, 2.0f - kTileTop, Vec3::up},
        {"tile bottom", {40, -2, 0}, Vec3::up, 2.0f - kTileTop, Vec3::down},
        {"tile flat side", {37, 0, 0}, Vec3::right, 3.0f - apothem, Vec3::left},
        {"tile corner", {40, 0, -3}, Vec3::forward, 3.0f - 2 * kTileRadius, Vec3::back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit, 100.0f));
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_TRUE(Near(hit.point, c.origin + c.direction * c.distance, 1e-4f));
        if (std::string(c.what) == "tile corner") {
            EXPECT_LT(hit.normal.z, -0.8f);  // one of the two faces meeting at the corner
        } else {
            EXPECT_TRUE(Near(hit.normal, glm::normalize(c.normal), 1e-4f))
                << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z;
        }
    }

    // A ray that starts inside a collider does not report it.
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, Vec3::up, 10.0f));
    EXPECT_FALSE(Physics::Raycast({40, 0, 0}, Vec3::right, 0.5f));
    // A zero direction hits nothing.
    EXPECT_FALSE(Physics::Raycast({5, 0, 0}, Vec3::zero, 10.0f));
}

TEST_F(PhysicsTest, MovedOrRescaledStaticColliderIsHitWhereItIsNow) {
    MeshCollider& tile = Tile({0, 0, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vec3::down, hit, 10.0f, kGround));

    // Sinking (as a tween moves it between steps): the next query sees the new height.
    tile.transform().SetPosition({0, -2, 0});
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, Vec3::down, hit, 10.0f, kGround));
    EXPECT_NEAR(hit.point.y, -2 + kTileTop, 1e-5f);

    // Slid sideways: the old place is empty, the new one is hit.
    tile.transform().SetPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 3, 0}, Vec3::down, 10.0f, kGround));
    ASSERT_TRUE(Physics::Raycast({5, 3, 0}, Vec3::down, hit, 10.0f, kGround));
    EXPECT_NEAR(hit.point.y, kTileTop, 1e-5f);

    // Moved through a parent, and scaled: the shape is rebuilt for the new scale.
    auto& board = GameObject::Create("board");
    tile.transform().SetParent(&board.transform(), true);
    board.transform().SetLocalScale({1, 3, 1});
    board.transform().SetPosition({1, 0, 0});
    ASSERT_TRUE(Physics::Raycast({6, 3, 0}, Vec3::down, hit, 10.0f, kGround));
    EXPECT_NEAR(hit.point.y, 3 * kTileTop, 1e-5f);
    EXPECT_NEAR(tile.bounds().max().y, 3 * kTileTop, 1e-5f);
    EXPECT_NEAR(tile.bounds().center.x, 6.0f, 1e-5f);

    // Without the automatic sync, queries keep the last synced pose until asked.
    Physics::SetAutoSyncTransforms(false);
    board.transform().SetPosition({-20, 0, 0});
    EXPECT_TRUE(Physics::Raycast({6, 3, 0}, Vec3::down, 10.0f, kGround));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({6, 3, 0}, Vec3::down, 10.0f, kGround));
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndFiltersLayersAndTriggers) {
    Tile({0, -1, 0}, "low");
    Tile({0, 1, 0}, "high");
    Box({0, 0, 0}, {1, 0.2f, 1}, "middle", Layers::Default);
    BoxCollider& zone = Box({0, 3, 0}, {2, 0.5f, 2}, "zone", Layers::Default);
    zone.SetIsTrigger(true);
    Box({0, 5, 0}, {1, 1, 1}, "ignored", Layers::IgnoreRaycast);

    const Ray down({0, 10, 0}, Vec3::down);
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.collider->name());
        return out;
    };
    const LayerMask noIgnore(~(1u << Layers::IgnoreRaycast));
    EXPECT_EQ(names(Physics::RaycastAll(down, 100, noIgnore)),
              (std::vector<std::string>{"zone", "high", "middle", "low"}));
    EXPECT_EQ(names(Physics::RaycastAll(down, 100, noIgnore, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"high", "middle", "low"}));
    EXPECT_EQ(names(Physics::RaycastAll(down, 100, kGround)), (std::vector<std::string>{"high", "low"}));
    EXPECT_EQ(names(Physics::RaycastAll(down, 9.0f)), (std::vector<std::string>{"ignored", "zone", "high"}));
    std::vector<RaycastHit> hits = Physics::RaycastAll(down);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(),
                               [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; }));

    // The global switch decides for UseGlobal.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(down, first, 100, noIgnore));
    EXPECT_EQ(first.collider->name(), "high");
    ASSERT_TRUE(Physics::Raycast(down, first, 100, noIgnore, QueryTriggerInteraction::Collide));
    EXPECT_EQ(first.collider->name(), "zone");
}

// The board's neighbourhood query: the colliders near a cell, in creation order, then a
// stable sort by distance puts the cell first and its ring in board order.
TEST_F(PhysicsTest, OverlapSphereAnswersInCreationOrder) {
    const float spacing = 2 * kTileRadius * std::cos(30.0f * Mathf::Deg2Rad);  // flat to flat
    std::vector<MeshCollider*> cells;
    // Axial coordinates of a board of radius 2, created in a scrambled order so that the
    // answer's order cannot come from positions.
    std::vector<glm::ivec2> axial;
    for (int q = -2; q <= 2; ++q) {
        for (int r = std::max(-2, -q - 2); r <= std::min(2, -q + 2); ++r) axial.push_back({q, r});
    }
    std::rotate(axial.begin(), axial.begin() + 7, axial.end());
    for (const glm::ivec2& a : axial) {
        const glm::vec3 p(spacing * (static_cast<float>(a.x) + static_cast<float>(a.y) * 0.5f), 0,
                          spacing * 0.8660254f * static_cast<float>(a.y));
        cells.push_back(&Tile(p, "cell " + std::to_string(a.x) + "," + std::to_string(a.y)));
    }
    Box({0, 0, 0}, {0.25f, 0.25f, 0.25f}, "not ground", Layers::Default);

    auto centreIt = std::find(axial.begin(), axial.end(), glm::ivec2(0, 0));
    MeshCollider* centre = cells[static_cast<std::size_t>(centreIt - axial.begin())];
    const glm::vec3 c = centre->transform().position();
    const float radius = 0.9f;  // the ring of six (0.43 m away) and nothing beyond (1 m)

    std::vector<Collider*> found = Physics::OverlapSphere(c, radius, kGround);
    // Exactly the cells whose nearest point is within the radius, in creation order.
    std::vector<Collider*> expected;
    for (MeshCollider* cell : cells) {
        if (glm::length(cell->ClosestPoint(c) - c) <= radius) expected.push_back(cell);
    }
    ASSERT_EQ(found, expected);
    ASSERT_EQ(found.size(), 7u);

    std::stable_sort(found.begin(), found.end(), [&](Collider* a, Collider* b) {
        return glm::length(a->transform().position() - c) < glm::length(b->transform().position() - c);
    });
    EXPECT_EQ(found.front(), centre);
    std::vector<Collider*> ring(found.begin() + 1, found.end());
    std::vector<Collider*> ringInBoardOrder;
    for (MeshCollider* cell : cells) {
        if (cell != centre && std::find(ring.begin(), ring.end(), cell) != ring.end()) ringInBoardOrder.push_back(cell);
    }
    EXPECT_EQ(ring, ringInBoardOrder);

    // The same question twice, and after a step, gives the same answer.
    EXPECT_EQ(Physics::OverlapSphere(c, radius, kGround), expected);
    Steps(3);
    EXPECT_EQ(Physics::OverlapSphere(c, radius, kGround), expected);

    // Touching counts; a hair beyond does not. The box's top is 0.125 m above its centre.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.625f, 0}, 0.5f, LayerMask::Of({Layers::Default})));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.625f, 0}, 0.499f, LayerMask::Of({Layers::Default})));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 1.0f));
}

TEST_F(PhysicsTest, SphereCastFindsTheFirstColliderTheSphereTouches) {
    Tile({0, 0, 0});
    Box({2, 0, 0}, {1, 1, 1}, "box");
    RaycastHit hit;
    // Down onto the tile's top: the centre stops one radius above it.
    ASSERT_TRUE(Physics::SphereCast({0, 3, 0}, 0.25f, Vec3::down, hit, 10.0f, kGround));
    EXPECT_NEAR(hit.distance, 3.0f - kTileTop - 0.25f, 0.01f);
    EXPECT_NEAR(hit.point.y, kTileTop, 0.01f);
    EXPECT_TRUE(Near(hit.normal, Vec3::up, 0.01f));
    // Sideways: a ray between the two would miss, the sphere grazes the box.
    EXPECT_FALSE(Physics::Raycast({2, 0.7f, -3}, Vec3::forward, 10.0f));
    ASSERT_TRUE(Physics::SphereCast({2, 0.7f, -3}, 0.3f, Vec3::forward, hit, 10.0f));
    EXPECT_EQ(hit.collider->name(), "box");
    // Masked out, and started overlapping: nothing.
    EXPECT_FALSE(Physics::SphereCast({2, 0.7f, -3}, 0.3f, Vec3::forward, hit, 10.0f, kGround));
    EXPECT_FALSE(Physics::SphereCast({2, 0, 0}, 0.3f, Vec3::up, hit, 10.0f));
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreNotInTheWorld) {
    MeshCollider& tile = Tile({0, 0, 0});
    const glm::vec3 above{0, 2, 0};
    EXPECT_TRUE(Physics::Raycast(above, Vec3::down, 5.0f));
    tile.SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, 5.0f));
    EXPECT_EQ(world.colliderCount(), 0);
    tile.SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(above, Vec3::down, 5.0f));
    tile.gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, 5.0f));
    tile.gameObject().SetActive(true);
    Destroy(tile.gameObject());
    EXPECT_FALSE(Physics::Raycast(above, Vec3::down, 5.0f));
    Steps(1);
    EXPECT_EQ(world.colliderCount(), 0);
}

}  // namespace
}  // namespace hex::testing
