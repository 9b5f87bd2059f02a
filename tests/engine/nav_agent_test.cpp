// Agents on a 61-tile hexagon board: arriving, path state, entering and leaving the mesh,
// settings that change on the way, and a crowd of 60 crossing itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "nav_test_support.h"

namespace hex::testing {
namespace {

using NavAgentTest = NavTest;

// Sends agents across a small hexagon mesh and checks what callers can observe: path state,
// remaining distance, velocity and the transform. The tests build the board first, then create
// agents, which join the mesh as they are enabled, and then send them. SetDestination only files a
// request; the path appears on a following frame, so arrival is usually read as having neither a
// path nor a pending one. Several tests pass RunUntil a condition that also records measurements
// while the frames run. Distances to goals are mostly measured in the ground plane, ignoring
// height.
float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST_F(NavAgentTest, ReachesItsDestinationAndStopsWithinTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    const Case cases[] = {{0, true}, {0, false}, {0.6f, true}, {0.6f, false}};
    // One board serves all four cases, so each case must remove its agent before the next one
    // starts.
    MakeBoard(4, 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stop " << c.stoppingDistance << " braking " << c.autoBraking);
        NavMeshAgent& agent = MakeAgent({-5, 0.2f, 1}, 0.25f, [&](NavMeshAgent& a) {
            a.SetStoppingDistance(c.stoppingDistance);
            a.SetAutoBraking(c.autoBraking);
        });
        const glm::vec3 goal(5, 0.2f, -1);
        ASSERT_TRUE(agent.SetDestination(goal));
        Frames(10);
        EXPECT_TRUE(agent.hasPath());
        EXPECT_GT(agent.remainingDistance(), c.stoppingDistance);
        EXPECT_GT(glm::length(agent.velocity()), 1.0f);
        ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }, 10));
        EXPECT_LE(agent.remainingDistance(), c.stoppingDistance + 1e-3f);
        // Braking comes to rest at the stopping distance; without, it may run a little in.
        const float gap = Flat(agent.transform().position(), goal);
        EXPECT_LE(gap, c.stoppingDistance + 1e-3f);
        // With a stopping distance of 0.6, braking must end between 0.598 and 0.601 from the goal,
        // while coasting may end as near as 0.5. With a stopping distance of 0 the lower bound is
        // negative and only the upper one matters.
        EXPECT_GE(gap, c.stoppingDistance - (c.autoBraking ? 2e-3f : 0.1f));
        EXPECT_NEAR(agent.transform().position().y, 0.2f, 1e-3f);  // kept on the tile tops
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
        EXPECT_FALSE(agent.pathPending());
        EXPECT_LT(glm::length(agent.velocity()), 1e-4f);
        // It stays where it arrived.
        const glm::vec3 rest = agent.transform().position();
        Frames(30);
        EXPECT_LT(glm::length(agent.transform().position() - rest), 1e-4f);
        Destroy(agent.gameObject());
        // A frame lets the destruction go through; otherwise the old agent would stand near the
        // goal and hold off the next one.
        Frames(1);
    }
}

TEST_F(NavAgentTest, PathIsPendingUntilTheCrowdHasComputedIt) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-4, 0, 0});
    // An agent without any request reports no path and zero distance, the same as after arrival,
    // so callers cannot tell the two apart from these values.
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);  // nothing to go to

    // Sent to where it stands: it has arrived once the path is there, without moving.
    ASSERT_TRUE(agent.SetDestination(agent.transform().position()));
    EXPECT_TRUE(agent.pathPending());
    Frames(1);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LE(agent.remainingDistance(), 1e-3f);
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(-4, 0, 0)), 1e-4f);

    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    // With a request pending and no earlier path, the length is unknown. Infinity keeps a test
    // such as remainingDistance <= stoppingDistance from reading as arrived.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_LT(glm::length(agent.destination() - glm::vec3(4, 0, 0)), 1e-3f);

    Frames(1);
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    // The straight way from x = -4 to x = 4 is 8; the tolerance covers what the agent walks in
    // this one frame.
    EXPECT_NEAR(agent.remainingDistance(), 8.0f, 0.1f);

    // A new destination keeps the old path until the new one is ready.
    Frames(20);
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    Frames(1);
    EXPECT_FALSE(agent.pathPending());
    // The board has no holes, so the path is a straight line and its length equals the direct
    // distance.
    EXPECT_NEAR(agent.remainingDistance(), glm::length(glm::vec3(0, 0, 5) - agent.transform().position()), 0.05f);

    // Resetting clears path, request and distance at once, but the agent still needs some frames
    // to slow down, hence the wait on its velocity.
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent.velocity()) < 1e-3f; }, 2));
}

