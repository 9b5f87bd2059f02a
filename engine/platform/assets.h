#pragma once
// Assets: the running program's resource folder (designer data as JSON).

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

namespace hex {

class Assets final : public Service {
public:
    // `root` empty: Resources::FindAssetsRoot().
    explicit Assets(const std::filesystem::path& root);

    // Throws AssetError (one line naming the file) when it is missing or malformed.
    static nlohmann::json LoadJson(std::string_view relativePath);
    static bool Exists(std::string_view relativePath);
    static const std::filesystem::path& Root();
    static Resources& Get();

private:
    Resources m_resources;
};

}  // namespace hex
