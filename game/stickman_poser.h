#pragma once
// StickmanPoser: the procedural animation of a stickman skin. Every frame, after the crowd
// has moved the stickman and the animator has stepped (LateUpdate), it reads the skin's
// animator and poses the rig's parts:
//
//   "Run"                 a run cycle whose stride follows the stickman's ground speed
//   "Dance1" / "Dance2"   arms-up wave with swaying hips / arm pumps with a twist and bounce
//   Kick, Push states     one-off moves timed by the controller (the "Kick" / "Push" triggers)
//   "Swim"                a paddling crawl, body flat
//   "Fall", or the ragdoll switched on: the limbs go loose, swinging on damped springs that
//                         trail the body's motion, and the body tumbles slowly
//   none of these         standing, breathing
//
// Poses blend into each other over about a tenth of a second. The poser draws no random
// numbers (each stickman's rhythm is offset by its object's id), so it changes nothing in
// a seeded run's sequence.

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class Animator;
}
class StickmanRig;
class RagdollManager;

class StickmanPoser final : public hex::Behaviour {
public:
    // A part's pose: Euler degrees, and for the hips an offset from their rest position.
    struct Pose {
        std::array<glm::vec3, 7> angles{};
        glm::vec3 hipsOffset{0.0f};
    };

    // What the poser shows now (for tests): "Idle", "Run", "Dance1", "Dance2", "Kick",
    // "Push", "Swim" or "Loose".
    const char* mode() const { return m_mode; }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Target(Pose& pose, float dt, float speed);
    void Loose(float dt, const glm::vec3& acceleration);
    void Apply(const Pose& pose);

    hex::Ref<hex::Animator> m_animator;
    hex::Ref<StickmanRig> m_rig;
    hex::Ref<RagdollManager> m_ragdoll;
    Pose m_pose;
    std::array<glm::vec3, 7> m_limbVelocity{};  // loose mode, degrees per second
    glm::vec3 m_lastPosition{0.0f};
    glm::vec3 m_lastVelocity{0.0f};
    float m_phase = 0.0f;  // run cycle, radians
    float m_clock = 0.0f;  // seconds, offset per stickman
    float m_tumble = 0.0f;
    bool m_fresh = true;
    const char* m_mode = "Idle";
};
