// NavigationWorld's side of agents: the crowd they live in, entering and leaving it, their
// destinations and the distance left along their paths.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh_agent.h"

namespace hex {
namespace {

// Candidate velocities per avoidance quality: divisions x rings x depth of the adaptive
// sampling (11, 22, 45 and 66 candidates).
struct AvoidancePattern {
    unsigned char divs, rings, depth;
};
constexpr AvoidancePattern k_avoidancePatterns[k_avoidanceConfigs] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

int NextCapacity(int wanted, int initial) {
    int capacity = std::max(1, initial);
    while (capacity < wanted) capacity *= 2;
    return capacity;
}

}  // namespace

// `nearEnd`: separation keeps neighbours apart over the whole neighbour range, and within
// that range of its end it would hold the agent off a spot next to standing neighbours, so
// it is off there.
// `lastStep`: the last few centimetres are walked without avoidance, which with little
// speed left to sample from dithers short of the end; whoever is in the way is pushed.
dtCrowdAgentParams MakeParams(const NavMeshAgent& agent, const NavigationSettings& settings, float maxSpeed,
                              bool nearEnd, bool lastStep) {
    dtCrowdAgentParams p{};
    p.radius = agent.radius();
    p.height = agent.height();
    p.maxAcceleration = agent.acceleration();
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = agent.radius() * std::max(settings.neighbourRange, 1.0f);
    p.pathOptimizationRange = std::max(agent.radius() * settings.pathOptimizationRange, 0.01f);
    p.separationWeight = settings.separationWeight;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (settings.pathOptimizationRange > 0) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    const ObstacleAvoidanceType type = agent.obstacleAvoidanceType();
    if (type != ObstacleAvoidanceType::None && !lastStep) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        if (settings.separationWeight > 0 && !nearEnd) p.updateFlags |= DT_CROWD_SEPARATION;
        p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(type) - 1);
    }
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&agent);
    return p;
}

// ---------------------------------------------------------------------------------------
// Membership

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
    EnsureBuilt();
    agent.m_slot = static_cast<int>(m_agents.size());
    m_agents.push_back(&agent);
    agent.m_motion = NavMeshAgent::Motion::Idle;
    agent.m_hasPath = false;
    agent.m_hasDestination = false;
    agent.m_failed = false;
    agent.m_pathStatus = NavMeshPathStatus::Invalid;
    agent.m_paramsDirty = true;
    const glm::vec3 at = agent.transform().position();
    agent.m_written = at;
    PlaceAgent(agent, at - glm::vec3(0, agent.m_baseOffset, 0), false);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
    LeaveCrowd(agent);
    const auto slot = static_cast<std::size_t>(agent.m_slot);
    if (slot < m_agents.size() && m_agents[slot] == &agent) {
        m_agents[slot] = m_agents.back();
        m_agents[slot]->m_slot = static_cast<int>(slot);
        m_agents.pop_back();
    }
    agent.m_slot = -1;
    agent.m_motion = NavMeshAgent::Motion::Idle;
    agent.m_hasPath = false;
    agent.m_hasDestination = false;
    agent.m_pathStatus = NavMeshPathStatus::Invalid;
}

void NavigationWorld::LeaveCrowd(NavMeshAgent& agent) {
    if (agent.m_crowdIndex >= 0 && m_impl->crowd) {
        m_impl->crowd->removeAgent(agent.m_crowdIndex);
        --m_impl->crowdCount;
    }
    agent.m_crowdIndex = -1;
    agent.m_velocity = agent.m_desiredVelocity = glm::vec3(0.0f);
    agent.m_remainingFrame = -1;
}

bool NavigationWorld::InitCrowd(int capacity, float maxRadius) {
    std::unique_ptr<dtCrowd, DetourDeleter> crowd(dtAllocCrowd());
    // The crowd sizes its neighbour grid's cells from this radius (three radii). Larger cells
    // would search fewer of them, but the crowd takes only the first 32 agents a search
    // meets, in cell order, and in a dense crowd the nearest ones would be lost.
    if (!crowd || !crowd->init(capacity, maxRadius, m_impl->mesh.get())) {
        Log::Error("navigation: a crowd of ", capacity, " agents could not be set up");
        return false;
    }
    for (int i = 0; i < k_avoidanceConfigs; ++i) {
        dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(i);
        params.velBias = 0.5f;
        params.adaptiveDivs = k_avoidancePatterns[i].divs;
        params.adaptiveRings = k_avoidancePatterns[i].rings;
        params.adaptiveDepth = k_avoidancePatterns[i].depth;
        crowd->setObstacleAvoidanceParams(i, &params);
    }
    *crowd->getEditableFilter(0) = m_impl->filter;
    m_impl->crowd = std::move(crowd);
    m_impl->crowdCapacity = capacity;
    m_impl->crowdMaxRadius = maxRadius;
    m_impl->crowdCount = 0;
    return true;
}

