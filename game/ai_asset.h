#pragma once
// AIAsset: the colours and names the rival groups are dressed in, from assets/AIAsset.json:
//
//   {"Colors": ["#E63946", "#2A9D8F", ...], "Usernames": ["Blaze", "Nova", ...]}
//
// Each colour becomes a group material (see-through and unlit, for the rings under the
// group's stickmen and its leaderboard row). Both lists need at least AIGroupCount entries
// (GameConfig, so GameConfig loads first); a missing list, a wrong type, a colour that does
// not parse or a list too short stops the start with one line naming the file and the field.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/material.h"
#include "framework/singleton.h"

class AIAsset final : public QuorvGamesSDKSlim::SingletonConfigAsset<AIAsset> {
public:
    static constexpr const char* k_FileName = "AIAsset.json";

    std::vector<std::shared_ptr<hex::Material>> Colors;
    std::vector<std::string> Usernames;

    static std::unique_ptr<AIAsset> Load();
    // `groupCount`: how many entries each list needs at least.
    static std::unique_ptr<AIAsset> FromJson(const nlohmann::json& json, int groupCount,
                                             const std::string& fileName = k_FileName);
};
