/*
 * Places a rect within its parent's rect from anchors, pivot, anchored position and size delta,
 * and stores the result as the Transform's local position. Apply writes that position and
 * m_written remembers it; when the two differ, Sync takes the local position as newer and works
 * the anchored position out from it. Changes of anchors or pivot therefore sync first, then apply,
 * then lay out the children that depend on this rect. The utilities at the end cast a screen point
 * onto the rect's plane and into its local space.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/ray.h"
#include "engine/render/camera.h"

namespace hex {
namespace {

const RectTransform* AsRect(const Transform* t) { return dynamic_cast<const RectTransform*>(t); }

// The comparison is exact on purpose: m_written holds the very values last stored, so the smallest
// difference counts as a write from elsewhere.
bool Differs(const glm::vec2& a, const glm::vec2& b) { return a.x != b.x || a.y != b.y; }

}  // namespace

// Placement ------------------------------------------------------------------------------

glm::vec2 RectTransform::AnchorReference(const Rect& parent) const {
    // Picks the point at the pivot's fraction between the two anchors. For a parent spanning
    // -100..100, anchors 0 and 1 with pivot 0.5 give 0, and anchors both at 1 give 100.
    const glm::vec2 a0 = parent.min() + m_anchorMin * parent.size();
    const glm::vec2 a1 = parent.min() + m_anchorMax * parent.size();
    return a0 + (a1 - a0) * m_pivot;
}

glm::vec2 RectTransform::SizeIn(const Rect& parent) const {
    // With equal anchors the size is just the size delta. With anchors 0 and 1 in a parent 200
    // wide, a delta of -20 gives 180.
    return parent.size() * (m_anchorMax - m_anchorMin) + m_sizeDelta;
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = AsRect(parent());
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // Nothing is cached: the parent's rect is worked out the same way, up the chain of
    // RectTransforms, so the cost grows with depth.
    const glm::vec2 size = SizeIn(parentRect());
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::Sync(const Rect& parent) const {
    // Runs from const getters as well, which is why it may update the anchored position and
    // m_written on a const object.
    const glm::vec3& local = localPosition();
    const glm::vec2 xy(local);
    if (!Differs(xy, m_written)) return;
    m_anchoredPosition = xy - AnchorReference(parent);
    m_written = xy;
}

void RectTransform::Apply(const Rect& parent) {
    // Without this first step, a local position set directly would be overwritten by the old
    // anchored position.
    Sync(parent);
    const glm::vec2 want = AnchorReference(parent) + m_anchoredPosition;
    const glm::vec3& local = localPosition();
    // Writes only on a real change, and carries the local z over untouched.
    if (Differs(want, glm::vec2(local))) SetLocalPosition({want, local.z});
    m_written = want;
}

void RectTransform::LayoutChildren(bool all) {
    const Rect self = rect();
    for (Transform* child : children()) {
        auto* c = dynamic_cast<RectTransform*>(child);
        // A child with a plain Transform is skipped together with everything below it.
        if (!c) continue;
        c->Apply(self);
        // A child's own size follows this rect only when its anchors are apart; otherwise
        // its rect, and so its children's placement, stays as it was.
        if (all || c->m_anchorMin != c->m_anchorMax) c->LayoutChildren(all);
    }
}

void RectTransform::Changed(bool ownPlacement, bool sizeOrPivot) {
    if (ownPlacement) Apply(parentRect());
    if (sizeOrPivot) LayoutChildren(false);
}

void RectTransform::ForceUpdateRectTransforms() {
    Apply(parentRect());
    LayoutChildren(true);
}

// Properties -----------------------------------------------------------------------------

void RectTransform::SetAnchorMin(const glm::vec2& v) { SetAnchors(v, m_anchorMax); }
void RectTransform::SetAnchorMax(const glm::vec2& v) { SetAnchors(m_anchorMin, v); }

void RectTransform::SetAnchors(const glm::vec2& min, const glm::vec2& max) {
    if (min == m_anchorMin && max == m_anchorMax) return;
    // Sync needs the old anchors, so it has to run before they are replaced.
    Sync(parentRect());  // a position written by someone else counts against the old anchors
    m_anchorMin = min;
    m_anchorMax = max;
    Changed(true, true);
}

void RectTransform::SetPivot(const glm::vec2& v) {
    if (v == m_pivot) return;
    Sync(parentRect());
    // The pivot shifts this rect's own origin, and children are placed from that origin, so they
    // are laid out again even though the size is the same.
    m_pivot = v;
    Changed(true, true);
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync(parentRect());
    return m_anchoredPosition;
}

glm::vec3 RectTransform::anchoredPosition3D() const { return {anchoredPosition(), localPosition().z}; }

void RectTransform::SetAnchoredPosition(const glm::vec2& v) { SetAnchoredPosition3D({v, localPosition().z}); }

// Skips Sync because the new value replaces the anchored position anyway. Recording m_written at
// the end stops the next Sync from taking this write for an outside one.
void RectTransform::SetAnchoredPosition3D(const glm::vec3& v) {
    m_anchoredPosition = glm::vec2(v);
    const glm::vec2 want = AnchorReference(parentRect()) + m_anchoredPosition;
    const glm::vec3& local = localPosition();
    if (Differs(want, glm::vec2(local)) || v.z != local.z) SetLocalPosition({want, v.z});
    m_written = want;
}

void RectTransform::SetSizeDelta(const glm::vec2& v) {
    if (v == m_sizeDelta) return;
    m_sizeDelta = v;
    // The rect grows around its pivot, so its own position stays and only children need placing.
    Changed(false, true);
}

// The offsets run from the anchors to the matching corners of the rect. Position 50, size delta
// 100 and pivot 0.5 give 0 and 100.
glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (glm::vec2(1.0f) - m_pivot); }

void RectTransform::SetOffsetMin(const glm::vec2& v) {
    // Calling offsetMin() also syncs, so m_anchoredPosition is current when it is used below.
    // Moving the minimum from 0 to 10 with size delta 100, position 50 and pivot 0.5 gives 90 and
    // 55, which leaves offsetMax at 100.
    const glm::vec2 shift = v - offsetMin();
    m_sizeDelta -= shift;
    SetAnchoredPosition(m_anchoredPosition + shift * (glm::vec2(1.0f) - m_pivot));
    LayoutChildren(false);
}

void RectTransform::SetOffsetMax(const glm::vec2& v) {
    const glm::vec2 shift = v - offsetMax();
    m_sizeDelta += shift;
    SetAnchoredPosition(m_anchoredPosition + shift * m_pivot);
    LayoutChildren(false);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    const Rect parent = parentRect();
    glm::vec2 delta = m_sizeDelta;
    // Solves SizeIn for the delta: a size of 150 in a parent 200 wide with anchors 0 and 1 needs
    // -50.
    delta[a] = size - parent.size()[a] * (m_anchorMax[a] - m_anchorMin[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    const Rect parent = parentRect();
    // Must come before the anchors change, so that the position on the other axis is kept
    // correctly.
    Sync(parent);
    const float anchor = fromEnd ? 1.0f : 0.0f;
    m_anchorMin[a] = anchor;
    m_anchorMax[a] = anchor;
    m_sizeDelta[a] = size;
    glm::vec2 position = m_anchoredPosition;
    // With both anchors on the edge, the position is the distance from that edge to the pivot,
    // negative from the top or right. Top with inset 10, size 40 and pivot 0.5 gives -30.
    position[a] = fromEnd ? -inset - size * (1.0f - m_pivot[a]) : inset + size * m_pivot[a];
    SetAnchoredPosition(position);
    LayoutChildren(false);
}

// Corners --------------------------------------------------------------------------------

std::array<glm::vec3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    // Clockwise from the bottom left: bottom left, top left, top right, bottom right.
    return {glm::vec3(r.x, r.y, 0), glm::vec3(r.x, r.y + r.height, 0), glm::vec3(r.x + r.width, r.y + r.height, 0),
            glm::vec3(r.x + r.width, r.y, 0)};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    // Settles a pending reparent first; the placement itself is what the layout would write.
    const_cast<RectTransform*>(this)->Apply(parentRect());
    std::array<glm::vec3, 4> corners = GetLocalCorners();
    for (glm::vec3& c : corners) c = TransformPoint(c);
    return corners;
}

// Screen conversions ---------------------------------------------------------------------

namespace RectTransformUtility {

glm::vec2 WorldToScreenPoint(const Camera* camera, const glm::vec3& world) {
    return camera ? glm::vec2(camera->WorldToScreenPoint(world)) : glm::vec2(world);
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec3& worldPoint) {
    // Without a camera world space is screen space: look straight along +z.
    const Ray ray = camera ? camera->ScreenPointToRay(glm::vec3(screenPoint, 0.0f))
                           : Ray(glm::vec3(screenPoint, -100000.0f), glm::vec3(0, 0, 1));
    // The plane passes through the pivot and faces along the rect's own z axis, so rotated rects
    // work too.
    const Plane plane(rect.rotation() * glm::vec3(0, 0, 1), rect.position());
    float enter = 0;
    // On a miss worldPoint keeps its old value, so callers must check the result.
    if (!plane.Raycast(ray, enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera,
                                        glm::vec2& localPoint) {
    glm::vec3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
    localPoint = glm::vec2(rect.InverseTransformPoint(world));
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, const glm::vec2& screenPoint, const Camera* camera) {
    glm::vec2 local;
    // The order matters: local is set only when the first call succeeds.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace RectTransformUtility
}  // namespace hex
