#pragma once
// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Conventions: metres, y up, forward is +z, right is +x; rotations are quaternions and Euler
// angles are degrees applied z, then x, then y. The world matrix is cached and recomputed on
// demand; a change marks the node and its descendants dirty.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace hex {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform() = default;

    // Hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return m_parent; }
    // Reparents (nullptr makes a root). With worldPositionStays the world pose is kept,
    // otherwise the local pose. Moving under a node of another scene moves the object there.
    // Making a node its own ancestor is refused with a logged error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    std::span<Transform* const> children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // A direct child by name, or a descendant by a "a/b/c" path; destroyed objects are skipped.
    Transform* Find(std::string_view nameOrPath) const;

    // Local pose --------------------------------------------------------------------------
    const glm::vec3& localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    // World pose --------------------------------------------------------------------------
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    void SetForward(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& offset, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns forward towards the target; the up hint keeps the roll.
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target, const glm::vec3& worldUp = {0, 1, 0});

    // Bumped whenever the world pose may have changed; systems that mirror transforms (static
    // colliders, renderers) compare it with the value they last saw.
    std::uint32_t changeVersion() const {
        if (m_worldDirty) UpdateWorld();
        return m_version;
    }

private:
    friend class GameObject;
    friend class Runtime;

    void MarkDirty();
    void UpdateWorld() const;
    void AttachTo(Transform* parent, int index);  // hierarchy only, no pose fix-up
    void Unlink();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    mutable glm::mat4 m_localToWorld{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_worldDirty = true;
    mutable std::uint32_t m_version = 0;

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

}  // namespace hex
