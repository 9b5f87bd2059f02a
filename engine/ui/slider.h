#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging along the slider,
// shown by a fill rect that grows from the start edge and a handle that sits at the value.
//
// The fill rect's anchors span 0..normalizedValue along the direction (the other axis 0..1);
// the handle's anchors are both at normalizedValue. Presses and drags are measured in the
// handle's parent rect, else the fill's parent rect, else the slider's own rect. onValueChanged
// is raised whenever the value changes (not by SetValueWithoutNotify).

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace hex {

class RectTransform;

class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Slider() = default;

    float minValue() const { return m_min; }
    void SetMinValue(float v);
    float maxValue() const { return m_max; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool on);
    float value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 between min and max.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return m_direction; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const { return m_fill.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return m_handle.Get(); }
    void SetHandleRect(RectTransform* rect);

    UIEvent<float>& onValueChanged() { return m_onValueChanged; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& e);

    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    UIEvent<float> m_onValueChanged;
    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    Direction m_direction = Direction::LeftToRight;
    bool m_wholeNumbers = false;
};

}  // namespace hex
