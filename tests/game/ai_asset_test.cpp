// The rival groups' colours and names: the shipped file, and every way a file can be wrong
// stops with one line naming the file and the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/asset_reader.h"
#include "game/ai_asset.h"
#include "support/game_fixture.h"

namespace {

using ::testing::HasSubstr;

// Checks the rival palette and names from two sides. One test runs on the game fixture and reads
// the loaded asset through its singleton, counting distinct values. The other needs no game: it
// hands literal JSON to the parser and inspects the text of the error it throws.
class AIAssetTest : public hex::testing::GameTest {};

TEST_F(AIAssetTest, TheShippedFileHasEightDistinctColoursAndNames) {
    const AIAsset& asset = *AIAsset::Instance();
    std::set<std::tuple<float, float, float>> colours;
    // Colours go in by their red, green and blue values, not by material pointer, so two materials
    // of one colour count once.
    for (const auto& m : asset.Colors) colours.insert({m->color().r, m->color().g, m->color().b});
    EXPECT_GE(colours.size(), 8u);
    EXPECT_GE(std::set<std::string>(asset.Usernames.begin(), asset.Usernames.end()).size(), 8u);
}

TEST(AIAssetFileTest, ABrokenFileNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* expected;
    };
    // Each row breaks one rule and keeps the rest valid, so the message can have only one cause.
    const Case cases[] = {
        {R"({"Usernames": ["a", "b", "c"]})", "Colors", "missing required field"},
        {R"({"Colors": ["#FF0000", "#00FF00", "#0000FF"]})", "Usernames", "missing required field"},
        {R"({"Colors": ["#FF0000", "#00FF00", "#0000FF"], "Usernames": ["a", "b", 3]})", "Usernames[2]",
         "expected string"},
        {R"({"Colors": "#FF0000", "Usernames": ["a", "b", "c"]})", "Colors", "expected array"},
        {R"({"Colors": ["#FF0000", "green", "#0000FF"], "Usernames": ["a", "b", "c"]})", "Colors[1]", "\"green\""},
        {R"({"Colors": ["#FF0000", "#00FF00"], "Usernames": ["a", "b", "c"]})", "Colors", "at least 3"},
        {R"({"Colors": ["#FF0000", "#00FF00", "#0000FF"], "Usernames": ["a"]})", "Usernames", "at least 3"},
        {R"({"Colors": ["#FF0000", "#00FF00", "#0000FF"], "Usernames": ["a", "b", "c"], "Hats": []})", "Hats",
         "unknown field"},
    };
    for (const Case& c : cases) {
        try {
            // The 3 is the minimum length of both lists: two colours or a single name are refused
            // with "at least 3".
            AIAsset::FromJson(nlohmann::json::parse(c.json), 3);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const hex::AssetError& e) {
            const std::string message = e.what();
            // A field name here also matches a longer one, "Colors" in "Colors[1]", so the
            // expected text below has to tell such rows apart.
            EXPECT_THAT(message, HasSubstr(std::string("AIAsset.json: ") + c.field)) << c.json;
            EXPECT_THAT(message, HasSubstr(c.expected)) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

}  // namespace
