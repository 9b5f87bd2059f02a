// NavigationWorld's frame step: agents moved by others, steering on the last stretch,
// standing agents making way, the crowd's step, arrival and the transforms.
//
// The crowd steers agents along their paths and around each other, but it brakes on its own
// terms (it slows linearly over the last two radii, so an agent never quite gets there). On
// the last straight stretch the agent therefore takes over: it asks the crowd for a plain
// velocity towards the end, sized by the agent's own braking rule, and notices arrival
// itself. Further out, braking is a speed limit handed to the crowd.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_detour.h"
#include "engine/nav/nav_mesh_agent.h"

namespace hex {
namespace {

// Arrival allows this much beyond the stopping distance, so that a zero stopping distance
// ends in floating point.
constexpr float k_arrivalSlack = 0.001f;
// The last step aims this far inside the stopping distance, so an undisturbed agent ends
// at or within it.
constexpr float k_aimInside = 0.0001f;
// A transform further than this from where the agent left it was moved by something else.
constexpr float k_movedDistance = 1e-4f;
// An agent within this many radii of its end (beyond the stopping distance) that gets no
// closer for k_blockedTime stops there: somebody stands on its end.
constexpr float k_blockedRadii = 2.0f;
constexpr float k_blockedTime = 0.5f;
constexpr float k_progress = 0.01f;  // getting closer by less is no headway
constexpr int k_separationPasses = 1;
// Avoidance is off within this many radii of the end (see MakeParams).
constexpr float k_lastStepRadii = 0.5f;
// A standing agent makes way for others at this fraction of its speed.
constexpr float k_giveWaySpeed = 0.5f;
// ... for a walking agent this many seconds away.
constexpr float k_giveWayLookAhead = 0.5f;
// Facing the way it goes within half a degree is facing it.
constexpr float k_facingCos = 0.99996f;
// Slower than this an agent keeps its heading instead of turning to its velocity.
constexpr float k_turnMinSpeed = 0.05f;
// The crowd slows an agent over this many radii before the end of its path.
constexpr float k_crowdSlowDownRadii = 2.0f;
// On the last stretch, pushed this many radii away from the end sends the agent back to
// following its path.
constexpr float k_approachLeaveRadii = 4.0f;

}  // namespace

void NavigationWorld::Update(float deltaTime) {
    EnsureBuilt();
    for (NavMeshAgent* agent : m_agents) PreStep(*agent, deltaTime);
    if (!m_impl->crowd) return;
    GiveWay();
    if (deltaTime > 0) {
        m_impl->crowd->update(deltaTime, nullptr);
        SeparateOverlaps();
    }
    for (NavMeshAgent* agent : m_agents) {
        PostStep(*agent, deltaTime);
        WriteTransform(*agent, deltaTime);
    }
}

void NavigationWorld::SeparateOverlaps() {
    // The crowd resolves overlaps in a few relaxation passes before it moves agents; pressed
    // together they still end the step overlapping a little. One more pass here, along the
    // surface, halves what is left.
    dtCrowd& crowd = *m_impl->crowd;
    for (int pass = 0; pass < k_separationPasses; ++pass) {
        bool any = false;
        for (NavMeshAgent* agent : m_agents) {
            agent->m_push = glm::vec3(0.0f);
            if (agent->m_crowdIndex < 0) continue;
            const dtCrowdAgent* ag = crowd.getAgent(agent->m_crowdIndex);
            glm::vec3 push(0.0f);
            int count = 0;
            for (int i = 0; i < ag->nneis; ++i) {
                const dtCrowdAgent* other = crowd.getAgent(ag->neis[i].idx);
                glm::vec3 diff = Flat(Vec(ag->npos) - Vec(other->npos));
                const float reach = ag->params.radius + other->params.radius;
                const float d2 = glm::dot(diff, diff);
                if (d2 >= reach * reach) continue;
                const float d = std::sqrt(d2);
                if (d < 1e-4f) continue;
                push += diff * ((reach - d) * 0.5f / d);
                ++count;
            }
            if (count == 0) continue;
            agent->m_push = push / static_cast<float>(count);
            any = true;
        }
        if (!any) return;
        for (NavMeshAgent* agent : m_agents) {
            if (agent->m_crowdIndex < 0 || agent->m_push == glm::vec3(0.0f)) continue;
            dtCrowdAgent* ag = crowd.getEditableAgent(agent->m_crowdIndex);
            const glm::vec3 target = Vec(ag->npos) + agent->m_push;
            ag->corridor.movePosition(Ptr(target), m_impl->query.get(), &m_impl->filter);
            std::copy_n(ag->corridor.getPos(), 3, ag->npos);
        }
    }
}

void NavigationWorld::PreStep(NavMeshAgent& agent, float deltaTime) {
    if (agent.m_updatePosition) {
        const Transform& transform = agent.transform();
        // A root's local position is its world position, without recomputing its matrix.
        const glm::vec3 at = transform.parent() ? transform.position() : transform.localPosition();
        const glm::vec3 moved = at - agent.m_written;
        if (glm::dot(moved, moved) > k_movedDistance * k_movedDistance) {
            agent.m_written = at;
            PlaceAgent(agent, at - glm::vec3(0, agent.m_baseOffset, 0), true);
        }
    }
    if (agent.m_crowdIndex < 0) return;

    using Motion = NavMeshAgent::Motion;
    float limit = agent.m_isStopped ? 0.0f : agent.m_speed;
    if (agent.m_motion == Motion::Following || agent.m_motion == Motion::Approaching) {
        const bool approaching = agent.m_motion == Motion::Approaching;
        const bool endKnown = approaching || agent.m_endInCorners;
        float toGo = approaching ? glm::length(agent.m_pathEnd - agent.m_position) : agent.m_cornerDistance;
        const bool nearEnd = endKnown && toGo < std::max(m_settings.neighbourRange, 1.0f) * agent.m_radius;
        if (nearEnd != agent.m_nearEnd) {
            agent.m_nearEnd = nearEnd;
            agent.m_paramsDirty = true;
        }
        const float accel = std::max(agent.m_acceleration, 1e-3f);
        if (agent.m_autoBraking && toGo - agent.m_stoppingDistance < limit * limit / (2 * accel)) {
            if (!endKnown) toGo = RemainingDistance(agent);
            limit = std::min(limit, std::sqrt(2 * accel * std::max(toGo - agent.m_stoppingDistance, 0.0f)));
        }
        const float toGoEff = toGo - agent.m_stoppingDistance;
        if (endKnown && deltaTime > 0) limit = std::min(limit, std::max(toGoEff + k_aimInside, 0.0f) / deltaTime);
        agent.m_stepStartToGo = endKnown ? toGoEff : k_infinity;
        agent.m_stepStartPosition = agent.m_position;
        agent.m_stepDirection = glm::vec3(0.0f);

        const dtCrowdAgent* ag = m_impl->crowd->getAgent(agent.m_crowdIndex);
        const float slowZone = k_crowdSlowDownRadii * agent.m_radius;
        // The crowd stops steering once the end is within a centimetre (no corners left), so
        // that last bit is the agent's too.
        if (!approaching && agent.m_endInCorners && ag->ncorners <= 1 && toGo < slowZone) {
            agent.m_motion = Motion::Approaching;
            agent.m_paramsDirty = true;
        }
        const bool lastStep = agent.m_motion == Motion::Approaching && toGo < k_lastStepRadii * agent.m_radius;
        if (lastStep != agent.m_lastStep) {
            agent.m_lastStep = lastStep;
            agent.m_paramsDirty = true;
        }
        if (agent.m_motion == Motion::Approaching) {
            if (toGo > k_approachLeaveRadii * agent.m_radius) {
                // Pushed well away from the end: plan the way back.
                RequestDestination(agent, agent.m_destination);
            } else {
                const glm::vec3 flat = Flat(agent.m_pathEnd - agent.m_position);
                const float len = glm::length(flat);
                agent.m_stepDirection = len > 1e-6f ? flat / len : glm::vec3(0.0f);
                const glm::vec3 velocity = agent.m_stepDirection * limit;
                m_impl->crowd->requestMoveVelocity(agent.m_crowdIndex, Ptr(velocity));
            }
        }
    }
    if (agent.m_paramsDirty || limit != agent.m_appliedSpeed) {
        if (agent.m_radius > m_impl->crowdMaxRadius) {
            GrowCrowd(m_impl->crowdCapacity, agent.m_radius);
            if (agent.m_crowdIndex < 0) return;
        }
        agent.m_appliedSpeed = limit;
        agent.m_paramsDirty = false;
        const dtCrowdAgentParams params =
            MakeParams(agent, m_settings, limit, agent.m_nearEnd && agent.m_motion != Motion::Idle,
                       agent.m_lastStep && agent.m_motion == Motion::Approaching);
        m_impl->crowd->updateAgentParameters(agent.m_crowdIndex, &params);
    }
}

void NavigationWorld::GiveWay() {
    // The crowd's avoidance does not move an agent that has no target, so a standing group
    // walls in whoever has to get through it. Each walking agent (one with a path) asks the
    // standing neighbours in its way to step sideways, each to the side it is already on;
    // an agent stepping aside in turn shoves the standing ones in its own way along with
    // it, so a packed group parts over a few frames. Once nobody asks, a standing agent
    // stands again where it ended up.
    using Motion = NavMeshAgent::Motion;
    for (NavMeshAgent* agent : m_agents) agent->m_giveWayStep = glm::vec3(0.0f);
    for (NavMeshAgent* pusher : m_agents) {
        if (pusher->m_crowdIndex < 0) continue;
        const bool walking = pusher->m_motion == Motion::Following || pusher->m_motion == Motion::Approaching;
        if (!walking && !pusher->m_givingWay) continue;
        const dtCrowdAgent* ag = m_impl->crowd->getAgent(pusher->m_crowdIndex);
        const glm::vec3 heading = Flat(Vec(ag->dvel));
        const float speed = glm::length(heading);
        if (speed < k_turnMinSpeed) continue;
        const glm::vec3 dir = heading / speed;
        for (int i = 0; i < ag->nneis; ++i) {
            const dtCrowdAgent* other = m_impl->crowd->getAgent(ag->neis[i].idx);
            auto* standing = static_cast<NavMeshAgent*>(other->params.userData);
            if (!standing || standing->m_motion != Motion::Idle ||
                standing->m_avoidance == ObstacleAvoidanceType::None) {
                continue;
            }
            const glm::vec3 rel = Flat(Vec(other->npos) - Vec(ag->npos));
            const float ahead = glm::dot(rel, dir);
            const float lateral = dir.x * rel.z - dir.z * rel.x;
            const float reach = ag->params.radius + other->params.radius;
            if (ahead <= 0 || ahead > reach + k_giveWayLookAhead * speed || std::fabs(lateral) >= reach) continue;
            if (walking) {
                standing->m_giveWayStep += glm::vec3(-dir.z, 0, dir.x) * (lateral >= 0 ? 1.0f : -1.0f);
            } else {
                standing->m_giveWayStep += dir;
            }
        }
    }
    for (NavMeshAgent* agent : m_agents) {
        if (agent->m_crowdIndex < 0 || agent->m_motion != Motion::Idle) continue;
        const float len = glm::length(agent->m_giveWayStep);
        if (len > 1e-4f) {
            const glm::vec3 step = agent->m_giveWayStep * (agent->m_speed * k_giveWaySpeed / len);
            m_impl->crowd->requestMoveVelocity(agent->m_crowdIndex, Ptr(step));
            agent->m_givingWay = true;
        } else if (agent->m_givingWay) {
            m_impl->crowd->resetMoveTarget(agent->m_crowdIndex);
            m_impl->crowd->getEditableAgent(agent->m_crowdIndex)->desiredSpeed = 0;
            agent->m_givingWay = false;
        }
    }
}

void NavigationWorld::NoteHeadway(NavMeshAgent& agent, float toGo, float deltaTime) {
    if (toGo < agent.m_bestToGo - k_progress) {
        agent.m_bestToGo = toGo;
        agent.m_stalled = 0;
        return;
    }
    agent.m_stalled += deltaTime;
    if (agent.m_stalled >= k_blockedTime && toGo - agent.m_stoppingDistance <= k_blockedRadii * agent.m_radius) {
        StopAgent(agent, false);
    }
}

void NavigationWorld::PostStep(NavMeshAgent& agent, float deltaTime) {
    if (agent.m_crowdIndex < 0) return;
    using Motion = NavMeshAgent::Motion;
    const dtCrowdAgent* ag = m_impl->crowd->getAgent(agent.m_crowdIndex);
    agent.m_position = Vec(ag->npos);
    agent.m_velocity = Vec(ag->vel);
    agent.m_desiredVelocity = Vec(ag->dvel);
    agent.m_remainingFrame = -1;
    if (agent.m_motion == Motion::Requested) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            agent.m_motion = Motion::Following;
            agent.m_hasPath = true;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            StopAgent(agent, false);
            agent.m_failed = true;
            agent.m_pathStatus = NavMeshPathStatus::Invalid;
            return;
        }
    }
    if (agent.m_motion == Motion::Following) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            StopAgent(agent, false);
            agent.m_failed = true;
            agent.m_pathStatus = NavMeshPathStatus::Invalid;
            return;
        }
        if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;  // the crowd is replanning
        agent.m_pathStatus = agent.m_partial || ag->partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
        agent.m_pathEnd = Vec(ag->corridor.getTarget());
        float distance = 0;
        glm::vec3 previous = agent.m_position;
        for (int i = 0; i < ag->ncorners; ++i) {
            const glm::vec3 corner = Vec(&ag->cornerVerts[i * 3]);
            distance += glm::length(corner - previous);
            previous = corner;
        }
        agent.m_cornerDistance = distance;
        agent.m_endInCorners = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        // No corners left: the crowd drops those closer than a centimetre, so the end is here.
        if (ag->ncorners == 0) agent.m_cornerDistance = glm::length(agent.m_pathEnd - agent.m_position);
        agent.m_steeringTarget = ag->ncorners > 0 ? Vec(ag->cornerVerts) : agent.m_pathEnd;
        if (agent.m_endInCorners && agent.m_cornerDistance - agent.m_stoppingDistance <= k_arrivalSlack) {
            StopAgent(agent, true);
            return;
        }
        if (agent.m_endInCorners) NoteHeadway(agent, agent.m_cornerDistance, deltaTime);
    } else if (agent.m_motion == Motion::Approaching) {
        const float toGo = glm::length(agent.m_pathEnd - agent.m_position);
        agent.m_steeringTarget = agent.m_pathEnd;
        // Acceleration limits may carry the agent past the end within one step.
        const float advanced = glm::dot(agent.m_position - agent.m_stepStartPosition, agent.m_stepDirection);
        const bool passed = glm::dot(agent.m_stepDirection, agent.m_stepDirection) > 0 &&
                            advanced >= agent.m_stepStartToGo - k_aimInside;
        if (passed) {
            // Back to where the step meant to stop: braking ends at the end, not beyond it.
            const glm::vec3 stop =
                agent.m_stepStartPosition + agent.m_stepDirection * std::max(agent.m_stepStartToGo, 0.0f);
            dtCrowdAgent* edit = m_impl->crowd->getEditableAgent(agent.m_crowdIndex);
            edit->corridor.movePosition(Ptr(stop), m_impl->query.get(), &m_impl->filter);
            std::copy_n(edit->corridor.getPos(), 3, edit->npos);
            agent.m_position = Vec(edit->npos);
        }
        if (passed || toGo - agent.m_stoppingDistance <= k_arrivalSlack) {
            StopAgent(agent, true);
            return;
        }
        NoteHeadway(agent, toGo, deltaTime);
    }
}

