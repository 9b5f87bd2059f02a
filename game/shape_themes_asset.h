#pragma once
// ShapeTheme / ShapeThemesAsset: the shape themes of the board, designer data read from
// assets/ShapeThemes.json. A theme names its shapes; the pictures are drawn in code when the
// asset loads (game/shape_pictures.h), one texture and one sprite per shape, so a cell shows
// a shape by putting the sprite's texture on its shape holder.
//
//   {"ShapeThemes": [
//     {"Name": "Basics", "Color": "#FFFFFF", "Outline": "#171A29",
//      "Shapes": [{"Shape": "Circle", "Color": "#F2545B"}, {"Shape": "Star"}, ...]},
//     ...]}
//
// "Name" and "Shapes" are required; a theme's "Color" is the fill of its shapes that give none
// (white by default), "Outline" the colour of every outline (near black by default). Colours
// are "#RRGGBB" or "#RRGGBBAA". At least one theme; every theme at least two shapes (a decoy
// is always another shape of the theme), each shape at most once per theme (two copies would
// look the same and could not be told apart from the target). Anything else stops the start
// with one line naming the file, the field and what was expected.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/singleton.h"

namespace hex {
class Sprite;
}  // namespace hex

class ShapeTheme {
public:
    std::string Name;
    // The pictures of the theme, in file order; each sprite covers a whole texture of its own
    // and is named after its shape ("Star").
    std::vector<std::shared_ptr<hex::Sprite>> Shapes;
};

class ShapeThemesAsset final : public QuorvGamesSDKSlim::SingletonConfigAsset<ShapeThemesAsset> {
public:
    static constexpr const char* k_FileName = "ShapeThemes.json";
    static constexpr int k_MinShapesPerTheme = 2;
    static constexpr int k_PictureSize = 128;  // pixels on each side

    std::vector<ShapeTheme> ShapeThemes;

    // Reads assets/ShapeThemes.json; throws hex::AssetError naming the field that is wrong.
    static std::unique_ptr<ShapeThemesAsset> Load();
    // Reads themes from JSON already parsed; `fileName` is for messages.
    static std::unique_ptr<ShapeThemesAsset> FromJson(const nlohmann::json& json,
                                                      const std::string& fileName = k_FileName);
};