TEST_F(NavAgentTest, RemainingDistanceFollowsThePathAroundAHole) {
    // Removing r = -3 to 3 from the column q = 0 leaves just its two end tiles, r = -4 and r = 4,
    // as crossings. The direct way of 6 becomes a detour of more than 10.
    MakeBoard(HexBoard(4, [](Hex h) { return h.q == 0 && std::abs(h.r) <= 3; }));
    NavMeshAgent& agent = MakeAgent({-3, 0, 0});
    ASSERT_TRUE(agent.SetDestination({3, 0, 0}));
    Frames(1);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(agent.transform().position(), {3, 0, 0}, path));
    float length = 0;
    // The expected length is the sum of the segments between corners, starting where the agent
    // stands after the frame, so both figures are measured from the same point.
    for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::length(path.corners[i] - path.corners[i - 1]);
    EXPECT_GT(agent.remainingDistance(), 10.0f);
    EXPECT_NEAR(agent.remainingDistance(), length, 0.3f);
    EXPECT_TRUE(RunUntil([&] { return !agent.hasPath(); }, 15));
    EXPECT_LT(Flat(agent.transform().position(), {3, 0, 0}), 0.01f);
}

TEST_F(NavAgentTest, AgentEnabledFarFromTheMeshIsOffItAndCannotBeSent) {
    MakeBoard();
    // The three places miss the mesh in different ways: far to the side, well below it, and too
    // high above it.
    for (glm::vec3 at : {glm::vec3(100, 0, 100), glm::vec3(0, -6, 0), glm::vec3(0, 5, 0)}) {
        SCOPED_TRACE(::testing::Message() << at.x << "," << at.y << "," << at.z);
        NavMeshAgent& agent = MakeAgent(at);
        EXPECT_FALSE(agent.isOnNavMesh());
        EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
        EXPECT_FALSE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        // Off the mesh the distance is infinite, unlike the zero that an idle agent on the mesh
        // reports.
        EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
        Frames(5);
        EXPECT_EQ(agent.transform().position(), at);  // nobody moved it
        EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
    }
    // The agents from all three cases are still alive. Registration counts enabled agents wherever
    // they stand, while the crowd holds those on the mesh.
    EXPECT_EQ(world.registeredAgentCount(), 3);
    EXPECT_EQ(world.crowdAgentCount(), 0);
}

