/*
 * Checks how JSON assets are turned into structs and how bad ones are reported. Sample structs
 * list their fields in ReadAsset overloads, and nested structs and vectors go back through the
 * same overloads, which is how a path such as Tiles[1].Height grows. Many tests go through
 * ReadError, which parses, reads and then calls Finish: wrong values surface while fields are
 * read, unknown names when a reader is finished. Later tests drive the reader by hand for groups
 * and required fields, or call ParseAsset and ParseColor directly. Expectations are mostly
 * complete messages, so a change of wording in the reader shows up here.
 */
#include "engine/platform/asset_reader.h"
#include "engine/platform/asset_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace hex {
namespace {

using nlohmann::json;

enum class Difficulty { Easy, Hard };
// The order of this table is the order in which error messages list the accepted names.
constexpr AssetEnumName<Difficulty> k_difficultyNames[] = {{"Easy", Difficulty::Easy},
                                                           {"Hard", Difficulty::Hard}};
// The parameter has no name because its value is not used; its type picks the table. The reader's
// templates find this overload through the enum's namespace, so it has to be declared beside the
// enum.
constexpr std::span<const AssetEnumName<Difficulty>> AssetEnumNames(Difficulty) {
    return k_difficultyNames;
}

// The accepted range is that of the underlying type, so 300 is refused with [0, 255] in the
// message, not with the three enumerators.
enum class Lane : std::uint8_t { Left, Middle, Right };  // no name table: read as a number

// The defaults show through when an array element leaves a field out: {"Height": 2} yields a tile
// still named "Grass".
struct Tile {
    std::string name = "Grass";
    int height = 0;
};
// Every key a tile may contain has to be named here, because Finish treats a key nobody asked for
// as an error.
void ReadAsset(AssetReader& reader, Tile& tile) {
    reader.Field("Name", tile.name).Field("Height", tile.height);
}

// Has a field for each kind of value the reader supports. The defaults are mostly distinctive, so
// a test can tell a kept value from one that was overwritten with zero.
struct Level {
    std::string name = "Untitled";
    int coins = 10;
    // Small and unsigned, so both 256 and -1 fall outside its range.
    std::uint8_t lives = 3;
    std::int64_t seed = 7;
    float speed = 1.5f;
    double gravity = -9.81;
    bool boss = false;
    Difficulty difficulty = Difficulty::Easy;
    Lane lane = Lane::Left;
    glm::vec2 offset{0.5f, 0.5f};
    glm::vec3 spawn{1.0f, 2.0f, 3.0f};
    glm::vec4 tint{1.0f};
    glm::ivec2 cell{4, 4};
    std::vector<int> waves{1, 2};
    // std::vector<bool> packs its bits and cannot hand out a bool& to an element, so it needs
    // different handling from the other vectors.
    std::vector<bool> flags;
    std::vector<Tile> tiles;
    Tile start;
};
// The order of these calls decides which of several errors is reported. With both Name and Coins
// wrong, the message is about Name, although Coins sorts first among the keys.
void ReadAsset(AssetReader& reader, Level& level) {
    reader.Field("Name", level.name)
        .Field("Coins", level.coins)
        .Field("Lives", level.lives)
        .Field("Seed", level.seed)
        .Field("Speed", level.speed)
        .Field("Gravity", level.gravity)
        .Field("Boss", level.boss)
        .Field("Difficulty", level.difficulty)
        .Field("Lane", level.lane)
        .Field("Offset", level.offset)
        .Field("Spawn", level.spawn)
        .Field("Tint", level.tint)
        .Field("Cell", level.cell)
        .Field("Waves", level.waves)
        .Field("Flags", level.flags)
        .Field("Tiles", level.tiles)
        .Field("Start", level.start);
}

// Adds one more level of nesting, for paths such as Levels[1].Tiles[2].Name.
struct Campaign {
    std::vector<Level> levels;
};
void ReadAsset(AssetReader& reader, Campaign& campaign) { reader.Field("Levels", campaign.levels); }

// Reads `text` as a whole T, as a loader would, and returns the error message if any.
template <class T>
std::optional<std::string> ReadError(const std::string& text, T& out,
                                     const std::string& file = "levels.json") {
    // Parsed outside the try block, so malformed JSON escapes as the library's own exception
    // instead of coming back as a message. Callers must pass valid JSON; syntax errors are tested
    // through ParseError.
    const json data = json::parse(text);
    try {
        // Inside the try block because the constructor itself throws when the top value is not an
        // object.
        AssetReader reader(data, file);
        ReadAsset(reader, out);
        // Has to follow ReadAsset: until the fields have been asked for, every key in the object
        // would count as unknown. After a failure, out may already hold the fields read before it.
        reader.Finish();
    } catch (const AssetError& error) {
        return error.what();
    }
    return std::nullopt;
}

TEST(AssetReaderTest, ReadsEverySupportedType) {
    Level level;
    EXPECT_EQ(ReadError(R"({
        "Name": "Harbour", "Coins": -25, "Lives": 255, "Seed": 9007199254740993,
        "Speed": 2, "Gravity": -1.25, "Boss": true, "Difficulty": "Hard", "Lane": 2,
        "Offset": [0, -1], "Spawn": [4.5, 5, 6], "Tint": [0.1, 0.2, 0.3, 0.4], "Cell": [-3, 8],
        "Waves": [3, 1, 4], "Flags": [true, false, true],
        "Tiles": [{"Name": "Sand"}, {"Height": 2}],
        "Start": {"Name": "Dock", "Height": -1}
    })",
                        level),
              std::nullopt);
    EXPECT_EQ(level.name, "Harbour");
    EXPECT_EQ(level.coins, -25);
    EXPECT_EQ(level.lives, 255);
    // The value is 2^53 + 1, the first whole number a double cannot hold; passing through one
    // would give 9007199254740992.
    EXPECT_EQ(level.seed, 9007199254740993);  // not squeezed through a double
    EXPECT_EQ(level.speed, 2.0f);              // an integer is a fine number
    EXPECT_EQ(level.gravity, -1.25);
    EXPECT_TRUE(level.boss);
    EXPECT_EQ(level.difficulty, Difficulty::Hard);
    // Two is the position of Right, counting from zero.
    EXPECT_EQ(level.lane, Lane::Right);
    EXPECT_EQ(level.offset, glm::vec2(0.0f, -1.0f));
    EXPECT_EQ(level.spawn, glm::vec3(4.5f, 5.0f, 6.0f));
    EXPECT_EQ(level.tint, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(level.cell, glm::ivec2(-3, 8));
    EXPECT_EQ(level.waves, (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(level.flags, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(level.tiles.size(), 2u);
    // Each element starts from the struct's defaults.
    EXPECT_EQ(level.tiles[0].name, "Sand");
    EXPECT_EQ(level.tiles[0].height, 0);
    EXPECT_EQ(level.tiles[1].name, "Grass");
    EXPECT_EQ(level.tiles[1].height, 2);
    EXPECT_EQ(level.start.name, "Dock");
    EXPECT_EQ(level.start.height, -1);
}

TEST(AssetReaderTest, MissingFieldsKeepTheirDefaults) {
    Level level;
    // Changed before reading to show that a missing field leaves the object's current value alone
    // and does not bring back the struct's initial {1, 2}.
    level.waves = {9};
    ASSERT_EQ(ReadError(R"({"Coins": 1, "Start": {}})", level), std::nullopt);
    EXPECT_EQ(level.coins, 1);
    EXPECT_EQ(level.name, "Untitled");
    EXPECT_EQ(level.speed, 1.5f);
    EXPECT_EQ(level.spawn, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(level.waves, std::vector<int>{9});
    // "Start" is present but empty, so the nested reader runs and still changes nothing.
    EXPECT_EQ(level.start.name, "Grass");
}

// A message has four parts: file, path, what was expected and what was found. The file comes from
// ReadError's default argument.
TEST(AssetReaderTest, WrongTypesNameFileFieldExpectationAndValue) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The range cases sit at or near the limits: -2147483649 is one below the smallest int, and
    // 9223372036854775808 is one above the largest 64-bit signed value. A whole number written as
    // 2.0 is still refused for an integer field, and 1e39 fits a double but not a float.
    const Case cases[] = {
        {R"({"Coins": "ten"})", R"(levels.json: Coins: expected integer, got "ten")"},
        {R"({"Coins": 2.0})", "levels.json: Coins: expected integer, got 2.0"},
        {R"({"Coins": true})", "levels.json: Coins: expected integer, got true"},
        {R"({"Coins": 3000000000})",
         "levels.json: Coins: expected integer in [-2147483648, 2147483647], got 3000000000"},
        {R"({"Coins": -2147483649})",
         "levels.json: Coins: expected integer in [-2147483648, 2147483647], got -2147483649"},
        {R"({"Lives": 256})", "levels.json: Lives: expected integer in [0, 255], got 256"},
        {R"({"Lives": -1})", "levels.json: Lives: expected integer in [0, 255], got -1"},
        {R"({"Seed": 9223372036854775808})",
         "levels.json: Seed: expected integer in [-9223372036854775808, 9223372036854775807], "
         "got 9223372036854775808"},
        {R"({"Speed": "fast"})", R"(levels.json: Speed: expected number, got "fast")"},
        {R"({"Speed": 1e39})", "levels.json: Speed: expected number within float range, got 1e+39"},
        {R"({"Boss": 1})", "levels.json: Boss: expected boolean, got 1"},
        {R"({"Name": null})", "levels.json: Name: expected string, got null"},
        {R"({"Name": ["a"]})", "levels.json: Name: expected string, got array of 1"},
        {R"({"Difficulty": "Medium"})",
         R"(levels.json: Difficulty: expected one of "Easy", "Hard", got "Medium")"},
        {R"({"Difficulty": 5})",
         R"(levels.json: Difficulty: expected one of "Easy", "Hard", got 5)"},
        {R"({"Lane": 300})", "levels.json: Lane: expected integer in [0, 255], got 300"},
        {R"({"Lane": "Left"})", R"(levels.json: Lane: expected integer, got "Left")"},
        {R"({"Spawn": [1, 2]})", "levels.json: Spawn: expected array of 3 numbers, got array of 2"},
        {R"({"Spawn": {"x": 1, "y": 2, "z": 3}})",
         "levels.json: Spawn: expected array of 3 numbers, got object"},
        {R"({"Spawn": [1, "2", 3]})", R"(levels.json: Spawn[1]: expected number, got "2")"},
        {R"({"Cell": [1, 2.5]})", "levels.json: Cell[1]: expected integer, got 2.5"},
        {R"({"Waves": 3})", "levels.json: Waves: expected array, got 3"},
        {R"({"Waves": [1, 2.5]})", "levels.json: Waves[1]: expected integer, got 2.5"},
        {R"({"Tiles": [{}, {"Height": "x"}]})",
         R"(levels.json: Tiles[1].Height: expected integer, got "x")"},
        {R"({"Tiles": [{}, 7]})", "levels.json: Tiles[1]: expected object, got 7"},
        {R"({"Start": "grass"})", R"(levels.json: Start: expected object, got "grass")"},
        {R"({"Name": 1, "Coins": "x"})", "levels.json: Name: expected string, got 1"},
        {R"({"Name": {"en": "x"}, "Coins": 1})", "levels.json: Name: expected string, got object"},
        {R"({"Name": 12345678901234567890123})",
         "levels.json: Name: expected string, got 1.2345678901234568e+22"},
        {R"({"Speed": "0123456789012345678901234567890123456789ABCDEF"})",
         "levels.json: Speed: expected number, "
         R"(got "0123456789012345678901234567890123456789...")"},
    };
    // Found values are printed as JSON when they are scalars, as "array of N" for arrays and as
    // the word object for objects. Long strings are cut after 40 characters, so the 46-character
    // one loses its ABCDEF. A 23-digit integer fits no integer type and is therefore printed as a
    // double.
    for (const Case& c : cases) {
        // A fresh struct each time, since a failing read can leave earlier fields changed.
        Level level;
        EXPECT_EQ(ReadError(c.text, level), c.message) << c.text;
    }
}

TEST(AssetReaderTest, NestedPathsCarryIndicesAndTheReadersOwnPath) {
    Campaign campaign;
    EXPECT_EQ(ReadError(R"({"Levels": [{}, {"Tiles": [{}, {}, {"Name": false}]}]})", campaign,
                        "campaign.json"),
              "campaign.json: Levels[1].Tiles[2].Name: expected string, got false");

    const json inner = json::parse(R"({"Coins": "many"})");
    // The third argument is the place of this object inside a larger document, and the reader puts
    // it in front of every field path.
    AssetReader reader(inner, "campaign.json", "Chapters.Items[3]");
    int coins = 0;
    try {
        reader.Field("Coins", coins);
        // FAIL leaves the test at once and throws nothing the catch below would take, so a missing
        // error cannot pass unnoticed.
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(),
                     R"(campaign.json: Chapters.Items[3].Coins: expected integer, got "many")");
    }
}

TEST(AssetReaderTest, UnknownFieldsAreCaughtAtEveryDepth) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Suggestions come from the names asked for in the same object: "Hieght" inside a tile leads
    // to "Height", which Level itself does not have. A difference in case is enough for one, while
    // "Colour" resembles neither Name nor Height and gets none. For an unknown object, its own key
    // is reported and not the keys within it.
    const Case cases[] = {
        {R"({"Coins": 1, "Conis": 2})",
         R"(levels.json: Conis: unknown field (did you mean "Coins"?))"},
        {R"({"coins": 2})", R"(levels.json: coins: unknown field (did you mean "Coins"?))"},
        {R"({"Tiles": [{"Name": "a"}, {"Hieght": 2}]})",
         R"(levels.json: Tiles[1].Hieght: unknown field (did you mean "Height"?))"},
        {R"({"Start": {"Colour": "red"}})", "levels.json: Start.Colour: unknown field"},
        {R"({"Unrelated": {"Deep": 1}})", "levels.json: Unrelated: unknown field"},
    };
    for (const Case& c : cases) {
        Level level;
        EXPECT_EQ(ReadError(c.text, level), c.message) << c.text;
    }
}

// Group readers for data that does not map onto one struct.
TEST(AssetReaderTest, GroupReadersAreCheckedByTheirParent) {
    const json data = json::parse(R"({
        "Audio": {"Volume": 0.5, "Mute": false, "Extra": 1},
        "Shop": {"Skins": [{"Id": "pirate", "Price": 100}, {"Id": "chef", "Pirce": 5}]}
    })");

    // A reader handed out by Object(name) is checked by its parent's Finish.
    {
        // Copies just the one group. With the full data, the unread "Shop" would be an unknown
        // field of its own and could be the one reported.
        const json audioOnly = {{"Audio", data["Audio"]}};
        AssetReader root(audioOnly, "game.json");
        float volume = 1.0f;
        bool mute = true;
        // "Extra" is deliberately left unread, and nothing is thrown at this point.
        root.Object("Audio").Field("Volume", volume).Field("Mute", mute);
        EXPECT_EQ(volume, 0.5f);
        EXPECT_FALSE(mute);
        try {
            // The child reader was never finished by hand, so the error about its field has to
            // come from here.
            root.Finish();
            FAIL() << "no error";
        } catch (const AssetError& error) {
            EXPECT_STREQ(error.what(), "game.json: Audio.Extra: unknown field");
        }
    }
    // The callback forms finish their readers as soon as the callback returns.
    {
        // The full data does no harm here, because the exception leaves the callbacks before root
        // is ever finished.
        AssetReader root(data, "game.json");
        std::vector<std::pair<std::string, int>> skins;
        try {
            root.Object("Shop", [&](AssetReader& shop) {
                shop.Array("Skins", [&](AssetReader& skin) {
                    // Both names refer to the new pair inside the vector. They are used within
                    // this one call, before the next emplace_back can move the elements.
                    auto& [id, price] = skins.emplace_back();
                    // For the second skin this reads "chef" and leaves the price at 0, as the key
                    // is misspelt. The error follows when the callback has returned.
                    skin.Field("Id", id).Field("Price", price);
                });
            });
            FAIL() << "no error";
        } catch (const AssetError& error) {
            EXPECT_STREQ(error.what(),
                         "game.json: Shop.Skins[1].Pirce: unknown field "
                         R"((did you mean "Price"?))");
        }
        // The second entry was added before its reader failed, so it remains in the vector.
        EXPECT_EQ(skins.size(), 2u);
    }
    // Absent groups read as empty: their fields keep defaults and nothing is reported.
    {
        // An explicit empty object is needed, since a default-constructed json is null and the
        // reader refuses that.
        const json empty = json::object();
        AssetReader root(empty, "game.json");
        float volume = 1.0f;
        bool called = false;
        // Asking for a missing group still returns a usable reader, so calls can be chained
        // without testing for it first.
        root.Object("Audio").Field("Volume", volume);
        root.Object("Shop", [&](AssetReader&) { called = true; });
        root.Array("Skins", [&](AssetReader&) { called = true; });
        // Asking for groups that do not exist is no error, and an empty object leaves no unknown
        // keys.
        EXPECT_NO_THROW(root.Finish());
        EXPECT_EQ(volume, 1.0f);
        EXPECT_FALSE(called);
    }
}

