#pragma once
// HapticManager: the one gate through which the game triggers vibrations, so nothing else
// talks to the haptics device. A haptic goes through only while the registry (Managers)
// exists, its master switch IsHapticEnabled is on and the player's stored IsVibrationOn is
// true; both are read at every call. Callers keep their own cool-downs, if any.
//
// It lives on a child of the registry and is reached as Managers::Instance().HapticManager
// (a Ref: empty when the scene has none, and callers skip it then).

#include "engine/core/component.h"
#include "engine/sdk/haptic_types.h"

// The game's own haptic types: the first seven of the device's list, with the same numbers.
// Designer data and buttons name these; the device's list also has RigidImpact and SoftImpact.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

class HapticManager final : public hex::Behaviour {
public:
    // Asks the device for the pattern of `i_Haptic` (on the phone, no controller) with the two
    // fallback flags, when the gate is open. Every caller passes false and true.
    void Haptic(hex::HapticTypes i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices);
    // The device type of the same number (a value outside 0-6, from a cast, becomes Success),
    // through the gate above with false and true.
    void Haptic(HapticTypes i_Haptic);
    // A plain device vibration, not gated; kept for scene events, nothing in the game calls it.
    void DummyFunction();
};