TEST_F(NavAgentTest, DisabledAgentMovedElsewhereReentersTheMeshWhereItNowIs) {
    MakeBoard(4, 0.1f);
    NavMeshAgent& agent = MakeAgent({-4, 0.1f, 0});
    ASSERT_TRUE(agent.SetDestination({4, 0.1f, 0}));
    Frames(30);
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Disabling removes the agent from the crowd immediately, without waiting for a frame.
    EXPECT_EQ(world.crowdAgentCount(), 0);
    // Pushed by something else while the agent is off: a little high, as physics leaves it.
    agent.transform().SetPosition({1, 0.6f, 3});
    Frames(3);
    // Exact equality: a disabled agent must not write to its transform, not even to settle it onto
    // the tiles.
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0.6f, 3));

    agent.SetEnabled(true);
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());  // the old path went with the disable
    // Enabling drops the agent from y = 0.6 onto the tile top at 0.1 straight away, and the
    // simulated position agrees with the transform.
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(1, 0.1f, 3)), 1e-3f);
    EXPECT_LT(glm::length(agent.nextPosition() - glm::vec3(1, 0.1f, 3)), 1e-3f);
    ASSERT_TRUE(agent.SetDestination({1, 0.1f, -3}));
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 5));
    EXPECT_LT(Flat(agent.transform().position(), {1, 0.1f, -3}), 0.01f);

    // Moved off the board while disabled: enabled off the mesh.
    agent.gameObject().SetActive(false);
    agent.transform().SetPosition({0, -4, 0});
    agent.gameObject().SetActive(true);
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, TransformMovedWhileEnabledMovesTheAgentAndKeepsItsDestination) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Frames(20);
    agent.transform().SetPosition({0, 0.3f, 4});  // a tween, a kinematic push
    Frames(1);
    // The height snaps back to the mesh. The 0.1 leaves room for a step walked towards the
    // destination in the same frame.
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(0, 0, 4)), 0.1f);
    // Either state is acceptable here, since the move may need a new path; what matters is that
    // the destination is not lost.
    EXPECT_TRUE(agent.hasPath() || agent.pathPending());
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 6));
    EXPECT_LT(Flat(agent.transform().position(), {5, 0, 0}), 0.01f);

    // Off the board: the agent leaves the mesh, and comes back when moved back.
    agent.transform().SetPosition({50, 0, 0});
    Frames(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    // The agent rejoins the mesh on the next frame through the transform alone, without being
    // disabled or warped.
    agent.transform().SetPosition({1, 0, 1});
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-4, 0, 0});
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    Frames(5);
    ASSERT_TRUE(agent.Warp({2, 0.5f, 2}));
    // No frame has run since the warp, so the transform itself must already be on the mesh,
    // lowered from y = 0.5 to 0.
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(2, 0, 2)), 1e-3f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    // Ten frames show that the crowd no longer steers the agent towards its old destination.
    Frames(10);
    EXPECT_LT(glm::length(agent.transform().position() - glm::vec3(2, 0, 2)), 1e-3f);
    // A warp to a place without mesh returns false and also takes the agent off the mesh; it does
    // not stay attached at its old spot. A later warp onto the board brings it back.
    EXPECT_FALSE(agent.Warp({40, 0, 0}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.Warp({0, 0, 0}));
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, SpeedStoppingAndAvoidanceSettingsTakeEffectOnTheWay) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-6, 0, 0}, 0.25f, [](NavMeshAgent& a) { a.SetSpeed(1.0f); });
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    float fastest = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // Keeping the maximum over 60 frames checks both sides: the agent reaches speed 1 and at
        // no sampled frame exceeds it by more than 0.02.
        fastest = std::max(fastest, glm::length(agent.velocity()));
    }
    EXPECT_NEAR(fastest, 1.0f, 0.02f);

    // Both settings change while the agent is walking and no new destination is set, so they must
    // apply to the path already in use.
    agent.SetSpeed(3.0f);
    agent.SetObstacleAvoidanceType(ObstacleAvoidanceType::High);
    Frames(60);
    EXPECT_NEAR(glm::length(agent.velocity()), 3.0f, 0.05f);

    // Stopping holds the agent but keeps its path and remaining distance, unlike ResetPath, so
    // clearing the flag is enough to resume.
    agent.SetIsStopped(true);
    ASSERT_TRUE(RunUntil([&] { return glm::length(agent.velocity()) < 1e-3f; }, 2));
    const glm::vec3 held = agent.transform().position();
    Frames(20);
    EXPECT_LT(glm::length(agent.transform().position() - held), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 1.0f);

    agent.SetIsStopped(false);
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }, 6));
    EXPECT_LT(Flat(agent.transform().position(), {6, 0, 0}), 0.01f);
}

