#pragma once
// Skin: the component on one skin model of a character or showcase. It stands for the
// catalogue item named ItemName of its shop type; a SkinSelector above it shows it or hides it.
// Showing a skin makes its object and every object of m_SkinObjects active; hiding makes them
// inactive.
//
// Animator(): the animator that drives this skin. When none was set it is looked up once
// (inactive objects included) on the skin's own object, then its parent and the nearest
// object above it, then the first one below it, and kept.

#include <string>
#include <string_view>
#include <vector>

#include "economy/shop_types.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hex {
class Animator;
class GameObject;
}  // namespace hex

namespace QuorvGamesSDKSlim::Shop {

class Skin : public hex::Behaviour {
public:
    // Extra objects shown and hidden with the skin (not owned).
    std::vector<hex::Ref<hex::GameObject>> m_SkinObjects;

    virtual void Activate();
    virtual void Deactivate();

    // Whether this skin stands for the item of that name.
    bool IsItemToActivate(std::string_view i_NameToActivate) const { return m_ItemName == i_NameToActivate; }

    // The catalogue item name this skin stands for.
    const std::string& Name() const { return m_ItemName; }
    // Sets the item name as an editor does: the skin takes the type of the selector above it
    // (when there is one) and its object takes the name.
    void SetItemName(std::string i_Name);
    eItemType Type() const { return m_Type; }
    void SetType(eItemType i_Type) { m_Type = i_Type; }

    // The skin's animator, or nullptr when there is none on or around the skin.
    hex::Animator* Animator();
    // Uses `i_Anim` as the skin's animator.
    void SetAnimatorReference(hex::Animator* i_Anim);
    // Gives the skin's animator the controller of `i_Anim` (one controller for every skin of
    // a character).
    void SetAnimator(const hex::Animator& i_Anim);

private:
    hex::Ref<hex::Animator> m_Animator;
    eItemType m_Type = eItemType::Skin;
    std::string m_ItemName;
};

}  // namespace QuorvGamesSDKSlim::Shop
