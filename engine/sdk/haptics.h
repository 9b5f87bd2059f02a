#pragma once
// Haptics: a stand-in for a phone's haptics plug-in. It takes the same calls a game makes on
// the real one (a pattern by type with its two fallback flags and a controller index, and a
// plain vibration), vibrates nothing, and keeps a record of what it was asked to play, so
// tests and traces can see every vibration the game would have produced.
//
// The record belongs to the running runtime (a service made on the first call), so it starts
// empty with every runtime and nothing of one run is seen by the next. Every call also writes
// one trace line: `haptic.play {type, defaultToRegularVibrate, allowVibrationOnLegacyDevices,
// controllerIndex}` with the type by name, or `haptic.vibrate {}`.
//
// Main thread only, and only while a runtime runs (as every game call is).

#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/sdk/haptic_types.h"

namespace hex {

struct HapticRequest {
    enum class Kind { Pattern, Vibrate };
    Kind kind = Kind::Pattern;
    // The fields below describe a Pattern; a Vibrate leaves them at their defaults.
    HapticTypes type = HapticTypes::Selection;
    // On devices without a pattern engine: fall back to a plain vibration.
    bool defaultToRegularVibrate = false;
    // Let devices too old for patterns vibrate at all.
    bool allowVibrationOnLegacyDevices = false;
    // The game controller to rumble; -1 means the phone itself.
    int controllerIndex = -1;

    bool operator==(const HapticRequest&) const = default;
};

class Haptics {
public:
    static constexpr int k_NoController = -1;

    // Plays the pattern of `type`.
    static void Haptic(HapticTypes type, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices,
                       int controllerIndex = k_NoController);
    // A plain vibration of the device's default length.
    static void Vibrate();

    // Everything asked for in this runtime since the last Clear, oldest first.
    static std::vector<HapticRequest> Requests();
    static void Clear();
};

// The type's name ("SoftImpact"), or "Unknown" for a value outside the list.
std::string_view HapticTypeName(HapticTypes type);

}  // namespace hex
