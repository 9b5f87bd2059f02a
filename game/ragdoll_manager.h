#pragma once
// RagdollManager: the stickman's ragdoll switch. Its parts are the colliders of the object and
// its descendants, each with the rigid body on its own object and its local pose at the time
// they were gathered (when the stickman wakes; nothing is gathered for an object without
// children).
//
// SetRagdoll(true) hands the parts to physics: not kinematic, solid, and the animator on the
// same object (if there is one) off; SetRagdoll(false) takes them back and restores their
// local poses. The collider on the manager's own object is the character's and is left
// alone. The stickman's limbs carry no colliders: while the ragdoll is on, its poser lets the
// limbs swing loose on springs instead (StickmanPoser), which costs nothing in physics.

#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class Animator;
class Collider;
class Rigidbody;
}  // namespace hex

class RagdollManager final : public hex::Behaviour {
public:
    struct RagdollPart {
        RagdollPart(hex::Rigidbody* rigidbody, hex::Collider* collider, const glm::vec3& startPosition,
                    const glm::quat& startRotation);
        hex::Ref<hex::Rigidbody> _Rigidbody;
        hex::Ref<hex::Collider> _Collider;
        glm::vec3 StartPosition;
        glm::quat StartRotation;
    };

    bool IsRagdoll = false;

    void SetRagdoll(bool enable);
    // Gathers the parts again from the object's tree as it is now.
    void GatherParts();
    const std::vector<RagdollPart>& parts() const { return m_RagdollParts; }

protected:
    void Awake() override;

private:
    hex::Ref<hex::Animator> m_Animator;
    std::vector<RagdollPart> m_RagdollParts;
};