TEST(AssetReaderTest, RequiredHasAndCustomFailures) {
    const json data = json::parse(R"({"Width": 0, "Height": 4})");
    AssetReader reader(data, "board.json", "Board");
    int width = 1;
    int depth = 1;
    EXPECT_TRUE(reader.Has("Height"));
    // Required checks that the field is present, not what it holds, so a width of 0 is accepted.
    reader.Required("Width", width);
    EXPECT_EQ(width, 0);
    try {
        reader.Required("Depth", depth);
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "board.json: Board.Depth: missing required field");
    }
    try {
        // Lets calling code report its own rule in the same form: the reader supplies file and
        // path, the caller the text.
        reader.Fail("Width", "must be at least 1");
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "board.json: Board.Width: must be at least 1");
    }
    // Has() alone does not count as reading the field.
    try {
        // Width was read and Depth is not in the data, which leaves Height as the one key nobody
        // has read.
        reader.Finish();
        FAIL() << "no error";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "board.json: Board.Height: unknown field");
    }
}

TEST(AssetReaderTest, ReaderNeedsAnObject) {
    // Each entry is matched by index with the message below it. The failure comes from the
    // constructor, before any field is named, so the messages have no path.
    const json values[] = {json::array(), json(3), json("text"), json(nullptr)};
    const char* messages[] = {"x.json: expected object, got array of 0",
                              "x.json: expected object, got 3",
                              R"(x.json: expected object, got "text")",
                              "x.json: expected object, got null"};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        try {
            AssetReader reader(values[i], "x.json");
            // Unlike FAIL, this records the failure and lets the loop go on to the remaining
            // values.
            ADD_FAILURE() << "no error for " << values[i];
        } catch (const AssetError& error) {
            EXPECT_STREQ(error.what(), messages[i]);
        }
    }
}

