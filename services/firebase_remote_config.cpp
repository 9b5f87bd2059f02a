/*
 * Keeps the remotely tunable values in the persisted store and lets a fetch overwrite them. One
 * table of typed handles drives the defaults list, the flush, the storing of fetched values and
 * the check of what a source serves. A fetched value must pass a type test before it is stored, so
 * a wrong one leaves the earlier value standing. Later fetches change the store but not the
 * defaults list, which keeps what Init read.
 */
#include "services/firebase_remote_config.h"

#include <limits>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/prefs.h"

namespace QuorvGamesSDKSlim::RemoteSettings {
namespace {

using Base = FirebaseRemoteConfigBase;

// One key of the table, whatever its type.
using AnyHandle = std::variant<Base::FirebaseBoolValue*, Base::FirebaseIntValue*, Base::FirebaseStringValue*>;

// The table, in the order of the defaults listing.
std::vector<AnyHandle> Table(Base& c) {
    // The pointers aim into c, so the table must not outlive it. A key left out here is not
    // listed, flushed or stored from a fetch, and CheckServedValues calls it unknown.
    return {&c.ConfigVersion,
            &c.MaxContinueAmount,
            &c.ABTestVersion,
            &c.IsAdsEnabled,
            &c.IsBannerEnabled,
            &c.IsInterstitialEnabled,
            &c.InterstitalSessionStartEnabled,
            &c.InterstitialLevelCompleteCounter,
            &c.InterstitialLevelFailedCounter,
            &c.InterstitialMinLevel,
            &c.IsRewardVideosEnabled,
            &c.RewardVideoCoolDown,
            &c.InterstitialCoolDown,
            &c.IsTestSuiteEnabled,
            &c.IsRateUsEnabled};
}

const std::string& KeyOf(const AnyHandle& handle) {
    return std::visit([](auto* h) -> const std::string& { return h->Key; }, handle);
}

const char* ExpectedOf(const AnyHandle& handle) {
    // The case numbers follow the order of the types in AnyHandle: 0 bool, 1 int, 2 string.
    // Reordering that variant means changing this switch and those in Matches and Store.
    switch (handle.index()) {
        case 0: return "a boolean";
        case 1: return "a whole number";
        default: return "a string";
    }
}

// Remote whole numbers are 64 bits wide while the handles store an int, so 3000000000 is refused
// here instead of being altered by the cast in Store.
bool FitsInt(std::int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// Whether `value` is of the handle's type (a whole number also within an int).
bool Matches(const AnyHandle& handle, const hex::RemoteValue& value) {
    switch (handle.index()) {
        case 0: return std::holds_alternative<bool>(value);
        case 1: return std::holds_alternative<std::int64_t>(value) && FitsInt(std::get<std::int64_t>(value));
        default: return std::holds_alternative<std::string>(value);
    }
}

// Call only after Matches said yes for the same pair: a wrong type would throw from std::get, and
// a number out of range would change in the cast.
void Store(const AnyHandle& handle, const hex::RemoteValue& value) {
    switch (handle.index()) {
        case 0: std::get<0>(handle)->SetValue(std::get<bool>(value)); break;
        case 1: std::get<1>(handle)->SetValue(static_cast<int>(std::get<std::int64_t>(value))); break;
        default: std::get<2>(handle)->SetValue(std::get<std::string>(value)); break;
    }
}

std::string Text(const Base::ConfigValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return std::get<std::string>(value);
}

}  // namespace

bool Base::FirebaseBoolValue::Value() const { return hex::Prefs::GetInt(Key, m_DefaultValue ? 1 : 0) == 1; }
void Base::FirebaseBoolValue::SetValue(const bool& value) { hex::Prefs::SetInt(Key, value ? 1 : 0); }
int Base::FirebaseIntValue::Value() const { return hex::Prefs::GetInt(Key, m_DefaultValue); }
void Base::FirebaseIntValue::SetValue(const int& value) { hex::Prefs::SetInt(Key, value); }
float Base::FirebaseFloatValue::Value() const { return hex::Prefs::GetFloat(Key, m_DefaultValue); }
void Base::FirebaseFloatValue::SetValue(const float& value) { hex::Prefs::SetFloat(Key, value); }
std::string Base::FirebaseStringValue::Value() const { return hex::Prefs::GetString(Key, m_DefaultValue); }
void Base::FirebaseStringValue::SetValue(const std::string& value) { hex::Prefs::SetString(Key, value); }

void FirebaseRemoteConfigBase::Init() {
    SetDefaults();
    // A device whose stored generation differs from this build's drops every stored remote
    // value once, so a build can retire values an old configuration left behind.
    constexpr std::string_view k_FlushKey = "FlushDeviceConfig";
    // With nothing stored the answer is "-1", which differs from the default "1", so a new device
    // takes this path once too.
    if (hex::Prefs::GetString(k_FlushKey, "-1") != FlushDeviceConfig) {
        hex::Prefs::SetString(k_FlushKey, FlushDeviceConfig);
        for (const ConfigEntry& entry : ConfigDefaults) hex::Prefs::DeleteKey(entry.key);
        // SetDefaults appends, so without the clear the list would hold the 15 keys twice, the
        // first half with the deleted values. The second pass finds nothing stored and reads the
        // compiled defaults.
        ConfigDefaults.clear();
        SetDefaults();
    }
    m_defaultsListing = "Firebase-RemoteConfig-DefaultValues (Vars: " + std::to_string(ConfigDefaults.size()) + "):\n";
    for (const ConfigEntry& entry : ConfigDefaults) m_defaultsListing += entry.key + " = " + Text(entry.value) + "\n";
}

void FirebaseRemoteConfigBase::SetDefaults() {
    for (const AnyHandle& handle : Table(*this)) {
        std::visit([this](auto* h) { ConfigDefaults.push_back({h->Key, ConfigValue(h->Value())}); }, handle);
    }
}

void FirebaseRemoteConfigBase::Fetch(std::function<void(bool)> i_CompletionHandler) {
    // The answer may come later (a slow service); a configuration gone by then takes nothing.
    std::weak_ptr<bool> alive = m_alive;
    // The lambda holds this as a bare pointer; the weak pointer expires with the object and must
    // be tested before any member is touched.
    hex::RemoteConfig::Fetch([this, alive, handler = std::move(i_CompletionHandler)](bool updated,
                                                                                      const hex::RemoteValues& values) {
        if (alive.expired()) return;
        if (updated) {
            for (const AnyHandle& handle : Table(*this)) {
                const auto it = values.find(KeyOf(handle));
                if (it != values.end() && Matches(handle, it->second)) Store(handle, it->second);
            }
        }
        // Runs after the storing, so the handler already reads the new values; when it gets false,
        // this answer has stored nothing.
        if (handler) handler(updated);
    });
}

std::optional<std::string> FirebaseRemoteConfigBase::CheckServedValues(const hex::RemoteValues& values,
                                                                       const std::string& source) {
    FirebaseRemoteConfig reference;
    const std::vector<AnyHandle> table = Table(reference);
    for (const auto& [key, value] : values) {
        const AnyHandle* handle = nullptr;
        for (const AnyHandle& h : table) {
            if (KeyOf(h) == key) handle = &h;
        }
        if (!handle) {
            std::string known;
            for (const AnyHandle& h : table) known += (known.empty() ? "" : ", ") + KeyOf(h);
            return source + ": unknown key '" + key + "' (expected one of " + known + ")";
        }
        if (!Matches(*handle, value)) {
            std::string expected = ExpectedOf(*handle);
            // A 64-bit value that reaches this point for an int key failed the range test alone,
            // so the message gives the limits and the number itself, not its type.
            if (handle->index() == 1 && std::holds_alternative<std::int64_t>(value)) {
                expected += " from " + std::to_string(std::numeric_limits<int>::min()) + " to " +
                            std::to_string(std::numeric_limits<int>::max());
                return source + ": key '" + key + "': expected " + expected + ", got " +
                       std::to_string(std::get<std::int64_t>(value));
            }
            return source + ": key '" + key + "': expected " + expected + ", got " + hex::RemoteValueTypeName(value);
        }
    }
    return std::nullopt;
}

void GameDataRemoteSettingsBase::Init(const std::string& i_JsonString, const std::function<void()>&) {
    LoadFromGameConfiguration();
    // The JSON comes second so that it overrides the game configuration; an empty text leaves the
    // loaded values alone.
    if (!i_JsonString.empty()) SetJson(i_JsonString);
}

}  // namespace QuorvGamesSDKSlim::RemoteSettings