void NavigationWorld::GrowCrowd(int capacity, float maxRadius) {
    // The library's crowd has a fixed size: make a bigger one and move everybody over,
    // keeping positions, velocities and destinations.
    struct Moved {
        NavMeshAgent* agent;
        glm::vec3 velocity;
    };
    std::vector<Moved> moved;
    for (NavMeshAgent* agent : m_agents) {
        if (agent->m_crowdIndex < 0) continue;
        moved.push_back({agent, agent->m_velocity});
        agent->m_crowdIndex = -1;
    }
    m_impl->crowd.reset();
    if (!InitCrowd(capacity, maxRadius)) return;
    for (const Moved& m : moved) {
        NavMeshAgent& agent = *m.agent;
        const dtCrowdAgentParams params = MakeParams(agent, m_settings, agent.m_appliedSpeed, false, false);
        const int index = m_impl->crowd->addAgent(Ptr(agent.m_position), &params);
        if (index < 0) continue;
        ++m_impl->crowdCount;
        agent.m_crowdIndex = index;
        agent.m_paramsDirty = false;
        dtCrowdAgent* ag = m_impl->crowd->getEditableAgent(index);
        std::copy_n(Ptr(m.velocity), 3, ag->vel);
        if (agent.m_motion == NavMeshAgent::Motion::Requested || agent.m_motion == NavMeshAgent::Motion::Following) {
            RequestDestination(agent, agent.m_destination);
        }
    }
}

void NavigationWorld::ReplaceAllAgents() {
    float maxRadius = 0.5f;  // the default radius, so a crowd made before its agents fits them
    for (const NavMeshAgent* agent : m_agents) maxRadius = std::max(maxRadius, agent->m_radius);
    const int capacity = NextCapacity(static_cast<int>(m_agents.size()), m_settings.initialAgentCapacity);
    if (!InitCrowd(capacity, maxRadius)) return;
    for (NavMeshAgent* agent : m_agents) PlaceAgent(*agent, agent->m_position, true);
}