// ParseAsset's message for `text`, or "" when it parses.
std::string ParseError(const std::string& text) {
    // Unlike ReadError this involves no reader, so what it returns comes from parsing alone.
    // Exceptions other than AssetError pass through and fail the test.
    try {
        ParseAsset(text, "levels.json");
    } catch (const AssetError& error) {
        return error.what();
    }
    return "";
}

TEST(AssetReaderTest, NumbersTooLargeToParseNameTheirField) {
    // A 1 followed by 400 zeros, far above the largest double of about 1.8e308. Its 401 characters
    // also exercise the cut after 40.
    const std::string digits400 = "1" + std::string(400, '0');
    // Holds std::string because the digits400 case is put together at run time.
    struct Case {
        std::string text;
        std::string message;
    };
    // A number is quoted as it was written, which is why 1E999 keeps its capital. The path must be
    // right after values that parsed well: D[1][1] is the second element of the second array in D,
    // reached after a nested group and a comment. In the first syntax error, column 13 is the
    // closing brace, found where an exponent digit was needed.
    const Case cases[] = {
        {R"({"Speed": 1e400})", "levels.json: Speed: expected finite number, got 1e400"},
        {R"({"Speed": -1e400})", "levels.json: Speed: expected finite number, got -1e400"},
        {R"({"Coins": )" + digits400 + "}",
         "levels.json: Coins: expected finite number, got " + digits400.substr(0, 40) + "..."},
        {R"({"Name": "a", "Tiles": [{"Height": 1}, {"Height": 2e308}]})",
         "levels.json: Tiles[1].Height: expected finite number, got 2e308"},
        // Values before it in nested arrays and objects, comments, and a key after a finished object.
        {"{\"A\": {\"B\": [1, [2, 3], {\"C\": 4}]}, // note\n \"D\": [[0], [5, 1E999]]}",
         "levels.json: D[1][1]: expected finite number, got 1E999"},
        {"[1, 2, 1e400]", "levels.json: [2]: expected finite number, got 1e400"},
        {"1e400", "levels.json: expected finite number, got 1e400"},
        // Syntax errors keep the parser's position, on one line.
        {R"({"Speed": 1e})", "levels.json: parse error at line 1, column 13: syntax error while parsing value - "
                             "invalid number; expected '+', '-', or digit after exponent; last read: '1e}'"},
        {"{\"a\":\n\"b", "levels.json: parse error at line 2, column 3: syntax error while parsing value - "
                        "invalid string: missing closing quote; last read: '\"b'"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseError(c.text), c.message) << c.text;

    // The largest doubles still parse, and the reader judges them by the field's type.
    const json data = ParseAsset(R"({"Gravity": 1.7976931348623157e308, "Speed": 1e300})", "levels.json");
    Level level;
    AssetReader reader(data, "levels.json");
    // Gravity is a double, so the largest finite one must arrive unchanged.
    reader.Field("Gravity", level.gravity);
    EXPECT_EQ(level.gravity, 1.7976931348623157e308);
    try {
        // 1e300 is a valid double and got through parsing, but a float ends near 3.4e38, so here
        // it is the field's type that refuses it.
        reader.Field("Speed", level.speed);
        ADD_FAILURE() << "1e300 read as a float";
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "levels.json: Speed: expected number within float range, got 1e+300");
    }
}