void NavigationWorld::WriteTransform(NavMeshAgent& agent, float deltaTime) {
    if (agent.m_crowdIndex < 0) return;
    Transform& transform = agent.transform();
    if (agent.m_updatePosition) {
        const glm::vec3 target = agent.m_position + glm::vec3(0, agent.m_baseOffset, 0);
        if (target != agent.m_written) {
            transform.SetPosition(target);
            agent.m_written = target;
        }
    }
    if (agent.m_updateRotation && deltaTime > 0) {
        const glm::vec3 heading = Flat(agent.m_velocity);
        const float speed2 = glm::dot(heading, heading);
        if (speed2 > k_turnMinSpeed * k_turnMinSpeed) {
            // Turned about y only, by yaw angles: cheaper than a quaternion slerp per agent.
            const glm::quat current = transform.parent() ? transform.rotation() : transform.localRotation();
            const glm::vec3 facing = current * glm::vec3(0, 0, 1);
            const float speed = std::sqrt(speed2);
            if (glm::dot(facing, heading) < k_facingCos * speed || std::fabs(facing.y) > 1e-4f) {
                const float yaw = std::atan2(facing.x, facing.z) * Mathf::Rad2Deg;
                const float want = std::atan2(heading.x, heading.z) * Mathf::Rad2Deg;
                const float turn = Mathf::DeltaAngle(yaw, want);
                const float step =
                    std::clamp(turn, -agent.m_angularSpeed * deltaTime, agent.m_angularSpeed * deltaTime);
                transform.SetRotation(Quat::AngleAxis(yaw + step, glm::vec3(0, 1, 0)));
            }
        }
    }
}

}  // namespace hex