bool NavigationWorld::PlaceAgent(NavMeshAgent& agent, const glm::vec3& surfacePoint, bool keepPath) {
    agent.m_position = surfacePoint;
    agent.m_remainingFrame = -1;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (!m_impl->FindNearest(surfacePoint, m_settings.placementExtents, ref, nearest)) {
        LeaveCrowd(agent);
        return false;
    }
    const float limit = agent.m_isStopped ? 0.0f : agent.m_speed;
    if (agent.m_crowdIndex >= 0) {
        // Already in the crowd: move it in place, as if it had just been added there.
        dtCrowdAgent* ag = m_impl->crowd->getEditableAgent(agent.m_crowdIndex);
        m_impl->crowd->resetMoveTarget(agent.m_crowdIndex);
        ag->corridor.reset(ref, Ptr(nearest));
        ag->boundary.reset();
        ag->partial = false;
        ag->topologyOptTime = 0;
        ag->targetReplanTime = 0;
        ag->nneis = 0;
        ag->ncorners = 0;
        ag->desiredSpeed = 0;
        std::fill_n(ag->dvel, 3, 0.0f);
        std::fill_n(ag->nvel, 3, 0.0f);
        std::fill_n(ag->vel, 3, 0.0f);
        std::fill_n(ag->disp, 3, 0.0f);
        std::copy_n(Ptr(nearest), 3, ag->npos);
        ag->state = DT_CROWDAGENT_STATE_WALKING;
    } else {
        if (!m_impl->crowd || m_impl->crowdCount >= m_impl->crowdCapacity || agent.m_radius > m_impl->crowdMaxRadius) {
            GrowCrowd(
                NextCapacity(m_impl->crowdCount + 1, std::max(m_impl->crowdCapacity, m_settings.initialAgentCapacity)),
                std::max(m_impl->crowdMaxRadius, agent.m_radius));
            if (!m_impl->crowd) return false;
        }
        const dtCrowdAgentParams params = MakeParams(agent, m_settings, limit, false, false);
        const int index = m_impl->crowd->addAgent(Ptr(nearest), &params);
        if (index < 0) return false;
        ++m_impl->crowdCount;
        agent.m_crowdIndex = index;
    }
    agent.m_appliedSpeed = limit;
    agent.m_paramsDirty = true;  // the in-place path above kept the old parameters
    agent.m_position = nearest;
    agent.m_steeringTarget = nearest;
    agent.m_velocity = agent.m_desiredVelocity = glm::vec3(0.0f);
    agent.m_endInCorners = false;
    agent.m_cornerDistance = 0;
    agent.m_givingWay = false;
    const bool resume = keepPath && agent.m_hasDestination && agent.m_motion != NavMeshAgent::Motion::Idle;
    if (!resume || !RequestDestination(agent, agent.m_destination)) {
        agent.m_motion = NavMeshAgent::Motion::Idle;
        agent.m_hasPath = false;
        if (!keepPath) {
            agent.m_hasDestination = false;
            agent.m_failed = false;
            agent.m_pathStatus = NavMeshPathStatus::Invalid;
        }
    }
    if (agent.m_updatePosition) {
        agent.transform().SetPosition(nearest + glm::vec3(0, agent.m_baseOffset, 0));
        agent.m_written = agent.transform().position();
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Commands

bool NavigationWorld::RequestDestination(NavMeshAgent& agent, const glm::vec3& point) {
    if (agent.m_crowdIndex < 0 || !m_impl->query) return false;
    dtPolyRef ref = 0;
    glm::vec3 end;
    if (!m_impl->FindNearest(point, m_settings.destinationExtents, ref, end)) return false;
    // Where the path can end: a destination cut off from the agent gives way to the nearest
    // point it can reach. The crowd would find that too, but only on a border, where the
    // agent's avoidance of borders never lets it arrive; so the end is settled here and
    // moved in from the borders by the agent's radius (the mesh is not eroded).
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(agent.m_crowdIndex);
    int count = 0;
    const dtStatus found =
        m_impl->query->findPath(ag->corridor.getFirstPoly(), ref, ag->npos, Ptr(end), &m_impl->filter,
                                m_impl->polys.data(), &count, static_cast<int>(m_impl->polys.size()));
    if (dtStatusFailed(found) || count == 0) return false;
    const dtPolyRef reached = m_impl->polys[static_cast<std::size_t>(count - 1)];
    // A search that ran out of room says nothing about reachability; the crowd plans on.
    const bool partial =
        reached != ref && !dtStatusDetail(found, DT_OUT_OF_NODES) && !dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
    if (partial) {
        ref = reached;
        m_impl->query->closestPointOnPoly(ref, Ptr(end), Ptr(end), nullptr);
    }
    m_impl->KeepClearOfBorders(ref, end, agent.m_radius);
    if (!m_impl->crowd->requestMoveTarget(agent.m_crowdIndex, ref, Ptr(end))) return false;
    agent.m_destination = end;
    agent.m_pathEnd = end;
    agent.m_partial = partial;
    agent.m_hasDestination = true;
    agent.m_failed = false;
    agent.m_motion = NavMeshAgent::Motion::Requested;
    agent.m_endInCorners = false;
    agent.m_remainingFrame = -1;
    agent.m_paramsDirty = true;
    agent.m_givingWay = false;
    agent.m_bestToGo = k_infinity;
    agent.m_stalled = 0;
    return true;
}

void NavigationWorld::StopAgent(NavMeshAgent& agent, bool zeroVelocity) {
    if (agent.m_crowdIndex >= 0) {
        m_impl->crowd->resetMoveTarget(agent.m_crowdIndex);
        dtCrowdAgent* ag = m_impl->crowd->getEditableAgent(agent.m_crowdIndex);
        // The crowd leaves the last desired speed in place; standing, it is nothing.
        ag->desiredSpeed = 0;
        if (zeroVelocity) {
            std::fill_n(ag->vel, 3, 0.0f);
            std::fill_n(ag->dvel, 3, 0.0f);
            std::fill_n(ag->nvel, 3, 0.0f);
            agent.m_velocity = agent.m_desiredVelocity = glm::vec3(0.0f);
        }
    }
    agent.m_motion = NavMeshAgent::Motion::Idle;
    agent.m_hasPath = false;
    agent.m_endInCorners = false;
    agent.m_steeringTarget = agent.m_position;
    agent.m_remainingFrame = -1;
    agent.m_paramsDirty = true;
    agent.m_givingWay = false;
}

float NavigationWorld::RemainingDistance(const NavMeshAgent& agent) {
    EnsureBuilt();
    if (agent.m_crowdIndex < 0) return k_infinity;
    switch (agent.m_motion) {
        case NavMeshAgent::Motion::Requested:
            return k_infinity;
        case NavMeshAgent::Motion::Idle:
            if (agent.m_failed) return k_infinity;
            return agent.m_hasDestination ? glm::length(agent.m_pathEnd - agent.m_position) : 0.0f;
        case NavMeshAgent::Motion::Approaching:
            return glm::length(agent.m_pathEnd - agent.m_position);
        case NavMeshAgent::Motion::Following:
            break;
    }
    if (agent.m_endInCorners) return agent.m_cornerDistance;
    const std::int64_t frame = m_runtime.time().frameCount;
    if (agent.m_remainingFrame == frame) return agent.m_remainingCache;
    // The crowd only looks a few corners ahead; the whole way is the straight path through
    // its corridor.
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(agent.m_crowdIndex);
    const dtPathCorridor& corridor = ag->corridor;
    int count = 0;
    const int maxCorners = static_cast<int>(m_impl->straight.size() / 3);
    float total = agent.m_cornerDistance;
    if (corridor.getPathCount() > 0 &&
        dtStatusSucceed(m_impl->query->findStraightPath(corridor.getPos(), corridor.getTarget(), corridor.getPath(),
                                                        corridor.getPathCount(), m_impl->straight.data(), nullptr,
                                                        nullptr, &count, maxCorners))) {
        total = 0;
        for (int i = 1; i < count; ++i) {
            total += glm::length(Vec(&m_impl->straight[static_cast<std::size_t>(i) * 3]) -
                                 Vec(&m_impl->straight[static_cast<std::size_t>(i - 1) * 3]));
        }
    }
    agent.m_remainingCache = total;
    agent.m_remainingFrame = frame;
    return total;
}

}  // namespace hex
