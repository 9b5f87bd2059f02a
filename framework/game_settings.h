#pragma once
// GameSettings: the settings of the outside services (ad mediation, analytics, rate-us),
// loaded from assets/GameSettings.json with the same rules as GameConfig. The groups are
// filled in by the services that read them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
// The app's identities with the outside services. Empty means "not configured": a service
// whose id is empty is not started (its Is...Enabled reads false). The AppsFlyer key and the
// AppMetrica id are the publisher's settings, kept here rather than in code.
struct GameSettingsGeneral {
    std::string GooglePlayId;   // the store's package name, e.g. "com.example.game"
    std::string AppStoreId;     // numeric App Store id (passed along, not used on this platform)
    std::string AppsFlyerKey;
    std::string AdjustId;
    std::string AppMetricaId;
    std::vector<std::string> FacebookAppIds;
};

// Which analytics services are selected (bit flags; written in the asset as a list of names,
// e.g. ["GameAnalytics", "Facebook"], or ["ALL"]).
enum class eAnalyticsServices : int {
    None = 0,
    GoogleAnalytics = 4,
    Firebase = 8,
    GameAnalytics = 16,
    Facebook = 32,
    ALL = 60,
};
constexpr eAnalyticsServices operator|(eAnalyticsServices a, eAnalyticsServices b) {
    return static_cast<eAnalyticsServices>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(eAnalyticsServices set, eAnalyticsServices flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

struct GameSettingsAnalytics {
    bool SendGameLaunchEvent = true;
    bool SendGameLaunchEventAppsFlyer = false;
    bool SendAdsBannersEvents = false;
    bool SendAdsEventsAppsFlyer = false;
    eAnalyticsServices AnalyticsServices = eAnalyticsServices::ALL;
    // The stored level counts from 0: reported level numbers are the stored level + 1.
    bool IsCurrentLevelZeroBased = true;
    // The values GameAnalytics accepts for its three custom dimensions.
    std::vector<std::string> CustomDimensions01 = {"ConfigVersion_0.1", "ConfigVersion_0.1.0", "ConfigVersion_0.2",
                                                   "ConfigVersion_0.2.0", "ConfigVersion_0.3", "ConfigVersion_0.3.0"};
    std::vector<std::string> CustomDimensions02 = {"LevelComplete_1", "LevelComplete_2", "LevelComplete_3",
                                                   "LevelComplete_4", "LevelComplete_5", "LevelComplete_10"};
    std::vector<std::string> CustomDimensions03;
};

// When the rate-us popup may be offered: at a level load or at a level completion.
enum class ePopupMode : int { LevelLoad = 1, LevelComplete = 2 };

// The rate-us popup's designer settings (its remote master switch, IsRateUsEnabled, lives with
// the popup, which reads the remote settings).
struct RateUsEditor {
    // Level numbers in the analytics numbering (stored level + 1).
    std::vector<int> RateUsLevels = {6, 15, 25};
    ePopupMode RateUsPopupMode = ePopupMode::LevelComplete;
};
using GameSettingsRateUs = RateUsEditor;

}  // namespace QuorvGamesSDKSlim

class GameSettings final : public QuorvGamesSDKSlim::SingletonConfigAsset<GameSettings> {
public:
    static constexpr const char* k_FileName = "GameSettings.json";

    QuorvGamesSDKSlim::GameSettingsGeneral General;
    QuorvGamesSDKSlim::GameSettingsAdsMediation AdsMediation;
    QuorvGamesSDKSlim::GameSettingsAnalytics Analytics;
    QuorvGamesSDKSlim::GameSettingsRateUs RateUs;

    static std::unique_ptr<GameSettings> Load();
    static std::unique_ptr<GameSettings> FromJson(const nlohmann::json& json, const std::string& fileName = k_FileName);
};
