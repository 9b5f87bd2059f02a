/*
 * Enabling a group registers it on its object's RectTransform and disabling it clears that entry,
 * so groups can be found by walking transforms alone. CanvasGroupState::At makes that walk from a
 * node to the root. It then folds the groups it found, outermost first, through Under into one
 * alpha and two flags.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace hex {

void CanvasGroup::SetAlpha(float alpha) { m_alpha = Mathf::Clamp01(alpha); }

void CanvasGroup::OnEnable() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) {
        Log::Error("ui: canvas group on '", name(), "' needs a RectTransform; it has no effect");
        return;
    }
    // The first group enabled on an object holds the slot; OnDisable clears it only for that
    // holder.
    if (!rect->m_canvasGroup) rect->m_canvasGroup = this;
}

void CanvasGroup::OnDisable() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (rect && rect->m_canvasGroup == this) rect->m_canvasGroup = nullptr;
}

CanvasGroupState CanvasGroupState::Under(const CanvasGroup& group) const {
    if (group.ignoreParentGroups()) return {group.alpha(), group.interactable(), group.blocksRaycasts()};
    return {alpha * group.alpha(), interactable && group.interactable(), blocksRaycasts && group.blocksRaycasts()};
}

CanvasGroupState CanvasGroupState::At(const RectTransform& node) {
    // Groups apply top down; gather them bottom up and stop at the first that ignores its
    // parents, since nothing above it matters.
    const CanvasGroup* chain[64];
    int count = 0;
    for (const Transform* t = &node; t && count < 64; t = t->parent()) {
        const auto* rect = dynamic_cast<const RectTransform*>(t);
        const CanvasGroup* group = rect ? rect->canvasGroup() : nullptr;
        if (!group) continue;
        chain[count++] = group;
        if (group->ignoreParentGroups()) break;
    }
    // Starts at alpha 1 with both flags true; two nested groups at 0.5 each give 0.25.
    CanvasGroupState state;
    while (count > 0) state = state.Under(*chain[--count]);
    return state;
}

}  // namespace hex
