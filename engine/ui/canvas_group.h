#pragma once
// CanvasGroup: settings for a whole UI subtree, on an object with a RectTransform.
// - alpha multiplies the alpha of every graphic below (and groups nest: their alphas
//   multiply), unless a group below has ignoreParentGroups, which starts afresh from it.
// - interactable false makes every Selectable below non-interactable.
// - blocksRaycasts false lets pointer presses pass through every graphic below.
// Only enabled groups count. A group at alpha 0 still takes presses while it blocks raycasts.

#include "engine/core/component.h"

namespace hex {

class RectTransform;

class CanvasGroup final : public Behaviour {
public:
    CanvasGroup() = default;

    float alpha() const { return m_alpha; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { m_blocksRaycasts = on; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { m_ignoreParentGroups = on; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_alpha = 1;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

// The combined effect of the enabled groups at and above a node.
struct CanvasGroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // `group` applied below this state.
    CanvasGroupState Under(const CanvasGroup& group) const;
    // Walks up from `node` (inclusive) to the top of the hierarchy.
    static CanvasGroupState At(const RectTransform& node);
};

}  // namespace hex
