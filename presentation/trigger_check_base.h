#pragma once
// TriggerCheckBase: watches the trigger collider on its object for objects with one of the
// tags it checks, and says when such an object is inside (IsActive, OnIsActive) and when it
// left (OnIsNotActive).
//
// It tracks one state, not a count: with several matching objects inside, the first to leave
// clears IsActive, and one that is still inside sets it again at the next physics step in
// which it stays (OnIsActive is raised again then). Callbacks run after the physics step, as
// every trigger callback does.

#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/component.h"

namespace hex {
class Collider;
class GameObject;
}  // namespace hex

namespace QuorvGamesSDKSlim::Animation {

enum class eTags {
    Player = 0,
};
// The tag's name, as objects carry it ("Player").
std::string_view ToString(eTags tag);

class TriggerCheckBase : public hex::Behaviour {
public:
    std::vector<eTags> TagsToCheck{eTags::Player};
    bool IsActive = false;
    hex::Event<> OnIsActive;
    hex::Event<> OnIsNotActive;
    std::vector<hex::Ref<hex::GameObject>> ObjectsInsideTrigger;

    // Inactive, with nobody inside.
    void Reset();

protected:
    void OnTriggerEnter(hex::Collider& other) override;
    void OnTriggerStay(hex::Collider& other) override;
    void OnTriggerExit(hex::Collider& other) override;

    bool Matches(const hex::GameObject& object) const;

private:
    void Inside(hex::Collider& other);
};

}  // namespace QuorvGamesSDKSlim::Animation
