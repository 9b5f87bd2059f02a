/*
 * Shows and hides one skin model together with its extra objects, and finds the animator that
 * drives it. The animator is looked up on first use and kept, unless one was set before.
 */
#include "economy/skin.h"

#include "economy/skin_selector.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace QuorvGamesSDKSlim::Shop {
namespace {

void SetAllActive(hex::GameObject& self, const std::vector<hex::Ref<hex::GameObject>>& objects, bool active) {
    self.SetActive(active);
    for (const auto& object : objects) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

void Skin::Activate() { SetAllActive(gameObject(), m_SkinObjects, true); }

void Skin::Deactivate() { SetAllActive(gameObject(), m_SkinObjects, false); }

void Skin::SetItemName(std::string i_Name) {
    m_ItemName = std::move(i_Name);
    // Without a selector above, the type stays as it was.
    if (const SkinSelector* selector = GetComponentInParent<SkinSelector>(true)) m_Type = selector->Type();
    gameObject().SetName(m_ItemName);
}

hex::Animator* Skin::Animator() {
    if (!m_Animator) {
        // Own object, then up the parents (nearest first), then the first one below.
        hex::Animator* found = GetComponentInParent<hex::Animator>(true);
        if (!found) found = GetComponentInChildren<hex::Animator>(true);
        // A search that finds nothing leaves the reference empty, so the next call searches again.
        m_Animator = found;
    }
    return m_Animator.Get();
}

void Skin::SetAnimatorReference(hex::Animator* i_Anim) { m_Animator = i_Anim; }

void Skin::SetAnimator(const hex::Animator& i_Anim) {
    // Only the controller is taken over; the skin keeps its own animator.
    if (hex::Animator* own = Animator()) own->SetRuntimeAnimatorController(i_Anim.runtimeAnimatorController());
}

}  // namespace QuorvGamesSDKSlim::Shop