TEST(AssetReaderTest, MessagesStayOneLineWhateverTheKeys) {
    Level level;
    // The key holds a real line break once its escape is decoded. The message prints a question
    // mark in its place, and the suggestion is still found because the key is one character away
    // from "Coins".
    EXPECT_EQ(ReadError("{\"Co\\nins\": 1}", level), "levels.json: Co?ins: unknown field (did you mean \"Coins\"?)");
}

TEST(AssetReaderTest, ColoursReadWithAndWithoutAlphaAndFailInOneLine) {
    // Six digits leave alpha at 1. Each pair of hex digits is divided by 255, so 80 becomes
    // 128/255, and the next line shows that lower-case digits work too.
    EXPECT_EQ(ParseColor("#FF8000"), glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(ParseColor("#00ff0080"), glm::vec4(0.0f, 1.0f, 0.0f, 128.0f / 255.0f));
    // Among these are a missing hash sign, five and seven digits, digits outside hex and a
    // trailing space: the whole string has to match one of the two forms.
    for (const char* bad : {"", "#", "FF8000", "#FF800", "#FF80000", "#GG0000", "#FF8000 "}) {
        EXPECT_FALSE(ParseColor(bad)) << bad;
    }
    // The variable hides the json alias for the rest of this scope, which is why the type is
    // spelled out in full.
    const nlohmann::json json = nlohmann::json::parse(R"({"Good": "#102030", "Bad": "red", "Number": 3})");
    AssetReader reader(json, "Look.json");
    // Hex 10, 20 and 30 are 16, 32 and 48, and the fourth component is the full alpha that a
    // six-digit colour gets.
    const glm::vec4 good = glm::vec4(16.0f, 32.0f, 48.0f, 255.0f) / 255.0f;
    glm::vec4 color(0.5f);
    ReadColor(reader, "Good", color);
    EXPECT_EQ(color, good);
    // An absent optional colour leaves the variable as it is, so it still holds the colour read
    // just before.
    ReadColor(reader, "Absent", color);
    EXPECT_EQ(color, good);
    // Returns the message as text, so that each failing read below takes one line. If nothing is
    // thrown, "no error" appears in the failed comparison.
    const auto failure = [&](std::string_view field, bool required) {
        try {
            ReadColor(reader, field, color, required);
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(failure("Bad", false), "Look.json: Bad: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"red\"");
    EXPECT_EQ(failure("Number", false),
              "Look.json: Number: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got a value that is not a string");
    // The same absent field that was ignored above becomes an error once it is required.
    EXPECT_EQ(failure("Absent", true), "Look.json: Absent: missing required field");
}

}  // namespace
}  // namespace hex
