/*
 * Both overloads end in one gated call: the game's type is first mapped to a device type, then the
 * registry, its switch and the stored setting are checked in that order.
 */
#include "presentation/haptic_manager.h"

#include "engine/sdk/haptics.h"
#include "framework/managers.h"
#include "framework/storage_manager.h"

namespace {

hex::HapticTypes ToDeviceType(HapticTypes i_Haptic) {
    const int number = static_cast<int>(i_Haptic);
    // The cast relies on both enums sharing numbers: MediumImpact passes through as 5, while a
    // cast 9 becomes Success.
    if (number >= static_cast<int>(HapticTypes::Selection) && number <= static_cast<int>(HapticTypes::HeavyImpact)) {
        return static_cast<hex::HapticTypes>(number);
    }
    return hex::HapticTypes::Success;
}

}  // namespace

void HapticManager::Haptic(hex::HapticTypes i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
    // IsInstanceNull, not Instance(): asking must not create a registry where there is none.
    if (Managers::IsInstanceNull() || !Managers::Instance().IsHapticEnabled) return;
    if (!StorageManager::Instance().IsVibrationOn()) return;
    hex::Haptics::Haptic(i_Haptic, defaultToRegularVibrate, allowVibrationOnLegacyDevices, hex::Haptics::k_NoController);
}

// The converted argument's type selects the gated overload, not this one again.
void HapticManager::Haptic(HapticTypes i_Haptic) { Haptic(ToDeviceType(i_Haptic), false, true); }

void HapticManager::DummyFunction() { hex::Haptics::Vibrate(); }