TEST_F(NavAgentTest, TurnsTowardsItsTravelUnlessToldNotToAndCanLeaveTheTransformAlone) {
    MakeBoard();
    NavMeshAgent& turning = MakeAgent({-4, 0, -2});
    NavMeshAgent& still = MakeAgent({-4, 0, 2}, 0.25f, [](NavMeshAgent& a) { a.SetUpdateRotation(false); });
    // The crowd still simulates this agent, but its transform is left to the caller. nextPosition
    // reports where the simulation has taken it.
    NavMeshAgent& ghost = MakeAgent({-4, 0, 0}, 0.25f, [](NavMeshAgent& a) { a.SetUpdatePosition(false); });
    for (NavMeshAgent* a : {&turning, &still, &ghost}) {
        const glm::vec3 p = a->transform().position();
        // Each agent keeps its own z, so all three travel straight along +x and their lanes stay 2
        // apart.
        ASSERT_TRUE(a->SetDestination({4, 0, p.z}));
    }
    Frames(60);
    // Travelling +x; 120 degrees/s turns the 90 degrees from +z within the second.
    EXPECT_GT(glm::dot(turning.transform().forward(), glm::vec3(1, 0, 0)), 0.99f);
    EXPECT_TRUE(Quat::Approximately(still.transform().rotation(), Quat::identity));
    EXPECT_EQ(ghost.transform().position(), glm::vec3(-4, 0, 0));
    EXPECT_GT(ghost.nextPosition().x, -2.0f);
}

TEST_F(NavAgentTest, UnreachableDestinationGivesAPartialPathToTheNearestPoint) {
    MakeBoard();
    auto& island = GameObject::Create("Island").AddComponent<NavMeshSurface>();
    // The island is part of the mesh but shares no edge with the board, so the destination itself
    // is valid and only the route to it is missing.
    island.AddPolygon(HexCorners({30, 0, 0}, 1.0f));
    NavMeshAgent& agent = MakeAgent({0, 0, 0});
    ASSERT_TRUE(agent.SetDestination({30, 0, 0}));
    Frames(1);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath(); }, 6));
    // At the board's edge, its radius in from the border.
    EXPECT_NEAR(agent.transform().position().x, 4.5f * kSqrt3 - agent.radius(), 0.01f);
    // The distance counts to the end of the partial path, so it reaches zero although the
    // requested point is still far away.
    EXPECT_LE(agent.remainingDistance(), 1e-3f);
}

TEST_F(NavAgentTest, DestinationsOnTheBorderAreMovedInByTheAgentsRadius) {
    MakeBoard();
    const float edge = 4.5f * kSqrt3;  // the flat side of the tile at q = 4, r = 0
    // The outline's notch between the tiles at q = 4, r = 0 and q = 3, r = 1.
    const glm::vec3 notch = HexCentre({4, 0}, kTile) + glm::vec3(0, 0, kTile);
    struct Case {
        const char* name;
        glm::vec3 target;
    };
    const Case cases[] = {{"on the edge", {edge, 0, 0}}, {"beyond the edge", {edge + 1, 0, 0}}, {"in a notch", notch}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& agent = MakeAgent({0, 0, 0});
        // Even a target a whole unit beyond the board is accepted, because it is moved to a
        // reachable point on the mesh.
        ASSERT_TRUE(agent.SetDestination(c.target));
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Invalid);  // not computed yet
        ASSERT_TRUE(RunUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 6));
        EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
        EXPECT_LE(agent.remainingDistance(), 1e-3f);  // arrived, not blocked by the border
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(agent.transform().position(), 0.01f, hit));
        // Its radius from the border: the nearest border a ray cast around meets.
        const glm::vec3 p = agent.transform().position();
        float nearest = std::numeric_limits<float>::infinity();
        // 64 rays lie 5.6 degrees apart, so one is within 2.8 degrees of the perpendicular to a
        // straight border. That lengthens its hit by about 0.1 percent, well inside the 0.01
        // tolerance.
        for (int k = 0; k < 64; ++k) {
            const float a = static_cast<float>(k) * 2 * Mathf::PI / 64;
            NavMeshHit wall;
            if (NavMesh::Raycast(p, p + glm::vec3(std::cos(a), 0, std::sin(a)) * 3.0f, wall)) {
                nearest = std::min(nearest, wall.distance);
            }
        }
        EXPECT_NEAR(nearest, agent.radius(), 0.01f);
        Destroy(agent.gameObject());
        Frames(1);
    }
}

