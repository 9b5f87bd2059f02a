#pragma once
// RegisteredInterface<I>: how the framework reaches a game part it must not depend on (the
// screens, the ads): the part implements I and registers itself when it wakes; the framework
// asks for the registered one. The registration belongs to the running runtime (a service) and
// ends with the component that registered: a destroyed one reads as none. Main thread only.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace QuorvGamesSDKSlim {

template <class I>
class RegisteredInterface {
public:
    // The registered implementation, or nullptr.
    static I* Registered() {
        hex::Runtime* runtime = hex::Runtime::TryCurrent();
        const Slot* slot = runtime ? runtime->FindService<Slot>() : nullptr;
        return slot && slot->owner ? slot->implementation : nullptr;
    }
    // Registers `implementation`, which lives as long as `owner`.
    static void Register(I& implementation, hex::Component& owner) {
        hex::Runtime& runtime = hex::Runtime::Current();
        Slot* found = runtime.FindService<Slot>();
        Slot& slot = found ? *found : runtime.AddService<Slot>();
        slot.implementation = &implementation;
        slot.owner = &owner;
    }

private:
    struct Slot final : hex::Service {
        I* implementation = nullptr;
        hex::Ref<hex::Component> owner;
    };
};

}  // namespace QuorvGamesSDKSlim
