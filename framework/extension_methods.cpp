/*
 * Searches transform trees by name, silences and restores audio around an ad, and opens a store
 * page. Muting and unmuting work as a pair through a list kept as a service of the current
 * runtime, so both calls must run under the same runtime.
 */
#include "framework/extension_methods.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/platform/application.h"

namespace QuorvGamesSDKSlim {

hex::Transform* ExtensionMethods::FindDeepChild(hex::Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    // A direct child wins over a deeper one, even one below an earlier sibling: with children A
    // (holding an Icon) and Icon, a search for Icon returns the second.
    if (hex::Transform* direct = parent->Find(name)) return direct;
    for (hex::Transform* child : parent->children()) {
        if (hex::Transform* found = FindDeepChild(child, name)) return found;
    }
    return nullptr;
}

namespace {
// The sources muted for a full-screen ad, per runtime.
struct MutedSources final : hex::Service {
    std::vector<hex::Ref<hex::AudioSource>> sources;
};

MutedSources& Muted() {
    hex::Runtime& r = hex::Runtime::Current();
    if (auto* m = r.FindService<MutedSources>()) return *m;
    return r.AddService<MutedSources>();
}
}  // namespace

void Utils::MuteAllAudioSources() {
    auto& muted = Muted().sources;
    muted.clear();
    for (hex::AudioSource* source : hex::FindObjectsOfType<hex::AudioSource>()) {
        // Sources that are already muted are left out, so the unmute does not turn on sound that
        // was off before.
        if (source->isPlaying() && !source->mute()) {
            muted.emplace_back(source);
            source->SetMute(true);
        }
    }
}

void Utils::UnMuteAllAudioSources() {
    for (const auto& source : Muted().sources) {
        // The Ref of a source destroyed in the meantime tests false and is skipped.
        if (source) source->SetMute(false);
    }
    Muted().sources.clear();
}

void Utils::OpenCrossPromoUrlStore(std::string_view androidPackageId, std::string_view iosStoreId) {
    (void)iosStoreId;  // the store link is built from the package id alone
    if (androidPackageId.empty()) return;
    hex::Application::OpenURL("market://details?id=" + std::string(androidPackageId));
}

}  // namespace QuorvGamesSDKSlim
