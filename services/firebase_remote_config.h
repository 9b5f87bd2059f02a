#pragma once
// FirebaseRemoteConfigBase / FirebaseRemoteConfig: every remotely tunable value (ad switches
// and pacing, revives, version labels) as a typed handle bound to a key of the persisted
// store. A read gets the stored value, or the compiled default when the key was never stored;
// nothing is cached. A fetch (the remote service stand-in, engine/sdk/remote_config.h) writes
// the values it gets into the store under their keys.
//
// Start-up (when the remote settings manager wakes): the defaults table as read now, then the
// device-configuration flush (a stored "FlushDeviceConfig" that differs from this build's
// throws every stored remote value away, once), then the defaults listing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/sdk/remote_config.h"

namespace QuorvGamesSDKSlim::RemoteSettings {

class FirebaseRemoteConfigBase {
public:
    template <class T>
    class FirebaseGenericValueType {
    public:
        FirebaseGenericValueType(std::string key, T defaultValue) : Key(std::move(key)), m_DefaultValue(std::move(defaultValue)) {}
        virtual ~FirebaseGenericValueType() = default;
        std::string Key;
        T m_DefaultValue;
        virtual T Value() const { return m_DefaultValue; }
        virtual void SetValue(const T& value) { (void)value; }
        // Replaces the default; with i_UpdateValue also stores it as the current value.
        void SetToDefaultValue(const T& i_DefaultValue, bool i_UpdateValue) {
            m_DefaultValue = i_DefaultValue;
            if (i_UpdateValue) SetValue(i_DefaultValue);
        }
    };
    // Stored as the integer 1 or 0; any stored integer other than 1 reads false.
    class FirebaseBoolValue final : public FirebaseGenericValueType<bool> {
    public:
        using FirebaseGenericValueType::FirebaseGenericValueType;
        bool Value() const override;
        void SetValue(const bool& value) override;
    };
    class FirebaseIntValue final : public FirebaseGenericValueType<int> {
    public:
        using FirebaseGenericValueType::FirebaseGenericValueType;
        int Value() const override;
        void SetValue(const int& value) override;
    };
    class FirebaseFloatValue final : public FirebaseGenericValueType<float> {
    public:
        using FirebaseGenericValueType::FirebaseGenericValueType;
        float Value() const override;
        void SetValue(const float& value) override;
    };
    class FirebaseStringValue final : public FirebaseGenericValueType<std::string> {
    public:
        using FirebaseGenericValueType::FirebaseGenericValueType;
        std::string Value() const override;
        void SetValue(const std::string& value) override;
    };

    using ConfigValue = std::variant<bool, int, std::string>;
    struct ConfigEntry {
        std::string key;
        ConfigValue value;
    };

    virtual ~FirebaseRemoteConfigBase() = default;

    // The keys; each key string equals the member's name.
    FirebaseStringValue ConfigVersion{"ConfigVersion", "0.1"};
    FirebaseIntValue MaxContinueAmount{"MaxContinueAmount", 1};
    FirebaseStringValue ABTestVersion{"ABTestVersion", ""};
    FirebaseBoolValue IsAdsEnabled{"IsAdsEnabled", true};
    FirebaseBoolValue IsBannerEnabled{"IsBannerEnabled", false};
    FirebaseBoolValue IsInterstitialEnabled{"IsInterstitialEnabled", false};
    FirebaseBoolValue IsRewardVideosEnabled{"IsRewardVideosEnabled", true};
    FirebaseBoolValue InterstitalSessionStartEnabled{"InterstitalSessionStartEnabled", false};
    FirebaseIntValue InterstitialLevelCompleteCounter{"InterstitialLevelCompleteCounter", 0};
    FirebaseIntValue InterstitialLevelFailedCounter{"InterstitialLevelFailedCounter", 0};
    FirebaseIntValue InterstitialMinLevel{"InterstitialMinLevel", 0};
    FirebaseIntValue RewardVideoCoolDown{"RewardVideoCoolDown", 0};    // [s]
    FirebaseIntValue InterstitialCoolDown{"InterstitialCoolDown", 0};  // [s]
    FirebaseBoolValue IsTestSuiteEnabled{"IsTestSuiteEnabled", false};
    FirebaseBoolValue IsRateUsEnabled{"IsRateUsEnabled", true};

    bool IsInterstitialTimeBased() const { return RewardVideoCoolDown.Value() > 0 || InterstitialCoolDown.Value() > 0; }
    bool IsInterstitialOrRewardVideoDisabled() const {
        return RewardVideoCoolDown.Value() <= 0 || InterstitialCoolDown.Value() <= 0;
    }

    int FetchTimeSpanHours = 6;
    std::string FlushDeviceConfig = "1";
    // Key -> value as read at start, in table order.
    std::vector<ConfigEntry> ConfigDefaults;

    // The three start-up steps.
    virtual void Init();
    virtual void SetDefaults();
    virtual void OnFirebaseInitialized() {}
    virtual void RefrectPropertiesSafe() {}
    // Asks the remote service; the values it answers are stored under their keys, then the
    // handler runs on the main thread with whether new values came.
    virtual void Fetch(std::function<void(bool)> i_CompletionHandler);

    // "Firebase-RemoteConfig-DefaultValues (Vars: 15):\nConfigVersion = 0.1\n..."
    const std::string& DefaultsListing() const { return m_defaultsListing; }

    // The keys of the table with their types, for checking what a remote source serves: an
    // unknown key or a value of the wrong type gives one line naming `source` and the key.
    static std::optional<std::string> CheckServedValues(const hex::RemoteValues& values, const std::string& source);

private:
    std::string m_defaultsListing;
    // Lets a late fetch answer see whether this object still exists.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class FirebaseRemoteConfig final : public FirebaseRemoteConfigBase {};

// A block of game settings a JSON text from remote configuration may override. No block
// exists in this game; the base keeps the contract.
class GameDataRemoteSettingsBase {
public:
    virtual ~GameDataRemoteSettingsBase() = default;
    void Init(const std::string& i_JsonString, const std::function<void()>& i_OnValueChangedCallback = {});
    virtual void LoadFromGameConfiguration() = 0;
    // Overwrites the fields from the JSON text; a parse failure is ignored.
    virtual void SetJson(const std::string& i_JsonString) = 0;
    virtual std::string SettingsJsonParsedPretty() const = 0;
    void SetSettingsJsonParsedPretty(const std::string& json) { SetJson(json); }
    virtual std::string SettingsJsonParsedNonPretty() const = 0;
};

}  // namespace QuorvGamesSDKSlim::RemoteSettings
