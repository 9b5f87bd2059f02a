// The walkable mesh: welding declared polygons and triangles into linked polygons, building
// at scene load and after changes, and the NavMesh queries (which only work on a mesh wound
// the way the pathfinder needs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/nav/polygon_mesh.h"
#include "nav_test_support.h"

namespace hex::testing {
namespace {

// Checks the walkable mesh at two levels. The welding tests feed shapes straight to a
// NavPolygonMeshBuilder, call Finish and count polygons, links, border edges and rejections; the
// world tests put NavMeshSurface components in a scene and then ask the NavMesh queries. The
// helpers read a finished mesh: one gives twice the signed area of a triangle seen from above,
// positive when its corners run by decreasing atan2(z, x), and the other counts edges without a
// neighbour.
float TriArea2D(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    return (c.x - a.x) * (b.z - a.z) - (b.x - a.x) * (c.z - a.z);
}

// Reads only the first p.count neighbour slots of a polygon. A shared edge appears once in each of
// its two polygons, so borders plus twice the links give all edge slots: 54 + 2 * 156 = 61 * 6 on
// the four-ring board.
int BorderEdges(const NavPolygonMesh& mesh) {
    int borders = 0;
    for (const auto& p : mesh.polygons) {
        for (int e = 0; e < p.count; ++e)
            borders += p.neighbours[static_cast<std::size_t>(e)] == NavPolygonMesh::k_none;
    }
    return borders;
}

// --- Welding ---------------------------------------------------------------------------

TEST(NavPolygonMeshTest, HexBoardWeldsIntoLinkedPolygonsWhateverTheInputWinding) {
    enum class Winding { Increasing, Decreasing, Mixed };
    for (Winding winding : {Winding::Increasing, Winding::Decreasing, Winding::Mixed}) {
        SCOPED_TRACE(static_cast<int>(winding));
        NavPolygonMeshBuilder builder(0.01f, 45.0f);
        int i = 0;
        for (Hex h : HexBoard(4)) {
            // The increment sits behind the short-circuit, so i advances only in the Mixed pass,
            // where every second tile is reversed.
            const bool reversed = winding == Winding::Decreasing || (winding == Winding::Mixed && i++ % 2 == 1);
            builder.AddPolygon(HexCorners(HexCentre(h, 1.0f), 1.0f, reversed));
        }
        const NavPolygonMesh mesh = builder.Finish();
        // 61 tiles, 156 shared edges, 54 on the outline; V = 1 + E - F.
        EXPECT_EQ(mesh.polygons.size(), 61u);
        EXPECT_EQ(mesh.links, 156);
        EXPECT_EQ(BorderEdges(mesh), 54);
        EXPECT_EQ(mesh.vertices.size(), 150u);
        EXPECT_EQ(mesh.rejected, 0);
        for (const auto& p : mesh.polygons) {
            ASSERT_EQ(p.count, 6);
            const glm::vec3& a = mesh.vertices[p.vertices[0]];
            // Fans the hexagon from its first vertex into four triangles. All must come out
            // positive, so the finished polygon runs by decreasing atan2(z, x) even if its corners
            // were added the other way.
            for (int k = 1; k + 1 < p.count; ++k) {
                EXPECT_GT(TriArea2D(a, mesh.vertices[p.vertices[static_cast<std::size_t>(k)]],
                                    mesh.vertices[p.vertices[static_cast<std::size_t>(k + 1)]]),
                          0.0f);
            }
        }
    }
}

TEST(NavPolygonMeshTest, RejectsPolygonsThatCannotBeWalked) {
    struct Case {
        const char* name;
        std::vector<glm::vec3> vertices;
    };
    // Welding at 0.01 leaves two points of the first shape and one of the second, whose corners
    // are at most about 0.0057 apart. The collinear and edge-on shapes cover no area in the xz
    // plane. In the last, (0.5, 0, 1) lies inside the triangle of the other three corners and
    // makes a notch.
    const Case cases[] = {
        {"two distinct points", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        {"points within the weld tolerance", {{0, 0, 0}, {0.004f, 0, 0}, {0, 0, 0.004f}}},
        {"collinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
        {"edge-on from above", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"not convex", {{0, 0, 0}, {2, 0, 1}, {0, 0, 2}, {0.5f, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPolygonMeshBuilder builder(0.01f, 45.0f);
        builder.AddPolygon(c.vertices);
        const NavPolygonMesh mesh = builder.Finish();
        EXPECT_TRUE(mesh.empty());
        EXPECT_EQ(mesh.rejected, 1);
    }
}

TEST(NavPolygonMeshTest, ConvexPolygonsWithMoreThanSixVerticesAreSplitIntoLinkedPieces) {
    std::vector<glm::vec3> circle;
    for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 30.0f * 3.14159265f / 180.0f;
        circle.push_back({2.0f * std::cos(a), 0, 2.0f * std::sin(a)});
    }
    NavPolygonMeshBuilder builder(0.01f, 45.0f);
    builder.AddPolygon(circle);
    const NavPolygonMesh mesh = builder.Finish();
    ASSERT_EQ(mesh.polygons.size(), 3u);  // 6 + 6 + 4 vertices, fanned from the first
    // The pieces take vertices 0 to 5, then 0 and 5 to 9, then 0 and 9 to 11. The cuts 0-5 and 0-9
    // are the two links; they use up 4 of the 16 edge slots, which leaves 12 on the border.
    EXPECT_EQ(mesh.links, 2);
    EXPECT_EQ(mesh.vertices.size(), 12u);
    EXPECT_EQ(BorderEdges(mesh), 12);
}

TEST(NavPolygonMeshTest, NeighboursJoinOnlyWhereTheirEdgeVerticesMeet) {
    struct Case {
        const char* name;
        glm::vec3 shift;  // of the second square, which should touch the first along x = 1
        int links;
    };
    // An edge links only when both its end vertices weld. The 0.05 step shows that height counts
    // in the distance too. In the T-junction the second square's edge runs from z = 0.5 to 1.5, so
    // it overlaps the first's without sharing a corner.
    const Case cases[] = {
        {"touching", {0, 0, 0}, 1},
        {"gap within the tolerance", {0.005f, 0, 0}, 1},
        {"gap beyond the tolerance", {0.02f, 0, 0}, 0},
        {"a step in height", {0, 0.05f, 0}, 0},
        {"half an edge (T-junction)", {0, 0, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPolygonMeshBuilder builder(0.01f, 45.0f);
        const glm::vec3 s = c.shift;
        const std::vector<glm::vec3> first = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
        const std::vector<glm::vec3> second = {glm::vec3(1, 0, 0) + s, glm::vec3(2, 0, 0) + s, glm::vec3(2, 0, 1) + s,
                                               glm::vec3(1, 0, 1) + s};
        builder.AddPolygon(first);
        builder.AddPolygon(second);
        const NavPolygonMesh mesh = builder.Finish();
        EXPECT_EQ(mesh.polygons.size(), 2u);
        EXPECT_EQ(mesh.links, c.links);
    }
}

TEST(NavPolygonMeshTest, TrianglesAreWalkableWhenTheyFaceUpNoSteeperThanTheSlopeLimit) {
    const auto quad = [](float degrees) {
        const float a = degrees * 3.14159265f / 180.0f;
        const float rise = std::tan(a);
        return std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}, {1, rise, 1}, {0, rise, 1}};
    };
    // Unlike AddPolygon, which takes either winding, AddTriangles reads the winding as the side
    // that faces up. Both lists cut the quad along the diagonal 0-2, which is the one link when
    // both halves are kept.
    const std::vector<std::uint32_t> up = {0, 3, 2, 0, 2, 1};    // counter-clockwise from above
    const std::vector<std::uint32_t> down = {0, 1, 2, 0, 2, 3};  // the same faces, turned over
    struct Case {
        const char* name;
        float tilt;
        const std::vector<std::uint32_t>* indices;
        std::size_t polygons;
        int links;
    };
    const Case cases[] = {
        {"flat", 0, &up, 2, 1},
        {"flat, facing down", 0, &down, 0, 0},
        {"30 degrees", 30, &up, 2, 1},
        {"60 degrees", 60, &up, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavPolygonMeshBuilder builder(0.01f, 45.0f);
        builder.AddTriangles(quad(c.tilt), *c.indices);
        const NavPolygonMesh mesh = builder.Finish();
        EXPECT_EQ(mesh.polygons.size(), c.polygons);
        EXPECT_EQ(mesh.links, c.links);
        // Triangles that face down or are too steep are left out without counting as rejected. The
        // list below does count, because its index 7 is past the quad's four vertices.
        EXPECT_EQ(mesh.rejected, 0);
    }
    NavPolygonMeshBuilder builder(0.01f, 45.0f);
    const std::vector<std::uint32_t> broken = {0, 3, 7};
    builder.AddTriangles(quad(0), broken);
    EXPECT_EQ(builder.Finish().rejected, 1);
}

// --- The world's mesh ------------------------------------------------------------------

using NavMeshWorldTest = NavTest;

TEST_F(NavMeshWorldTest, SceneThatDeclaresASurfaceHasItsMeshBeforeItsFirstFrame) {
    NavMeshAgent* agent = nullptr;
    SceneManager::RegisterScene("Board", [&](Scene&) {
        // The agent comes first and wakes first; the surface still counts for it.
        auto& go = GameObject::Create("Agent");
        go.transform().SetPosition({1, 0.4f, 1});
        agent = &go.AddComponent<NavMeshAgent>();
        MakeBoard(4, 0.25f);
    });
    ASSERT_TRUE(SceneManager::LoadScene("Board"));
    // No frame has run since LoadScene returned, so the mesh must already be there, made in one
    // build from 61 separate AddPolygon calls.
    EXPECT_TRUE(world.hasMesh());
    EXPECT_EQ(world.lastBuild().polygons, 61);
    EXPECT_EQ(world.lastBuild().builds, 1);
    ASSERT_TRUE(agent->isOnNavMesh());
    // Placed on the surface: the transform's y moved onto the tile tops.
    EXPECT_NEAR(agent->transform().position().y, 0.25f, 1e-3f);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 1, 0}, 2, hit));
}

TEST_F(NavMeshWorldTest, RebuildsWhenASurfaceChangesAndOnlyFromContributingSurfaces) {
    NavMeshSurface& board = MakeBoard(2);
    NavMeshHit hit;
    const glm::vec3 island(20, 0, 0);
    // No frame runs before this query either, yet the board's 19 AddPolygon calls must already
    // have ended in a single build once it has answered.
    EXPECT_FALSE(NavMesh::SamplePosition(island, 0.5f, hit));
    EXPECT_EQ(world.lastBuild().builds, 1);

    auto& extra = GameObject::Create("Island").AddComponent<NavMeshSurface>();
    extra.AddPolygon(HexCorners(island, 1.0f));
    EXPECT_TRUE(NavMesh::SamplePosition(island, 0.5f, hit));
    EXPECT_EQ(world.lastBuild().polygons, 20);

    // Takes the island out in three ways: component disabled, game object inactive, polygons
    // cleared. The earlier state is undone each time, so a single cause is at work at each query.
    extra.SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition(island, 0.5f, hit));
    extra.SetEnabled(true);
    extra.gameObject().SetActive(false);
    EXPECT_FALSE(NavMesh::SamplePosition(island, 0.5f, hit));
    extra.gameObject().SetActive(true);
    extra.Clear();
    EXPECT_FALSE(NavMesh::SamplePosition(island, 0.5f, hit));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));

