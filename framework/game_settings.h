#pragma once
// GameSettings: the settings of the outside services (ad mediation, analytics, rate-us),
// loaded from assets/GameSettings.json with the same rules as GameConfig. The groups are
// filled in by the services that read them.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/singleton.h"

namespace QuorvGamesSDKSlim {
struct GameSettingsAdsMediation {};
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
