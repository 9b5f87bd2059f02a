// The shape themes: the shipped file, pictures told apart by their outline alone, and every
// way a themes file can be broken stopping the start with one line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "engine/platform/assets.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/shape_pictures.h"
#include "game/shape_themes_asset.h"
#include "support/engine_fixture.h"

namespace {

class ShapeThemesTest : public hex::testing::EngineTest {
protected:
    // Turns the outcome of a load into text that can be compared. Only AssetError is caught, so
    // malformed JSON or any other exception escapes and fails the test. A file that loads gives
    // "no error", which matches none of the expected messages, so a broken file that is accepted
    // shows up as a mismatch.
    static std::string ErrorOf(const char* text) {
        try {
            ShapeThemesAsset::FromJson(nlohmann::json::parse(text));
        } catch (const hex::AssetError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(ShapeThemesTest, TheShippedThemesHoldAtLeastThreeThemesOfFiveShapesEachWithAPictureOfTheirOwn) {
    runtime.AddService<hex::Assets>(std::filesystem::path{});
    const ShapeThemesAsset* asset = ShapeThemesAsset::Instance();
    ASSERT_GE(asset->ShapeThemes.size(), 3u);
    // Collected over all the themes, while the names further down start afresh for each one: two
    // themes may use the same shape name, but no two shapes may share a texture.
    std::set<const hex::Texture2D*> textures;
    for (const ShapeTheme& theme : asset->ShapeThemes) {
        EXPECT_GE(theme.Shapes.size(), 5u) << theme.Name;
        std::set<std::string> names;
        for (const auto& sprite : theme.Shapes) {
            names.insert(sprite->name());
            // The set compares addresses, so two separate textures with equal pixels count as two.
            // The asset owns the sprites and so keeps these pointers valid.
            textures.insert(sprite->texture().get());
            // The whole texture, square, for the cells' holders and the UI image.
            EXPECT_EQ(sprite->rect().width, static_cast<float>(ShapeThemesAsset::k_PictureSize));
            EXPECT_EQ(sprite->rect().height, static_cast<float>(ShapeThemesAsset::k_PictureSize));
            // The pixels must already be applied when the asset hands the sprite out, with no
            // later step left to do it.
            EXPECT_FALSE(sprite->texture()->hasPendingChanges());
        }
        EXPECT_EQ(names.size(), theme.Shapes.size()) << theme.Name;
    }
    std::size_t shapes = 0;
    for (const ShapeTheme& theme : asset->ShapeThemes) shapes += theme.Shapes.size();
    // The sums agree only when no texture is used twice, even by different themes. Three themes of
    // five shapes need 15 textures, and one shared pair would leave 14.
    EXPECT_EQ(textures.size(), shapes);
}

// Without colour: the alpha masks of any two shapes differ over a good part of their area
// (a circle inside a square, the closest pair, differs over a sixth),
// and each one has a solid outline band around a filled inside.
TEST_F(ShapeThemesTest, EveryShapeIsToldApartFromEveryOtherByItsSilhouette) {
    constexpr int n = 64;  // about what a tile shows
    // White inside a black outline lets the red channel alone tell the two apart, near 255 in the
    // fill and near 0 in the outline.
    const ShapeStyle white{glm::vec4(1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    std::vector<std::vector<bool>> masks;
    for (const eShapeKind kind : AllShapeKinds()) {
        const auto texture = DrawShapePicture(kind, white, n);
        std::vector<bool> mask;
        int outline = 0, fill = 0;
        for (const hex::Color32 c : texture->pixels()) {
            // A pixel belongs to the silhouette from about half opacity, which puts every softened
            // edge pixel clearly on one side.
            mask.push_back(c.a > 127);
            // Only nearly opaque pixels are counted, and those with a red value from 40 to 215 go
            // to neither sum, so blended pixels between outline and fill help neither of them past
            // its minimum.
            outline += (c.a > 250 && c.r < 40) ? 1 : 0;
            fill += (c.a > 250 && c.r > 215) ? 1 : 0;
        }
        // With n at 64 the picture has 4096 pixels, of which at least 385 must be outline, and by
        // the next check at least 193 must be fill. Both limits are given in rows of the picture,
        // so they grow with its side and not with its area.
        EXPECT_GT(outline, n * 6) << ToString(kind);
        EXPECT_GT(fill, n * 3) << ToString(kind);
        // Clear of the edges, so nothing is cut and mipmaps stay clean.
        for (int i = 0; i < n; ++i) {
            // In 8-bit alpha this lets through 2 (about 0.008) but not 3 (about 0.012), so the
            // border has to be practically clear.
            EXPECT_LT(texture->GetPixel(i, 0).a, 0.01f) << ToString(kind);
            EXPECT_LT(texture->GetPixel(0, i).a, 0.01f) << ToString(kind);
        }
        masks.push_back(std::move(mask));
    }
    // The masks were pushed in the order of AllShapeKinds(), so the same index finds a mask and
    // the kind it belongs to.
    const auto kinds = AllShapeKinds();
    for (std::size_t a = 0; a < masks.size(); ++a) {
        // Starting at a + 1 compares each pair once and leaves out a shape against itself, which
        // would differ nowhere and fail.
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int either = 0, differ = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) {
                // This counts the pixels that at least one of the two covers, and the next line
                // those that exactly one covers. Measuring the difference against the covered
                // area, and not the whole picture, holds small shapes to the same standard as
                // large ones.
                either += (masks[a][i] || masks[b][i]) ? 1 : 0;
                differ += masks[a][i] != masks[b][i] ? 1 : 0;
            }
            // The limit is 15 percent of the joint area, a little under the sixth by which the
            // closest pair differs. Multiplying before dividing keeps the whole-number arithmetic
            // accurate: 2000 covered pixels give a limit of 300, whereas 3 / 20 on its own would
            // be 0.
            EXPECT_GT(differ, either * 3 / 20) << ToString(kinds[a]) << " and " << ToString(kinds[b]);
        }
    }
}

TEST_F(ShapeThemesTest, BrokenThemesStopWithOneLineNamingFileFieldAndWhatWasExpected) {
    // Most cases break a single thing in an otherwise valid file. One theme with a name and two
    // different shapes is the smallest valid one, which is why Star and Drop keep coming back.
    // With only one fault in the file, the error reported has to be about that fault. A new case
    // should keep to this.
    struct Case {
        const char* json;
        // Only the beginning of the message, so an entry may stop before a part that is not worth
        // pinning down, such as the rest of the list of shape names. Indexes count from zero:
        // ShapeThemes[0].Shapes[1] is the second shape of the first theme.
        const char* message;
    } cases[] = {
        {R"({})", "ShapeThemes.json: ShapeThemes: missing, expected an array of at least one theme"},
        {R"({"ShapeThemes": []})", "ShapeThemes.json: ShapeThemes: expected an array of at least one theme, got none"},
        {R"({"ShapeThemes": {}})", "ShapeThemes.json: ShapeThemes: expected array, got"},
        {R"({"ShapeThemes": [{"Shapes": [{"Shape": "Star"}, {"Shape": "Drop"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Name: missing, expected the theme's name (a string)"},
        {R"({"ShapeThemes": [{"Name": 3, "Shapes": [{"Shape": "Star"}, {"Shape": "Drop"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Name: expected string, got 3"},
        {R"({"ShapeThemes": [{"Name": "A"}]})", "ShapeThemes.json: ShapeThemes[0].Shapes: missing, expected an array of at least 2 shapes"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": []}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes: expected an array of at least 2 shapes, got 0"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes: expected an array of at least 2 shapes, got 1"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Color": "#FFFFFF"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes[1].Shape: missing, expected a shape name"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Blob"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes[1].Shape: expected one of \"Circle\", \"Triangle\""},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Star", "Color": "#FF0000"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes[1].Shape: expected each shape once per theme, got \"Star\" a second time"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Drop", "Color": "#12345"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes[1].Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
        {R"({"ShapeThemes": [{"Name": "A", "Outline": "black", "Shapes": [{"Shape": "Star"}, {"Shape": "Drop"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Outline: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"black\""},
        {R"({"ShapeThemes": [{"Name": "A", "Color": [1, 1, 1], "Shapes": [{"Shape": "Star"}, {"Shape": "Drop"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got a value that is not a string"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Drop", "Colour": "#FFFFFF"}]}]})",
         "ShapeThemes.json: ShapeThemes[0].Shapes[1].Colour: unknown field"},
        {R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Drop"}]}], "Extra": 1})",
         "ShapeThemes.json: Extra: unknown field"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.json);
        // The JSON is printed on failure, since the cases carry no names of their own.
        EXPECT_THAT(error, ::testing::StartsWith(c.message)) << c.json;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Both colour forms and either case read.
    EXPECT_EQ(ErrorOf(R"({"ShapeThemes": [{"Name": "A", "Color": "#ffcc00", "Outline": "#102030C0",
                          "Shapes": [{"Shape": "Star"}, {"Shape": "Drop", "Color": "#AbCdEf"}]}]})"),
              "no error");
}

}  // namespace