    // The island's surface is enabled again but was cleared, so with the board gone nothing
    // contributes polygons, and the world must drop its mesh rather than keep the last one.
    Destroy(board.gameObject());
    Frames(1);
    EXPECT_FALSE(world.hasMesh());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, hit));
}

TEST_F(NavMeshWorldTest, SamplePositionFindsTheNearestSurfacePointWithinTheDistance) {
    MakeBoard(4, 0.3f);
    // That tile's centre is at x = 4 * sqrt(3) and its flat side sqrt(3) / 2 further out, so along
    // z = 0 the board ends at about x = 7.79.
    const float edge = 4.5f * kSqrt3;  // flat side of the tile at q = 4, r = 0
    struct Case {
        const char* name;
        glm::vec3 point;
        float maxDistance;
        bool found;
        glm::vec3 position;
    };
    const Case cases[] = {
        {"above a tile", {0.2f, 1.3f, 0.1f}, 2, true, {0.2f, 0.3f, 0.1f}},
        {"beside the outer edge", {edge + 0.5f, 0.3f, 0}, 1, true, {edge, 0.3f, 0}},
        {"beside, too far", {edge + 0.5f, 0.3f, 0}, 0.4f, false, {}},
        {"far below", {0, -5, 0}, 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_LT(glm::length(hit.position - c.position), 0.01f);
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.position), 0.01f);
        EXPECT_LT(glm::length(hit.normal - glm::vec3(0, 1, 0)), 1e-4f);
    }
}

