/*
 * Records haptic requests on the current runtime instead of vibrating. Haptic and Vibrate append
 * to a list that Record creates on first use, while Requests and Clear only look that list up, so
 * asking for it never creates it. A trace line is added when tracing is on, but the list grows
 * either way.
 */
#include "engine/sdk/haptics.h"

#include <utility>

#include "engine/core/trace.h"

namespace hex {
namespace {

// The record of one runtime; dies with it.
class HapticsRecord final : public Service {
public:
    std::vector<HapticRequest> requests;
};

// Uses Runtime::Current, unlike the readers below, which use TryCurrent and accept having no
// runtime.
HapticsRecord& Record() {
    Runtime& runtime = Runtime::Current();
    if (auto* record = runtime.FindService<HapticsRecord>()) return *record;
    return runtime.AddService<HapticsRecord>();
}

}  // namespace

// The returned view refers to a string literal, so it stays valid after the call.
std::string_view HapticTypeName(HapticTypes type) {
    for (const auto& entry : k_hapticTypeNames) {
        if (entry.value == type) return entry.name;
    }
    return "Unknown";
}

void Haptics::Haptic(HapticTypes type, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices,
                     int controllerIndex) {
    Record().requests.push_back({.kind = HapticRequest::Kind::Pattern,
                                 .type = type,
                                 .defaultToRegularVibrate = defaultToRegularVibrate,
                                 .allowVibrationOnLegacyDevices = allowVibrationOnLegacyDevices,
                                 .controllerIndex = controllerIndex});
    if (Trace::IsOn()) {
        Trace::Line("haptic.play")
            .Field("type", HapticTypeName(type))
            .Field("defaultToRegularVibrate", defaultToRegularVibrate)
            .Field("allowVibrationOnLegacyDevices", allowVibrationOnLegacyDevices)
            .Field("controllerIndex", controllerIndex);
    }
}

void Haptics::Vibrate() {
    Record().requests.push_back({.kind = HapticRequest::Kind::Vibrate});
    if (Trace::IsOn()) Trace::Line("haptic.vibrate");
}

// Returns a copy, so the result does not change with later calls or a Clear.
std::vector<HapticRequest> Haptics::Requests() {
    const Runtime* runtime = Runtime::TryCurrent();
    const auto* record = runtime ? runtime->FindService<HapticsRecord>() : nullptr;
    return record ? record->requests : std::vector<HapticRequest>{};
}

void Haptics::Clear() {
    const Runtime* runtime = Runtime::TryCurrent();
    if (auto* record = runtime ? runtime->FindService<HapticsRecord>() : nullptr) record->requests.clear();
}

}  // namespace hex
