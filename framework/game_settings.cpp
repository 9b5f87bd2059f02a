/*
 * Turns the service settings asset into a GameSettings object. FromJson starts from an object
 * holding the defaults and passes one reader over the groups; each group is filled by the
 * ReadAsset overload for its type, which pairs field names with members. Enum values are written
 * as names and looked up in the tables here. Load does the same with the JSON of the shipped
 * asset.
 */
#include "framework/game_settings.h"

#include <span>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "engine/platform/assets.h"

namespace QuorvGamesSDKSlim {

void ReadAsset(hex::AssetReader& r, MAXAdUnitIds& ids) {
    r.Field("BannerAdUnitId", ids.BannerAdUnitId);
    r.Field("InterstitialAdUnitId", ids.InterstitialAdUnitId);
    r.Field("RewardedAdUnitId", ids.RewardedAdUnitId);
}

void ReadAsset(hex::AssetReader& r, MAXSettings& max) {
    r.Field("SdkKey", max.SdkKey).Field("Android", max.Android).Field("IOS", max.IOS);
}

constexpr hex::AssetEnumName<eAnalyticsServices> k_AnalyticsServiceNames[] = {
    {"GoogleAnalytics", eAnalyticsServices::GoogleAnalytics}, {"Firebase", eAnalyticsServices::Firebase},
    {"GameAnalytics", eAnalyticsServices::GameAnalytics},     {"Facebook", eAnalyticsServices::Facebook},
    {"ALL", eAnalyticsServices::ALL},
};
// The unnamed parameter only selects the overload by enum type. The span views a table with static
// storage, so it stays valid after the return.
constexpr std::span<const hex::AssetEnumName<eAnalyticsServices>> AssetEnumNames(eAnalyticsServices) {
    return k_AnalyticsServiceNames;
}

constexpr hex::AssetEnumName<ePopupMode> k_PopupModeNames[] = {
    {"LevelLoad", ePopupMode::LevelLoad},
    {"LevelComplete", ePopupMode::LevelComplete},
};
constexpr std::span<const hex::AssetEnumName<ePopupMode>> AssetEnumNames(ePopupMode) { return k_PopupModeNames; }

void ReadAsset(hex::AssetReader& r, GameSettingsGeneral& general) {
    r.Field("GooglePlayId", general.GooglePlayId)
        .Field("AppStoreId", general.AppStoreId)
        .Field("AppsFlyerKey", general.AppsFlyerKey)
        .Field("AdjustId", general.AdjustId)
        .Field("AppMetricaId", general.AppMetricaId)
        .Field("FacebookAppIds", general.FacebookAppIds);
}

void ReadAsset(hex::AssetReader& r, GameSettingsAnalytics& analytics) {
    r.Field("SendGameLaunchEvent", analytics.SendGameLaunchEvent)
        .Field("SendGameLaunchEventAppsFlyer", analytics.SendGameLaunchEventAppsFlyer)
        .Field("SendAdsBannersEvents", analytics.SendAdsBannersEvents)
        .Field("SendAdsEventsAppsFlyer", analytics.SendAdsEventsAppsFlyer)
        .Field("IsCurrentLevelZeroBased", analytics.IsCurrentLevelZeroBased)
        .Field("CustomDimensions01", analytics.CustomDimensions01)
        .Field("CustomDimensions02", analytics.CustomDimensions02)
        .Field("CustomDimensions03", analytics.CustomDimensions03);
    // The member is one set of flags but the asset holds a list of names, so the list is read
    // apart and combined. ["GameAnalytics", "Facebook"] gives 16 | 32 = 48, and a repeated name
    // changes nothing. A missing field keeps the default ALL, while an empty list gives None and
    // selects no service.
    if (r.Has("AnalyticsServices")) {
        std::vector<eAnalyticsServices> names;
        r.Field("AnalyticsServices", names);
        eAnalyticsServices set = eAnalyticsServices::None;
        for (eAnalyticsServices flag : names) set = set | flag;
        analytics.AnalyticsServices = set;
    }
}

void ReadAsset(hex::AssetReader& r, RateUsEditor& rateUs) {
    r.Field("RateUsLevels", rateUs.RateUsLevels).Field("RateUsPopupMode", rateUs.RateUsPopupMode);
}

}  // namespace QuorvGamesSDKSlim

// The object is owned by a unique_ptr from the start, so an exception from the reader frees the
// half-filled settings and the caller never receives them.
std::unique_ptr<GameSettings> GameSettings::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto settings = std::make_unique<GameSettings>();
    hex::AssetReader r(json, fileName);
    r.Field("General", settings->General);
    // This group has no ReadAsset overload of its own, so its single member is read in place
    // through the nested reader.
    r.Object("AdsMediation", [&](hex::AssetReader& ads) { ads.Field("MAX", settings->AdsMediation.MAX); });
    r.Field("Analytics", settings->Analytics);
    r.Field("RateUs", settings->RateUs);
    // Stays after the last group, when every field this code knows has been asked for.
    r.Finish();
    return settings;
}

std::unique_ptr<GameSettings> GameSettings::Load() { return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName); }
