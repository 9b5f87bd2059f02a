/*
 * Turns animator parameters and the measured motion of the rig into joint angles. LateUpdate
 * derives velocity and acceleration from the rig's position, then either lets Loose integrate
 * m_pose as a set of springs, or lets Target choose one pose function and eases m_pose towards the
 * result. Apply writes m_pose to the rig in both cases. The pose functions depend only on the time
 * or phase passed in, so whatever carries over between frames lives in the members. Angles are
 * indexed by StickmanRig::Part, so the array order and that enum must stay in step.
 */
#include "game/stickman_poser.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/ragdoll_manager.h"
#include "game/stickman_art.h"
#include "game/stickman_rig.h"

namespace {

namespace P = StickmanParameters;
using Part = StickmanRig::Part;

constexpr float k_tau = 2.0f * hex::Mathf::PI;
constexpr float k_strideMetres = 1.15f;  // ground covered by one run cycle
constexpr float k_blendRate = 14.0f;     // per second; about a tenth of a second to settle
constexpr float k_left = -1.0f, k_right = 1.0f;

// The first six are parameter ids for GetBool and GetInteger; the last three are compared with the
// current state's nameHash.
constexpr int k_runId = hex::Animator::StringToHash(P::k_Run);
constexpr int k_swimId = hex::Animator::StringToHash(P::k_Swim);
constexpr int k_fallId = hex::Animator::StringToHash(P::k_Fall);
constexpr int k_dance1Id = hex::Animator::StringToHash(P::k_Dance1);
constexpr int k_dance2Id = hex::Animator::StringToHash(P::k_Dance2);
constexpr int k_danceTypeId = hex::Animator::StringToHash(P::k_DanceType);
constexpr int k_kickState = hex::Animator::StringToHash(P::k_KickState);
constexpr int k_pushState = hex::Animator::StringToHash(P::k_PushState);
constexpr int k_danceState = hex::Animator::StringToHash(P::k_DanceState);

// A limb hanging from its joint: `forward` swings it towards +z, `outward` away from the body
// (degrees); side is -1 for the left limbs.
void Limb(StickmanPoser::Pose& pose, Part part, float side, float forward, float outward, float twist = 0.0f) {
    // A positive x angle tips an upright part forwards but swings a hanging one backwards, hence
    // the minus. The side factor mirrors z: outward 9 becomes -9 on the left and 9 on the right.
    pose.angles[part] = {-forward, twist, side * outward};
}

// Smoothstep: the slope is zero at both ends, so chained segments meet without a jerk. Input
// outside 0..1 is clamped; 0.25 gives 0.0625 * 2.5 = 0.156.
float Smooth01(float t) {
    t = hex::Mathf::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

void Idle(StickmanPoser::Pose& p, float t) {
    const float breathe = std::sin(t * 2.2f);
    p.hipsOffset = {0, 0.004f * breathe, 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {2.0f + 1.2f * breathe, 0, 0};
    p.angles[Part::Head] = {-3.0f, 0, 0};
    Limb(p, Part::ArmL, k_left, 4.0f, 9.0f + 2.0f * breathe);
    Limb(p, Part::ArmR, k_right, 4.0f, 9.0f + 2.0f * breathe);
    Limb(p, Part::LegL, k_left, 0.0f, 3.0f);
    Limb(p, Part::LegR, k_right, 0.0f, 3.0f);
}

// Each arm swings against the leg on its own side, and the head turns back against part of the
// torso's twist. The hips use |cos|, so they are highest as the legs pass each other (a = 0) and
// lowest at full stride, twice per cycle.
void Run(StickmanPoser::Pose& p, float phase) {
    const float a = std::sin(phase);
    p.hipsOffset = {0, 0.045f * std::abs(std::cos(phase)), 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {12.0f, 8.0f * a, 0};
    p.angles[Part::Head] = {-10.0f, -6.0f * a, 0};
    Limb(p, Part::ArmL, k_left, -50.0f * a, 12.0f);
    Limb(p, Part::ArmR, k_right, 50.0f * a, 12.0f);
    Limb(p, Part::LegL, k_left, 42.0f * a, 3.0f);
    Limb(p, Part::LegR, k_right, -42.0f * a, 3.0f);
}

// The opposite signs on left and right cancel Limb's mirroring, so both arms sway the same way,
// and both legs lean against the hips' sideways shift. The arms wave at twice the sway's rate of
// 1.8 cycles per second.
void Dance1(StickmanPoser::Pose& p, float t) {
    const float w = k_tau * 1.8f * t;
    const float s = std::sin(w), wave = std::sin(2.0f * w);
    p.hipsOffset = {0.06f * s, 0.05f * std::abs(s), 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {0, 0, -7.0f * s};
    p.angles[Part::Head] = {-5.0f, 0, 10.0f * s};
    Limb(p, Part::ArmL, k_left, 10.0f, 150.0f + 18.0f * wave);
    Limb(p, Part::ArmR, k_right, 10.0f, 150.0f - 18.0f * wave);
    Limb(p, Part::LegL, k_left, 0.0f, 8.0f + 6.0f * s);
    Limb(p, Part::LegR, k_right, 0.0f, 8.0f - 6.0f * s);
}

// The arms pump in opposition between 15 and 135 degrees forward. |sin(2w)| gives four bounces for
// each full twist of the torso.
void Dance2(StickmanPoser::Pose& p, float t) {
    const float w = k_tau * 1.5f * t;
    const float s = std::sin(w);
    p.hipsOffset = {0, 0.06f * std::abs(std::sin(2.0f * w)), 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {5.0f, 22.0f * s, 0};
    p.angles[Part::Head] = {-8.0f, -12.0f * s, 0};
    Limb(p, Part::ArmL, k_left, 75.0f + 60.0f * s, 25.0f);
    Limb(p, Part::ArmR, k_right, 75.0f - 60.0f * s, 25.0f);
    Limb(p, Part::LegL, k_left, 8.0f * s, 14.0f);
    Limb(p, Part::LegR, k_right, -8.0f * s, 14.0f);
}

// n: how far along the kick (0..1): wind up, snap forward, bring the leg back.
void Kick(StickmanPoser::Pose& p, float n) {
    // k is the right leg's forward angle, and the segments join at -25 and 95. For example n =
    // 0.425 is halfway through the snap: Smooth01(0.5) = 0.5, so k = 35. From n = 1 on the clamp
    // holds k at 0.
    float k;
    if (n < 0.3f) {
        k = -25.0f * Smooth01(n / 0.3f);
    } else if (n < 0.55f) {
        k = hex::Mathf::LerpUnclamped(-25.0f, 95.0f, Smooth01((n - 0.3f) / 0.25f));
    } else {
        k = hex::Mathf::LerpUnclamped(95.0f, 0.0f, Smooth01((n - 0.55f) / 0.45f));
    }
    // The rest of the body follows the leg as a fraction of its peak. f falls to about -0.26 in
    // the wind-up, so torso and arms first lean the other way; the max() calls keep the hips and
    // standing leg out of that.
    const float f = k / 95.0f;
    p.hipsOffset = {0, 0.03f * std::max(f, 0.0f), 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {-14.0f * f, -10.0f * f, 0};
    p.angles[Part::Head] = {6.0f * f, 0, 0};
    Limb(p, Part::ArmL, k_left, 40.0f * f, 25.0f);
    Limb(p, Part::ArmR, k_right, -35.0f * f, 25.0f);
    Limb(p, Part::LegL, k_left, -10.0f * std::max(f, 0.0f), 4.0f);
    Limb(p, Part::LegR, k_right, k, 4.0f);
}

// n: how far along the stumble of a pushed stickman: the upper body lags behind the shove,
// the arms fly up, the feet scramble.
void Push(StickmanPoser::Pose& p, float n) {
    // The envelope is 0 at both ends and 1 at n = 0.5. It scales every swing below, so the stumble
    // starts and ends calmly, and the unclamped flail and steps vanish once n passes 1.
    const float f = std::sin(hex::Mathf::PI * hex::Mathf::Clamp01(n));
    const float flail = std::sin(k_tau * 3.0f * n);
    const float steps = std::sin(k_tau * 2.0f * n);
    p.hipsOffset = {0, 0.03f * std::abs(steps) * f, 0};
    p.angles[Part::Hips] = {0, 0, 0};
    p.angles[Part::Torso] = {-22.0f * f, 0, 6.0f * flail * f};
    p.angles[Part::Head] = {-18.0f * f, 0, 0};
    Limb(p, Part::ArmL, k_left, -35.0f * f + 20.0f * flail * f, 20.0f + 70.0f * f);
    Limb(p, Part::ArmR, k_right, -35.0f * f - 20.0f * flail * f, 20.0f + 70.0f * f);
    Limb(p, Part::LegL, k_left, 30.0f * steps * f, 6.0f);
    Limb(p, Part::LegR, k_right, -30.0f * steps * f, 6.0f);
}

// The head pitches back 45 degrees against the hips' 72 to look ahead. The arms alternate between
// 5 and 175 degrees forward, and the legs beat three times per arm stroke.
void Swim(StickmanPoser::Pose& p, float t) {
    const float w = k_tau * 1.1f * t;
    const float s = std::sin(w);
    p.hipsOffset = {0, 0, 0};
    p.angles[Part::Hips] = {72.0f, 0, 8.0f * s};  // the whole body flat in the water
    p.angles[Part::Torso] = {0, 10.0f * s, 0};
    p.angles[Part::Head] = {-45.0f, 0, 0};
    Limb(p, Part::ArmL, k_left, 90.0f + 85.0f * s, 18.0f);
    Limb(p, Part::ArmR, k_right, 90.0f - 85.0f * s, 18.0f);
    const float kick = std::sin(3.0f * w);
    Limb(p, Part::LegL, k_left, 15.0f * kick, 6.0f);
    Limb(p, Part::LegR, k_right, -15.0f * kick, 6.0f);
}

}  // namespace

void StickmanPoser::OnEnable() {
    m_animator = GetComponent<hex::Animator>();
    m_rig = GetComponentInParent<StickmanRig>();
    m_ragdoll = GetComponentInParent<RagdollManager>();
    m_fresh = true;
    // Offsets the clock by 0 to about 16.6 seconds for a non-negative id, so that neighbours don't
    // move in unison: id 100 leaves 3, giving 0.519.
    m_clock = static_cast<float>(GetInstanceID() % 97) * 0.173f;
    m_tumble = 0.0f;
    m_limbVelocity = {};
}

void StickmanPoser::LateUpdate() {
    StickmanRig* rig = m_rig.Get();
    if (!rig) return;
    const float dt = hex::Time::deltaTime();
    // The velocities below divide by dt, so a frame in which time stands still leaves the pose and
    // the history untouched.
    if (dt <= 0.0f) return;
    const glm::vec3 position = rig->transform().position();
    // The first frame after enabling has no valid previous position. Starting from the current one
    // gives zero velocity instead of a spike from wherever the rig was last seen.
    if (m_fresh) {
        m_lastPosition = position;
        m_lastVelocity = glm::vec3(0.0f);
        m_fresh = false;
    }
    const glm::vec3 velocity = (position - m_lastPosition) / dt;
    const glm::vec3 acceleration = (velocity - m_lastVelocity) / dt;
    m_lastPosition = position;
    m_lastVelocity = velocity;
    m_clock += dt;

    const hex::Animator* animator = m_animator.Get();
    const bool swim = animator && animator->GetBool(k_swimId);
    const bool loose = (animator && animator->GetBool(k_fallId)) || (m_ragdoll && m_ragdoll->IsRagdoll);
    // Swimming takes precedence over falling and the ragdoll, but either condition hides the
    // ground ring.
    rig->SetGrounded(!swim && !loose);
    if (loose && !swim) {
        m_mode = "Loose";
        // The step is capped because the springs are integrated explicitly. From rest, one step
        // closes 55 * dt * dt of the gap: 0.14 at 0.05 seconds, but 4.95 at 0.3, far past the
        // target.
        Loose(std::min(dt, 0.05f), acceleration);
    } else {
        // Clearing these makes the next fall start its tumble from upright and its limbs without
        // leftover speed.
        m_tumble = 0.0f;
        m_limbVelocity = {};
        Pose target = m_pose;
        // Only horizontal speed counts, so moving up or down does not quicken the run. Each pose
        // function writes all the angles and the hips offset, so nothing of the copied pose leaks
        // into the target.
        Target(target, dt, glm::length(glm::vec2(velocity.x, velocity.z)));
        // The exponential makes the easing independent of frame rate: two half steps leave the
        // same remainder as one whole step. At 60 frames per second each frame closes about 21% of
        // the gap.
        const float blend = 1.0f - std::exp(-k_blendRate * dt);
        for (std::size_t i = 0; i < m_pose.angles.size(); ++i) {
            m_pose.angles[i] += (target.angles[i] - m_pose.angles[i]) * blend;
        }
        m_pose.hipsOffset += (target.hipsOffset - m_pose.hipsOffset) * blend;
    }
    Apply(m_pose);
}

void StickmanPoser::Target(Pose& pose, float dt, float speed) {
    const hex::Animator* animator = m_animator.Get();
    const hex::AnimatorStateInfo state = animator ? animator->GetCurrentAnimatorStateInfo() : hex::AnimatorStateInfo{};
    const bool run = animator && animator->GetBool(k_runId);
    // The phase advances by distance covered: 2.3 m/s over a 1.15 m stride is two cycles per
    // second. The 0.9 floor keeps the legs moving when the runner is blocked. This happens before
    // the choice below, so the cycle keeps time under a kick or push.
    if (run) m_phase = std::fmod(m_phase + dt * k_tau * std::max(speed, 0.9f) / k_strideMetres, k_tau);

    // The order is the priority: swimming beats the one-off moves, those beat dancing, and running
    // comes last before idling.
    if (animator && animator->GetBool(k_swimId)) {
        m_mode = "Swim";
        Swim(pose, m_clock);
    } else if (state.nameHash == k_pushState) {
        m_mode = "Push";
        Push(pose, state.normalizedTime);
    } else if (state.nameHash == k_kickState) {
        m_mode = "Kick";
        Kick(pose, state.normalizedTime);
    } else if (animator && animator->GetBool(k_dance1Id)) {
        m_mode = "Dance1";
        Dance1(pose, m_clock);
    } else if (animator && animator->GetBool(k_dance2Id)) {
        m_mode = "Dance2";
        Dance2(pose, m_clock);
    } else if (state.nameHash == k_danceState) {
        // In the dance state the type's parity picks the dance: 0 and 2 give the first, 1 and 3
        // the second.
        const bool first = animator->GetInteger(k_danceTypeId) % 2 == 0;
        m_mode = first ? "Dance1" : "Dance2";
        if (first) {
            Dance1(pose, m_clock);
        } else {
            Dance2(pose, m_clock);
        }
    } else if (run) {
        m_mode = "Run";
        Run(pose, m_phase);
    } else {
        m_mode = "Idle";
        Idle(pose, m_clock);
    }
}

// Loose limbs: each angle is a damped spring towards a drifting, splayed pose, pushed by the
// body's acceleration (falling makes the arms and legs trail upwards), and the body tumbles
// over until it lies flat.
void StickmanPoser::Loose(float dt, const glm::vec3& acceleration) {
    // Critical damping for this stiffness would be 2 * sqrt(55), about 14.8; at 5 the limbs
    // overshoot and swing before settling.
    constexpr float k_stiffness = 55.0f, k_damping = 5.0f, k_drive = 3.5f;
    Pose target;
    const float t = m_clock;
    // Reaches its limit of 80 degrees after about 1.45 seconds.
    m_tumble = std::min(m_tumble + 55.0f * dt, 80.0f);
    target.angles[Part::Hips] = {m_tumble, 0, 12.0f * std::sin(0.8f * t)};
    target.angles[Part::Torso] = {10.0f * std::sin(1.1f * t), 0, 0};
    target.angles[Part::Head] = {20.0f * std::sin(0.9f * t), 0, 15.0f * std::sin(0.7f * t)};
    Limb(target, Part::ArmL, k_left, 25.0f + 20.0f * std::sin(1.3f * t), 130.0f + 15.0f * std::sin(1.7f * t));
    Limb(target, Part::ArmR, k_right, 25.0f - 20.0f * std::sin(1.5f * t), 130.0f + 15.0f * std::sin(1.9f * t));
    Limb(target, Part::LegL, k_left, 18.0f * std::sin(1.2f * t), 22.0f);
    Limb(target, Part::LegR, k_right, -18.0f * std::sin(1.2f * t + 1.0f), 22.0f);
    // Falling (negative y acceleration in the body's frame) flings the limbs up and out.
    const float fling = hex::Mathf::Clamp(-acceleration.y, -20.0f, 20.0f) * k_drive;
    // In Part order: hips, torso and head get no fling, and the sign turns it outward for each
    // limb.
    const float sides[] = {0, 0, 0, k_left, k_right, k_left, k_right};
    for (std::size_t i = 0; i < m_pose.angles.size(); ++i) {
        glm::vec3 force = k_stiffness * (target.angles[i] - m_pose.angles[i]) - k_damping * m_limbVelocity[i];
        if (sides[i] != 0.0f) force.z += sides[i] * fling;
        // Velocity is updated before the angle that uses it; the reverse order would feed energy
        // into the swing.
        m_limbVelocity[i] += force * dt;
        m_pose.angles[i] += m_limbVelocity[i] * dt;
    }
    m_pose.hipsOffset += (glm::vec3(0.0f) - m_pose.hipsOffset) * (1.0f - std::exp(-k_blendRate * dt));
}

void StickmanPoser::Apply(const Pose& pose) {
    StickmanRig& rig = *m_rig;
    // Only the hips are moved; the other parts just rotate about their built positions. Scale is
    // left alone, so the head shape set by Dress survives.
    rig.part(Part::Hips).SetLocalPositionAndRotation(rig.restPosition(Part::Hips) + pose.hipsOffset,
                                                     hex::Quat::Euler(pose.angles[Part::Hips]));
    for (int p = Part::Torso; p < Part::PartCount; ++p) {
        rig.part(static_cast<Part>(p)).SetLocalRotation(hex::Quat::Euler(pose.angles[static_cast<std::size_t>(p)]));
    }
}