TEST_F(NavAgentTest, AgentsSentToOneSpotAllStopAroundIt) {
    MakeBoard();
    const glm::vec3 spot(1, 0, 0.5f);
    std::vector<NavMeshAgent*> agents;
    for (glm::vec3 from : {glm::vec3(-4, 0, 0), glm::vec3(5, 0, 1), glm::vec3(0, 0, -4), glm::vec3(1, 0, 4)}) {
        agents.push_back(&MakeAgent(from));
        ASSERT_TRUE(agents.back()->SetDestination(spot));
    }
    // Only one fits on the spot; the others stop where they are held off it (and may be
    // moved on afterwards, making way for the next).
    std::vector<float> stoppedAt(agents.size(), -1.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            // The loop has no early exit, so every agent's stop is recorded in the frame it
            // happens even while others are still walking.
            bool all = true;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const bool walking = agents[i]->hasPath() || agents[i]->pathPending();
                // The first stop alone is kept, with -1 meaning not stopped yet. Later readings
                // could differ, because neighbours may push a stopped agent aside.
                if (!walking && stoppedAt[i] < 0) stoppedAt[i] = agents[i]->remainingDistance();
                all = all && !walking;
            }
            return all;
        },
        6));
    int onSpot = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        // Two radii is the centre distance of two touching agents, so nobody gives up further out
        // than direct contact with the one on the spot.
        EXPECT_LE(stoppedAt[i], 2 * agents[i]->radius() + 0.01f) << i;
        onSpot += stoppedAt[i] <= 1e-3f;
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            EXPECT_GT(Flat(agents[i]->transform().position(), agents[j]->transform().position()), 0.45f)
                << i << " " << j;
        }
    }
    EXPECT_GE(onSpot, 1);
    Frames(60);  // and they stay stopped
    for (NavMeshAgent* a : agents) EXPECT_FALSE(a->hasPath());
}

TEST_F(NavAgentTest, RebuildingTheMeshKeepsAgentsWalkingToTheirDestinations) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-5, 0, 0});
    ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
    Frames(30);
    const float before = agent.transform().position().x;
    // A new surface anywhere forces the mesh to be built again. It lies apart from the board, so
    // the agent's route stays the same shape.
    auto& extra = GameObject::Create("Extra").AddComponent<NavMeshSurface>();
    extra.AddPolygon(HexCorners({30, 0, 0}, 1.0f));
    Frames(1);
    // The first build came from the board and the second from the extra surface.
    EXPECT_EQ(world.lastBuild().builds, 2);
    EXPECT_TRUE(agent.isOnNavMesh());
    // The agent must have moved on during the rebuild frame, not been put back or held while its
    // path was renewed.
    EXPECT_GT(agent.transform().position().x, before);
    ASSERT_TRUE(RunUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 6));
    EXPECT_LT(Flat(agent.transform().position(), {5, 0, 0}), 0.01f);
}

TEST_F(NavAgentTest, NothingMovesWhileTimeIsStopped) {
    MakeBoard();
    NavMeshAgent& agent = MakeAgent({-4, 0, 0});
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    Frames(10);
    Time::SetTimeScale(0);
    const glm::vec3 held = agent.transform().position();
    Frames(10);
    // Exact equality: at time scale 0 no simulation step may touch the position, not even by
    // rounding.
    EXPECT_EQ(agent.transform().position(), held);
    Time::SetTimeScale(1);
    // Walking resumes from the kept path as soon as time runs; no destination is set again.
    Frames(10);
    EXPECT_GT(agent.transform().position().x, held.x);
}

