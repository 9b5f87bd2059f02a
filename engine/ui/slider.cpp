/*
 * Keeps a value within a range and maps it both ways: to the anchors of the fill and handle, and
 * from a pointer position back to a value. Value changes go through Set, which clamps, updates the
 * visuals and raises the event only when the value differs. Pointer input takes the same path by
 * way of SetNormalizedValue.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace hex {
namespace {

// The result indexes a glm::vec2: 0 is x, 1 is y.
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }

}  // namespace

float Slider::Clamped(float v) const {
    // The bounds are sorted because the minimum may be set above the maximum, for instance between
    // two setter calls.
    v = Mathf::Clamp(v, std::min(m_min, m_max), std::max(m_min, m_max));
    return m_wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float next = Clamped(v);
    if (next == m_value) {
        // An unchanged value can still need new anchors: 5 in 0..10 sits at 0.5, but at 0.25 once
        // the maximum is 20.
        UpdateVisuals();
        return;
    }
    m_value = next;
    // Value and visuals are settled before listeners run, so a listener reads the new state.
    UpdateVisuals();
    if (notify) m_onValueChanged.Invoke(m_value);
}

void Slider::SetMinValue(float v) {
    m_min = v;
    Set(m_value, true);
}

void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    m_wholeNumbers = on;
    Set(m_value, true);
}

float Slider::normalizedValue() const { return Mathf::InverseLerp(m_min, m_max, m_value); }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(m_min, m_max, t)); }

void Slider::SetDirection(Direction d) {
    m_direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    m_fill = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    m_handle = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(m_direction);
    const bool reversed = Reversed(m_direction);
    const float t = normalizedValue();
    if (RectTransform* fill = m_fill.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed) {
            // A reversed fill grows from the far end: t = 0.25 gives anchors 0.75 to 1.
            lo[axis] = 1.0f - t;
        } else {
            hi[axis] = t;
        }
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = m_handle.Get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        // Equal anchors pin the handle along the slider; on the other axis it stretches with its
        // parent.
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::FollowPointer(const PointerEventData& e) {
    const RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent's rect, so the pointer is measured in that
    // same rect.
    if (const RectTransform* h = m_handle.Get()) area = dynamic_cast<const RectTransform*>(h->parent());
    if (!area) {
        if (const RectTransform* f = m_fill.Get()) area = dynamic_cast<const RectTransform*>(f->parent());
    }
    if (!area) area = dynamic_cast<const RectTransform*>(&transform());
    if (!area) return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return;
    const Rect r = area->rect();
    const int axis = AxisOf(m_direction);
    const float span = r.size()[axis];
    // An empty rect would mean dividing by zero below.
    if (span <= 0.0f) return;
    // Local points are relative to the pivot: with a span of 200 and a centred pivot, min is -100,
    // so local 50 gives 0.75, or 0.25 when reversed.
    float t = Mathf::Clamp01((local[axis] - r.min()[axis]) / span);
    if (Reversed(m_direction)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    // The base records the press even when the slider is not interactable; only the value change
    // is held back.
    Selectable::OnPointerDown(e);
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(e);
}

}  // namespace hex
