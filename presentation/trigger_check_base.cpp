/*
 * Turns the three trigger callbacks into two events at the edges of IsActive. Enter and stay share
 * one path that acts only while inactive; exit acts only while active, so the two events alternate
 * until Reset, which raises neither.
 */
#include "presentation/trigger_check_base.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace QuorvGamesSDKSlim::Animation {

std::string_view ToString(eTags tag) {
    switch (tag) {
        case eTags::Player: return "Player";
    }
    return "";
}

bool TriggerCheckBase::Matches(const hex::GameObject& object) const {
    return std::ranges::any_of(TagsToCheck, [&](eTags tag) { return object.CompareTag(ToString(tag)); });
}

void TriggerCheckBase::OnTriggerEnter(hex::Collider& other) { Inside(other); }
void TriggerCheckBase::OnTriggerStay(hex::Collider& other) { Inside(other); }

void TriggerCheckBase::Inside(hex::Collider& other) {
    hex::GameObject& object = other.gameObject();
    // While IsActive is set, further matching objects are not recorded, so ObjectsInsideTrigger
    // can hold fewer objects than are inside.
    if (!Matches(object) || IsActive) return;
    IsActive = true;
    // An object may still be listed: A enters, B enters unrecorded, B's exit clears IsActive, and
    // A's next stay arrives here with A already in the list.
    if (std::ranges::find(ObjectsInsideTrigger, &object) == ObjectsInsideTrigger.end()) {
        ObjectsInsideTrigger.emplace_back(object);
    }
    OnIsActive.Raise();
}

void TriggerCheckBase::OnTriggerExit(hex::Collider& other) {
    hex::GameObject& object = other.gameObject();
    if (!Matches(object) || !IsActive) return;
    IsActive = false;
    // A destroyed object's exit arrives after its handle went empty: drop empty entries too.
    std::erase_if(ObjectsInsideTrigger, [&](const hex::Ref<hex::GameObject>& r) { return r == &object || r == nullptr; });
    OnIsNotActive.Raise();
}

void TriggerCheckBase::Reset() {
    IsActive = false;
    ObjectsInsideTrigger.clear();
}

}  // namespace QuorvGamesSDKSlim::Animation
