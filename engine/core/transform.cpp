/*
 * Keeps a tree of nodes whose local position, rotation and scale are the source values, and
 * derives world values from them on demand. World-space setters convert through the parent and end
 * in a local setter, which marks the subtree stale; the next world read brings stale ancestors up
 * to date first, then the node. Siblings sit in the parent's child list, or in the scene's root
 * list when there is no parent, while ownership of the objects stays with the scene. Reparenting
 * therefore reads the world pose, relinks, moves ownership if the scene changes, and then restores
 * the pose.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace hex {

// Hierarchy ------------------------------------------------------------------------------

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform '", name(), "': child index ", index, " is out of range (", childCount(), " children)");
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = m_parent ? m_parent->m_children : gameObject().scene().m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // A node that is not in the list reports 0, just as the first sibling does.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = m_parent ? m_parent->m_children : gameObject().scene().m_roots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // The index counts places in the list without this node, hence the clamp after the erase.
    // Moving A to 2 in A, B, C leaves B, C, where 2 is the end, and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// SetSiblingIndex clamps to the end of the list, so a huge index means last without knowing the
// count.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Each SetParent call takes the child out of m_children, which ends the loop. Starting with the
// last one lets Unlink find it at once and erase it without shifting the others.
void Transform::DetachChildren() {
    while (!m_children.empty()) m_children.back()->SetParent(nullptr, true);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

// Walks one path part per turn: "a/b" matches "a", drops two characters and goes on with "b" below
// that child. The first child with a matching name is taken and there is no backtracking to a
// later one of the same name. An empty path never leaves this node and gives nullptr.
Transform* Transform::Find(std::string_view nameOrPath) const {
    const Transform* node = this;
    while (!nameOrPath.empty()) {
        const auto slash = nameOrPath.find('/');
        const std::string_view part = nameOrPath.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->m_children) {
            if (!child->gameObject().IsDestroyed() && child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        nameOrPath.remove_prefix(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

void Transform::Unlink() {
    auto& siblings = m_parent ? m_parent->m_children : gameObject().scene().m_roots;
    // From the back: the newest node, the usual one to move, is last (a fresh object is
    // made a root and then reparented at once).
    auto it = std::find(siblings.rbegin(), siblings.rend(), this);
    // The base of a reverse iterator points one past its element, so it is advanced once to erase
    // the element itself.
    if (it != siblings.rend()) siblings.erase(std::next(it).base());
    m_parent = nullptr;
}

// The node must be unlinked first, or it would be in two lists. An index outside 0 to size
// appends.
void Transform::AttachTo(Transform* parent, int index) {
    auto& siblings = parent ? parent->m_children : gameObject().scene().m_roots;
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
    m_parent = parent;
}

namespace {
// Only the owning pointer changes lists; the object keeps its address, so Transform pointers to it
// stay valid.
void MoveOwnership(GameObject& go, std::vector<std::unique_ptr<GameObject>>& from,
                   std::vector<std::unique_ptr<GameObject>>& to) {
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == &go; });
    if (it == from.end()) return;
    to.push_back(std::move(*it));
    from.erase(it);
}
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf is true for the node itself, so this refuses self-parenting as well as cycles,
    // which would make the walks up the parents endless.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent: '", parent->name(), "' is '", name(), "' or one of its children; the hierarchy was left as it was");
        return;
    }
    GameObject& go = gameObject();
    // Read before Unlink, while the old parent still counts. The read also leaves this node clean,
    // so the later MarkDirty does not stop here but goes on to the children.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    // Must come before the scene changes, because a root is looked up in the root list of the
    // scene its object belongs to.
    Unlink();
    Scene& oldScene = go.scene();
    Scene& newScene = parent ? parent->gameObject().scene() : oldScene;
    if (&newScene != &oldScene) {
        // Descendants have to follow into the new scene, so the whole subtree is gathered with an
        // explicit stack, parents ahead of their children.
        std::vector<GameObject*> tree;
        std::vector<Transform*> stack{this};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            tree.push_back(&t->gameObject());
            for (Transform* c : t->m_children) stack.push_back(c);
        }
        for (GameObject* node : tree) {
            MoveOwnership(*node, oldScene.m_objects, newScene.m_objects);
            node->m_scene = &newScene;
        }
    }
    AttachTo(parent, -1);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        // Divides per axis: world scale 6 under a parent scale of 2 becomes local 3. A parent axis
        // of 0 cannot be divided out, so that axis takes the world value.
        for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        SetLocalScale(local);
    } else {
        MarkDirty();
    }

    const bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    const bool nowActive = go.activeSelf() && parentActive;
    // The new parent may switch the object on or off; the runtime is told only if the effective
    // state really differs.
    if (nowActive != go.activeInHierarchy() && !go.IsDestroyed()) {
        Runtime::Current().OnActivationChanged(go, nowActive);
    }
}

// Pose -----------------------------------------------------------------------------------

// A clean node has clean ancestors, so a dirty one has dirty descendants: the walk stops at
// the first node that is dirty already.
void Transform::MarkDirty() {
    if (m_worldDirty) return;
    m_worldDirty = true;
    // Counts changes from clean to dirty, not setter calls: two setters with no world read between
    // them add one.
    ++m_version;
    Runtime::BumpChangeEpoch();
    for (Transform* c : m_children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2 and position 5 on x,
    // local 1 lands at 7.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                            glm::scale(glm::mat4(1.0f), m_localScale);
    if (m_parent) {
        m_localToWorld = m_parent->localToWorldMatrix() * local;
        // Rotation is chained separately because the matrix also carries scale, which would have
        // to be separated out again.
        m_worldRotation = m_parent->rotation() * m_localRotation;
    } else {
        m_localToWorld = local;
        m_worldRotation = m_localRotation;
    }
    m_worldDirty = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) UpdateWorld();
    return m_localToWorld;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // Keeps the quaternion at unit length, so rounding does not build up over repeated Rotate
    // calls.
    m_localRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    // Written directly, since SetLocalRotation marks the node dirty for both values.
    m_localPosition = p;
    SetLocalRotation(q);
}

glm::vec3 Transform::localEulerAngles() const { return Quat::EulerAngles(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    if (!m_parent) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(glm::vec3(glm::inverse(m_parent->localToWorldMatrix()) * glm::vec4(p, 1.0f)));
}

glm::quat Transform::rotation() const {
    if (m_worldDirty) UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    if (!m_parent) {
        SetLocalRotation(q);
        return;
    }
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(glm::inverse(m_parent->rotation()) * q);
}

glm::vec3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(Quat::Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent) s *= t->m_localScale;
    return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
void Transform::SetForward(const glm::vec3& direction) { SetRotation(Quat::LookRotation(direction)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // Self turns the offset by the rotation only, so scale does not stretch the distance moved.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat delta = Quat::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // On the right, delta turns about the node's own axes; on the left, as in the world
        // branch, about the world's.
        SetLocalRotation(m_localRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat delta = Quat::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(m_localRotation * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat delta = Quat::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: 180 degrees about y through (1,0,0) takes (2,0,0) to the
    // origin.
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPosition - position();
    // Closer than about a millionth of a metre there is no usable direction, so the rotation is
    // kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quat::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

}  // namespace hex