TEST_F(NavAgentTest, CrowdGrowsPastItsFirstCapacityAndForgetsDestroyedAgents) {
    MakeBoard();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 100; ++i) {
        // A 10 by 10 grid, x from -6 to 4.8 and z from -5 to 4.9. Its corners can fall outside the
        // hexagon, so the test counts the agents that landed on the mesh instead of expecting all
        // 100.
        const float x = -6.0f + 1.2f * static_cast<float>(i % 10);
        const float z = -5.0f + 1.1f * static_cast<float>(i / 10);
        agents.push_back(&MakeAgent({x, 0, z}, 0.2f));
    }
    int onMesh = 0;
    for (NavMeshAgent* a : agents) onMesh += a->isOnNavMesh();
    EXPECT_EQ(world.crowdAgentCount(), onMesh);
    // The lower bound keeps the test meaningful: with few agents on the mesh the crowd would not
    // have to grow.
    EXPECT_GT(onMesh, 64);
    for (NavMeshAgent* a : agents) {
        if (a->isOnNavMesh()) {
            EXPECT_TRUE(a->SetDestination({0, 0, 0}));
        }
    }
    Frames(30);
    for (NavMeshAgent* a : agents) {
        if (a->isOnNavMesh()) {
            EXPECT_GT(glm::length(a->velocity()), 0.0f);
        }
    }
    // Every second agent goes, 50 of 100, and the count afterwards includes those standing off the
    // mesh. The frame in between lets the destruction take effect.
    for (std::size_t i = 0; i < agents.size(); i += 2) Destroy(agents[i]->gameObject());
    Frames(1);
    EXPECT_EQ(world.registeredAgentCount(), 50);
}

TEST_F(NavAgentTest, StandingAgentsMakeWayForOnesWalkingThroughThem) {
    constexpr float kRadius = 0.25f;
    MakeBoard();
    // A block of standing agents with gaps narrower than a body, and five walkers that have
    // to cross it to spots on the far side.
    std::vector<NavMeshAgent*> all;
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 7; ++row) {
            // Columns are 0.8 apart and rows 0.7, while a body is 0.5 wide, leaving gaps of 0.3
            // and 0.2 to squeeze through.
            const float x = -1.6f + 0.8f * static_cast<float>(column);
            all.push_back(&MakeAgent({x, 0, -2.1f + 0.7f * static_cast<float>(row)}, kRadius));
        }
    }
    std::vector<NavMeshAgent*> walkers;
    std::vector<glm::vec3> goals;
    for (int row = 0; row < 5; ++row) {
        // The walkers' rows run from -1.4 to 1.4 in steps of 0.7 and so line up with the middle
        // five standing rows. Each walker heads straight at a line of five agents.
        const float z = -1.4f + 0.7f * static_cast<float>(row);
        walkers.push_back(&MakeAgent({-5, 0, z}, kRadius));
        goals.push_back({5, 0, z});
        ASSERT_TRUE(walkers.back()->SetDestination(goals.back()));
        all.push_back(walkers.back());
    }
    std::vector<float> endedAt(walkers.size(), -1.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            bool done = true;
            for (std::size_t i = 0; i < walkers.size(); ++i) {
                const bool walking = walkers[i]->hasPath() || walkers[i]->pathPending();
                // Records the gap to the goal when the walker first stops; afterwards another
                // walker may still nudge it.
                if (!walking && endedAt[i] < 0) endedAt[i] = Flat(walkers[i]->transform().position(), goals[i]);
                done = done && !walking;
            }
            return done;
        },
        20));
    // Through the block to their spots; a walker may stop short when another stands there.
    for (std::size_t i = 0; i < walkers.size(); ++i) EXPECT_LE(endedAt[i], 2 * kRadius) << i;
    // At least three of the five must reach their exact spot, so stopping short remains the
    // exception.
    EXPECT_GE(std::count_if(endedAt.begin(), endedAt.end(), [](float d) { return d <= 1e-3f; }), 3);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // This covers the standing agents too: stepping aside must not leave them with a path of
        // their own.
        EXPECT_FALSE(all[i]->hasPath());
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GT(Flat(all[i]->transform().position(), all[j]->transform().position()), 2 * kRadius - 0.05f);
        }
    }
}

