#pragma once
// HapticManager: the one gate for vibrations. Only its call exists so far; it plays nothing.

#include "engine/core/component.h"
#include "engine/sdk/haptic_types.h"

class HapticManager final : public hex::Behaviour {
public:
    void Haptic(hex::HapticTypes i_Haptic, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
        (void)i_Haptic;
        (void)defaultToRegularVibrate;
        (void)allowVibrationOnLegacyDevices;
    }
};
