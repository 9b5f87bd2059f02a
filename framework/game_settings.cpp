#include "framework/game_settings.h"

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

}  // namespace QuorvGamesSDKSlim

std::unique_ptr<GameSettings> GameSettings::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto settings = std::make_unique<GameSettings>();
    hex::AssetReader r(json, fileName);
    r.Object("AdsMediation", [&](hex::AssetReader& ads) { ads.Field("MAX", settings->AdsMediation.MAX); });
    r.Object("Analytics", [](hex::AssetReader&) {});
    r.Object("RateUs", [](hex::AssetReader&) {});
    r.Finish();
    return settings;
}

std::unique_ptr<GameSettings> GameSettings::Load() { return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName); }