// Two blocks of 30 agents swap sides of the board: each block moves 7 m across, straight
// through the other. Run on boards declared in both windings: with the winding the crowd
// does not expect, agents cannot cross from one polygon to the next.
class NavCrowdTest : public NavTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavCrowdTest, SixtyAgentsSwapSidesWithoutOverlappingOrLeavingTheBoard) {
    constexpr float kRadius = 0.25f;
    constexpr float kY = 0.5f;
    // The parameter picks the winding of the tile polygons; the expectations are the same for
    // both.
    MakeBoard(4, kY, GetParam());
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> goals;
    for (float side : {-1.0f, 1.0f}) {
        for (int column = 0; column < 5; ++column) {
            for (int row = 0; row < 6; ++row) {
                // Starts lie at x = 1.5 to 5.5 on either side and z = -2.5 to 2.5, one unit apart.
                const glm::vec3 start(side * (1.5f + static_cast<float>(column)), kY, -2.5f + static_cast<float>(row));
                agents.push_back(&MakeAgent(start, kRadius));
                // An agent starting at x = -1.5 goes to 5.5 and one at -5.5 goes to 1.5, so each
                // block's goals are exactly the other block's starting places.
                goals.push_back(start - glm::vec3(side * 7.0f, 0, 0));
            }
        }
    }
    // Destinations are set after all agents exist, so both blocks set off together and meet in the
    // middle.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->isOnNavMesh()) << i;
        ASSERT_TRUE(agents[i]->SetDestination(goals[i])) << i;
    }
    // Each agent's path ends once: at its goal, or (blocked) within two radii of it.
    std::vector<float> endedAt(agents.size(), -1.0f);
    float closest = std::numeric_limits<float>::infinity();
    // The condition doubles as the measuring step: whenever it runs it checks each agent against
    // the mesh and updates the closest approach over all pairs, not just those still walking.
    const auto allEnded = [&] {
        bool all = true;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const glm::vec3 p = agents[i]->transform().position();
            NavMeshHit hit;
            // Centres stay on the mesh, and on its surface.
            EXPECT_TRUE(NavMesh::SamplePosition(p, 0.01f, hit)) << i;
            for (std::size_t j = i + 1; j < agents.size(); ++j) {
                // Keeps the smallest centre distance seen during the whole crossing, which the
                // limit of 0.35 is later applied to.
                closest = std::min(closest, Flat(p, agents[j]->transform().position()));
            }
            const bool walking = agents[i]->hasPath() || agents[i]->pathPending();
            if (!walking && endedAt[i] < 0) endedAt[i] = Flat(p, goals[i]);
            all = all && !walking;
        }
        return all;
    };
    ASSERT_TRUE(RunUntil(allEnded, 30));
    int atGoal = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LE(endedAt[i], 2 * kRadius) << i;
        atGoal += endedAt[i] <= 1e-3f;
    }
    EXPECT_GE(atGoal, 50);
    // Crossing head-on they may press into each other for a moment; at rest they stand apart.
    EXPECT_GT(closest, 2 * kRadius - 0.15f);
    // At rest the limit is tighter than during the crossing: centres at least 0.48 apart, against
    // 0.35 while passing.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            EXPECT_GT(Flat(agents[i]->transform().position(), agents[j]->transform().position()), 2 * kRadius - 0.02f)
                << i << " " << j;
        }
    }
}

// Runs the crossing for false and true, and the name function labels them Increasing and
// Decreasing so that a failure shows which winding broke.
INSTANTIATE_TEST_SUITE_P(BothWindings, NavCrowdTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Decreasing" : "Increasing"); });

}  // namespace
}  // namespace hex::testing
