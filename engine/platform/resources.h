#pragma once
// Resources: the game's JSON assets, read from one assets folder at run time so that designers
// retune the game without a rebuild.
//
// Asset names are relative paths with '/' separators ("levels/level_01.json"). They come from
// data, so a name that is absolute or has a ".." component is refused rather than followed
// out of the folder.

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"  // AssetError

namespace hex {

class Resources {
public:
    // `root` is the assets folder; it is not checked here, a missing folder shows up as
    // missing assets.
    explicit Resources(std::filesystem::path root);

    // Where the assets are, first match wins:
    //   1. the HEXDROP_ASSETS environment variable, when set and not empty (taken as given);
    //   2. an `assets` folder next to the running executable, then one and two levels up
    //      (an installed game, build/, build/<preset>/);
    //   3. the source tree's assets folder, fixed at compile time.
    static std::string FindAssetsRoot();

    // Reads and parses one asset. Comments (// and /* */) are allowed in asset files.
    // Throws AssetError, one line starting with `relativePath`, when the name is refused, the
    // file is missing or unreadable, or it does not parse (ParseAsset: line and column, or the
    // field of a number too large).
    nlohmann::json LoadJson(std::string_view relativePath) const;

    // True when the asset exists as a regular file; false for refused names.
    bool Exists(std::string_view relativePath) const;

    const std::filesystem::path& Root() const { return m_root; }

private:
    // The full path of an asset, or an empty path with `reason` set when the name is refused.
    std::filesystem::path Resolve(std::string_view relativePath, std::string* reason) const;

    std::filesystem::path m_root;
};

}  // namespace hex
