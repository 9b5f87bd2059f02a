/*
 * Turns the JSON lists of colours and names into an AIAsset, checking their lengths against the
 * number of rival groups and making one ring material per colour.
 */
#include "game/ai_asset.h"

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "engine/platform/assets.h"
#include "engine/platform/asset_types.h"
#include "framework/game_config.h"
#include "game/stickman_art.h"

std::unique_ptr<AIAsset> AIAsset::FromJson(const nlohmann::json& json, int groupCount, const std::string& fileName) {
    auto asset = std::make_unique<AIAsset>();
    hex::AssetReader reader(json, fileName);
    std::vector<std::string> colors;
    reader.Required("Colors", colors).Required("Usernames", asset->Usernames);
    // A negative group count becomes 0, because casting -1 to an unsigned size would demand an
    // impossibly long list.
    const auto needed = static_cast<std::size_t>(std::max(groupCount, 0));
    const auto tooShort = [&](const char* field, std::size_t count) {
        if (count < needed) {
            reader.Fail(field, "expected at least " + std::to_string(needed) + " entries (AIGroupCount), got " +
                                   std::to_string(count));
        }
    };
    tooShort("Colors", colors.size());
    tooShort("Usernames", asset->Usernames.size());
    // Converts every listed colour, including those beyond the needed count. The index names both
    // the field in an error and the material, such as "AIColor_0".
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const glm::vec4 color = hex::ColorOrFail(reader, "Colors[" + std::to_string(i) + "]", colors[i]);
        asset->Colors.push_back(StickmanArt::RingMaterial("AIColor_" + std::to_string(i), color));
    }
    reader.Finish();
    return asset;
}

std::unique_ptr<AIAsset> AIAsset::Load() {
    return FromJson(hex::Assets::LoadJson(k_FileName), GameConfig::Instance()->GamePlay.AIGroupCount, k_FileName);
}
