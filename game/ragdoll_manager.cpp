/*
 * Switches a character between animated and physical motion, using a stored list of colliders,
 * bodies and rest poses. Gathering fills that list, on waking or on request; the switch walks the
 * list and not the tree, so a changed tree needs a new gathering first.
 */
#include "game/ragdoll_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

RagdollManager::RagdollPart::RagdollPart(hex::Rigidbody* rigidbody, hex::Collider* collider,
                                         const glm::vec3& startPosition, const glm::quat& startRotation)
    : _Rigidbody(rigidbody), _Collider(collider), StartPosition(startPosition), StartRotation(startRotation) {}

void RagdollManager::Awake() {
    m_Animator = GetComponent<hex::Animator>();
    GatherParts();
}

void RagdollManager::GatherParts() {
    m_RagdollParts.clear();
    if (transform().childCount() == 0) return;
    for (hex::Collider* collider : GetComponentsInChildren<hex::Collider>(true)) {
        const hex::Transform& t = collider->transform();
        m_RagdollParts.emplace_back(collider->gameObject().GetComponent<hex::Rigidbody>(), collider, t.localPosition(),
                                    t.localRotation());
    }
}

void RagdollManager::SetRagdoll(bool enable) {
    IsRagdoll = enable;
    if (hex::Animator* animator = m_Animator.Get()) animator->SetEnabled(!enable);
    for (RagdollPart& part : m_RagdollParts) {
        hex::Collider* collider = part._Collider.Get();
        // The character's own collider is gathered too and left out here, as is a part whose
        // collider is gone.
        if (!collider || &collider->gameObject() == &gameObject()) continue;
        if (hex::Rigidbody* body = part._Rigidbody.Get()) {
            // Speed left from an earlier fall must not carry over into the next state.
            body->SetVelocity(glm::vec3(0.0f));
            body->SetIsKinematic(!enable);
        }
        collider->SetIsTrigger(!enable);
        // Poses go back only when animation returns; a part without a body is restored too.
        if (!enable) collider->transform().SetLocalPositionAndRotation(part.StartPosition, part.StartRotation);
    }
}