// A ray cast walks polygon to polygon through their shared edges; with the winding the
// pathfinder does not expect it stops at the first polygon. Both input windings must work.
class NavMeshWindingTest : public NavTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavMeshWindingTest, RaycastCrossesTheBoardAndStopsAtItsBorder) {
    MakeBoard(4, 0.0f, GetParam());
    const float edge = 4.5f * kSqrt3;
    NavMeshHit hit;
    // Raycast returns true when the ray is blocked. This one ends inside the board, so it returns
    // false and hit.position is the target itself.
    EXPECT_FALSE(NavMesh::Raycast({-6, 0, 0.3f}, {6, 0, -0.3f}, hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_LT(glm::length(hit.position - glm::vec3(6, 0, -0.3f)), 1e-3f);

    EXPECT_TRUE(NavMesh::Raycast({0, 0, 0}, {20, 0, 0}, hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, edge, 1e-2f);
    EXPECT_NEAR(hit.distance, edge, 1e-2f);
    EXPECT_LT(glm::length(hit.normal - glm::vec3(-1, 0, 0)), 1e-3f);  // back towards the ray

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0.3f}, {6, 0, -0.3f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(path.corners.size(), 2u);  // in plain sight
}

INSTANTIATE_TEST_SUITE_P(BothWindings, NavMeshWindingTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Decreasing" : "Increasing"); });

TEST_F(NavMeshWorldTest, CalculatePathGoesAroundHolesAndStopsShortOfUnreachableTargets) {
    // A wall of missing tiles across the middle, open only at the top and bottom rows.
    MakeBoard(HexBoard(4, [](Hex h) { return h.q == 0 && std::abs(h.r) <= 3; }));
    auto& island = GameObject::Create("Island").AddComponent<NavMeshSurface>();
    island.AddPolygon(HexCorners({30, 0, 0}, 1.0f));

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {3, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.corners.size(), 2u);
    float length = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    // The direct line is 6 long. The wall's end tile (0, 3) reaches z = 5.5 and the other end
    // mirrors it, so a way round goes at least 5.5 out and 5.5 back, 11 in all.
    EXPECT_GT(length, 10.0f);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({-3, 0, 0}, {3, 0, 0}, hit));

    // The island shares no edge with the board, so no path can arrive. The call still returns
    // true, with a way to a point on the board.
    ASSERT_TRUE(NavMesh::CalculatePath({-3, 0, 0}, {30, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_LT(path.corners.back().x, 8.0f);

    // The path still holds the partial result here, so a failed call must reset both status and
    // corners.
    EXPECT_FALSE(NavMesh::CalculatePath({-3, 10, 0}, {3, 0, 0}, path));  // source off the mesh
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
}

}  // namespace
}  // namespace hex::testing
