/*
 * Keeps one screen implementation and its owning component in a runtime service slot, which the
 * first registration creates and later ones overwrite.
 */
#include "framework/menu_screens.h"

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace QuorvGamesSDKSlim {
namespace {

struct RegisteredMenuScreens final : hex::Service {
    IMenuScreens* screens = nullptr;
    hex::Ref<hex::Component> owner;
};

}  // namespace

IMenuScreens* IMenuScreens::Registered() {
    const auto* slot = hex::Runtime::Current().FindService<RegisteredMenuScreens>();
    // The raw pointer cannot tell that its object is gone, so the owner reference decides whether
    // it may be returned.
    return slot && slot->owner ? slot->screens : nullptr;
}

void IMenuScreens::Register(IMenuScreens& screens, hex::Component& owner) {
    hex::Runtime& runtime = hex::Runtime::Current();
    auto* found = runtime.FindService<RegisteredMenuScreens>();
    auto& slot = found ? *found : runtime.AddService<RegisteredMenuScreens>();
    slot.screens = &screens;
    slot.owner = &owner;
}

}  // namespace QuorvGamesSDKSlim
