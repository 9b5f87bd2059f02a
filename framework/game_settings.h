#pragma once
// GameSettings: the settings of the outside services (ad mediation, analytics, rate-us),
// loaded from assets/GameSettings.json with the same rules as GameConfig. The groups are
// filled in by the services that read them.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/singleton.h"

namespace QuorvGamesSDKSlim {

// The ad units of one platform. Values are the publisher's configuration; an unset one
// reads as the placeholder.
struct MAXAdUnitIds {
    static constexpr const char* k_PleaseSet = "[Please Set]";
    std::string BannerAdUnitId = k_PleaseSet;
    std::string InterstitialAdUnitId = k_PleaseSet;
    std::string RewardedAdUnitId = k_PleaseSet;
};

// The ad mediation SDK's key and its ad units, one set per platform.
struct MAXSettings {
    std::string SdkKey = MAXAdUnitIds::k_PleaseSet;
    MAXAdUnitIds Android;
    MAXAdUnitIds IOS;

    // The set of the running platform: Android's on Android, iOS's everywhere else (so the
    // desktop builds use the iOS set).
    const MAXAdUnitIds& AdUnits() const { return AdUnitsFor(IsAndroid()); }
    const MAXAdUnitIds& AdUnitsFor(bool i_IsAndroid) const { return i_IsAndroid ? Android : IOS; }
    static constexpr bool IsAndroid() {
#if defined(__ANDROID__)
        return true;
#else
        return false;
#endif
    }
};

struct GameSettingsAdsMediation {
    MAXSettings MAX;
};
struct GameSettingsAnalytics {};
struct GameSettingsRateUs {};

}  // namespace QuorvGamesSDKSlim

class GameSettings final : public QuorvGamesSDKSlim::SingletonConfigAsset<GameSettings> {
public:
    static constexpr const char* k_FileName = "GameSettings.json";

    QuorvGamesSDKSlim::GameSettingsAdsMediation AdsMediation;
    QuorvGamesSDKSlim::GameSettingsAnalytics Analytics;
    QuorvGamesSDKSlim::GameSettingsRateUs RateUs;

    static std::unique_ptr<GameSettings> Load();
    static std::unique_ptr<GameSettings> FromJson(const nlohmann::json& json, const std::string& fileName = k_FileName);
};
