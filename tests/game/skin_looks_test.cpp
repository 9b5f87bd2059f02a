// The skin looks designer file: the shipped looks, and every way a file can be wrong stops
// with one line naming the file and the field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/skin_looks.h"
#include "support/game_fixture.h"

namespace {

using ::testing::HasSubstr;

class SkinLooksTest : public hex::testing::GameTest {};

TEST_F(SkinLooksTest, TheShippedLooksCoverTheCatalogueAndDifferVisibly) {
    const SkinLooks& looks = *SkinLooks::Instance();
    std::vector<std::string> names;
    // The numbers at the end start at zero: eight common skins, 0 to 7, and six rare ones, 0 to 5,
    // make the 14 names.
    for (int i = 0; i < 8; ++i) names.push_back("Skin_Common_" + std::to_string(i));
    for (int i = 0; i < 6; ++i) names.push_back("Skin_Rare_" + std::to_string(i));
    EXPECT_NO_THROW(looks.RequireLooks(names));
    // Together with the call above this leaves no room for extras: all 14 different names have a
    // look, and there are exactly 14 looks.
    ASSERT_EQ(looks.Skins.size(), 14u);
    // A tuple is used because std::set needs an ordering, which the colour type need not offer.
    // Alpha is left out, so two bodies that differ only in opacity count as the same colour.
    std::set<std::tuple<float, float, float>> bodies;
    for (const SkinLook& look : looks.Skins) {
        bodies.insert({look.Body.r, look.Body.g, look.Body.b});
        // The starter is let off the shape check only. Its body colour went into the set just
        // before, so it still has to differ from the other 13.
        if (look.Name == "Skin_Common_0") continue;  // the plain starter
        EXPECT_TRUE(look.Accessory != eSkinAccessory::None || look.Pattern != eSkinPattern::Plain ||
                    look.HeadShape != eHeadShape::Round)
            << look.Name << " differs only by colour";
    }
    EXPECT_EQ(bodies.size(), 14u) << "two skins share a body colour";

    const std::vector<std::string> unknown{"Skin_Common_0", "Skin_Epic_0"};
    // Written out by hand and not as EXPECT_THROW because the message is checked too: of the two
    // names asked for, it has to give the one without a look.
    try {
        looks.RequireLooks(unknown);
        ADD_FAILURE() << "a skin without a look was accepted";
    } catch (const hex::AssetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("SkinLooks.json"));
        EXPECT_THAT(e.what(), HasSubstr("Skin_Epic_0"));
    }
}

// Needs no game fixture, since FromJson works on JSON handed to it directly.
TEST(SkinLooksFileTest, ABrokenFileNamesTheFileAndTheField) {
    struct Case {
        const char* json;
        // The path to the faulty field, which has to follow the file name directly in the message,
        // while the text in expected may stand anywhere in it.
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"Skins": [{"Name": "A", "Accent": "#FFFFFF"}]})", "Skins[0].Body", "missing required field"},
        {R"({"Skins": [{"Name": "A", "Body": "#12345G", "Accent": "#FFFFFF"}]})", "Skins[0].Body", "colour"},
        {R"({"Skins": [{"Name": "A", "Body": "red", "Accent": "#FFFFFF"}]})", "Skins[0].Body", "\"red\""},
        {R"({"Skins": [{"Name": "A", "Body": 5, "Accent": "#FFFFFF"}]})", "Skins[0].Body", "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got a value that is not a string"},
        {R"({"Skins": [{"Name": "A", "Body": "#FF0000", "Accent": "#FFFFFF", "Accessory": "Wings"}]})",
         "Skins[0].Accessory", "Wings"},
        {R"({"Skins": [{"Name": "A", "Body": "#FF0000", "Accent": "#FFFFFF", "HeadShape": 7}]})", "Skins[0].HeadShape",
         ""},
        {R"({"Skins": [{"Name": "A", "Body": "#FF0000", "Accent": "#FFFFFF"},
                      {"Name": "A", "Body": "#00FF00", "Accent": "#FFFFFF"}]})",
         "Skins[1].Name", "\"A\""},
        {R"({"Skins": []})", "Skins", "at least one"},
        {R"({})", "Skins", "missing required field"},
        {R"({"Skins": [{"Name": "A", "Body": "#FF0000", "Accent": "#FFFFFF", "Hat": "Cap"}]})", "Skins[0].Hat",
         "unknown field"},
    };
    for (const Case& c : cases) {
        try {
            SkinLooks::FromJson(nlohmann::json::parse(c.json));
            // Reached only when FromJson did not throw. The failure is recorded and the loop goes
            // on, so one run shows all the files wrongly accepted.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const hex::AssetError& e) {
            const std::string message = e.what();
            // The file name, colon and path are matched as one piece, so a message that mentions
            // the field only somewhere later does not pass.
            EXPECT_THAT(message, HasSubstr(std::string("SkinLooks.json: ") + c.field)) << c.json;
            EXPECT_THAT(message, HasSubstr(c.expected)) << c.json;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

}  // namespace
