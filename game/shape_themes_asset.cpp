/*
 * Turns parsed theme JSON into themes whose shapes are ready-made sprites. Load fetches the JSON
 * and hands it to FromJson, which runs ReadTheme on each array entry and collects the results.
 * ReadTheme first reads and checks the whole shape list, then draws the pictures, so a theme with
 * a bad shape entry costs no textures. Failed checks throw, so a caller gets a complete asset or
 * none.
 */
#include "game/shape_themes_asset.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "engine/platform/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/platform/asset_types.h"
#include "game/shape_pictures.h"

namespace {

ShapeTheme ReadTheme(hex::AssetReader& r) {
    ShapeTheme theme;
    if (!r.Has("Name")) r.Fail("Name", "missing, expected the theme's name (a string)");
    r.Field("Name", theme.Name);
    ShapeStyle base;
    hex::ReadColor(r, "Color", base.Fill);
    hex::ReadColor(r, "Outline", base.Outline);

    if (!r.Has("Shapes")) r.Fail("Shapes", "missing, expected an array of at least 2 shapes");
    // Kinds and styles are parallel: index i in both describes the same shape, in file order, so
    // they must be pushed together.
    std::vector<eShapeKind> kinds;
    std::vector<ShapeStyle> styles;
    r.Array("Shapes", [&](hex::AssetReader& shape) {
        if (!shape.Has("Shape")) shape.Fail("Shape", "missing, expected a shape name");
        eShapeKind kind{};
        shape.Field("Shape", kind);
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end()) {
            shape.Fail("Shape", "expected each shape once per theme, got \"" + std::string(ToString(kind)) +
                                    "\" a second time");
        }
        // Each shape starts from a copy of the theme's style, so one without its own colour keeps
        // the theme's fill. The outline is never read per shape. Theme colours must therefore be
        // read before this array.
        ShapeStyle style = base;
        hex::ReadColor(shape, "Color", style.Fill);
        kinds.push_back(kind);
        styles.push_back(style);
    });
    if (kinds.size() < static_cast<std::size_t>(ShapeThemesAsset::k_MinShapesPerTheme)) {
        r.Fail("Shapes", "expected an array of at least 2 shapes, got " + std::to_string(kinds.size()));
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto texture = DrawShapePicture(kinds[i], styles[i], ShapeThemesAsset::k_PictureSize);
        theme.Shapes.push_back(hex::Sprite::Create(std::move(texture), 100.0f, std::string(ToString(kinds[i]))));
    }
    return theme;
}

}  // namespace

std::unique_ptr<ShapeThemesAsset> ShapeThemesAsset::FromJson(const nlohmann::json& json, const std::string& fileName) {
    auto asset = std::make_unique<ShapeThemesAsset>();
    hex::AssetReader r(json, fileName);
    if (!r.Has("ShapeThemes")) r.Fail("ShapeThemes", "missing, expected an array of at least one theme");
    r.Array("ShapeThemes", [&](hex::AssetReader& theme) { asset->ShapeThemes.push_back(ReadTheme(theme)); });
    // The earlier Has check catches an absent field; this one catches a field that is present but
    // holds an empty array.
    if (asset->ShapeThemes.empty()) r.Fail("ShapeThemes", "expected an array of at least one theme, got none");
    r.Finish();
    return asset;
}

std::unique_ptr<ShapeThemesAsset> ShapeThemesAsset::Load() { return FromJson(hex::Assets::LoadJson(k_FileName), k_FileName); }
