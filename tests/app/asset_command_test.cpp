// Designer data broken on disk: the real program, on a data folder that has been played once,
// with the shipped assets copied and one file broken. Each stops the start with exit 2 and one
// line naming the file, the field and what was expected, and leaves every stored value as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "support/command_support.h"

namespace {

namespace fs = std::filesystem;
using hexdrop::testing::RunHexdrop;
using hexdrop::testing::Sqlite;

// One way to break a shipped asset, paired with the message it must cause. The test writes
// `content` over the copy of `file` and compares the program's error output with `line`, to which
// it adds the newline itself.
struct BrokenAsset {
    const char* file;
    const char* content;
    const char* line;  // the whole line on stderr
};

// Where a list is involved, the fault follows a valid entry, so the index in the message is
// checked too: "Star" at Shapes[0] passes and "Blob" is reported at Shapes[1]. 1e400 is
// well-formed JSON but beyond a double's range (about 1.8e308), and "#12345" has five digits where
// six or eight are accepted.
const BrokenAsset k_cases[] = {
    {"GameConfig.json", R"({"GamePlay": {"RoundDuration": 1e400}})",
     "hexdrop: GameConfig.json: GamePlay.RoundDuration: expected finite number, got 1e400"},
    {"ShapeThemes.json", R"({"ShapeThemes": [{"Name": "A", "Shapes": [{"Shape": "Star"}, {"Shape": "Blob"}]}]})",
     "hexdrop: ShapeThemes.json: ShapeThemes[0].Shapes[1].Shape: expected one of \"Circle\", \"Triangle\", "
     "\"Square\", \"Diamond\", \"Star\", \"Heart\", \"Cross\", \"Crescent\", \"HexagonRing\", \"Arrow\", \"Lightning\", "
     "\"Drop\", got \"Blob\""},
    {"Shop.json",
     R"({"Shops": {"ShopData": {"keyData": ["Skin"], "valueData": [{"m_Items": [
        {"Name": "A", "ItemRarity": "Common", "UnlockMethod": "Random", "RequiredLevel": 0},
        {"Name": "A", "ItemRarity": "Common", "UnlockMethod": "Random", "RequiredLevel": 2}],
        "m_ShopTabData": {"Tabs": {"keyData": ["Common"], "valueData": [{"RandomSkinCost": 200}]}}}]}}})",
     "hexdrop: Shop.json: Shops.ShopData.valueData[0].m_Items[1].Name: expected a name no other item of this shop "
     "has, got \"A\" (as m_Items[0])"},
    {"SkinLooks.json",
     R"({"Skins": [{"Name": "Skin_Common_0", "Body": "#3A86FF", "Accent": "#FFFFFF", "HeadShape": "Round",
        "Accessory": "None", "Pattern": "Plain"}, {"Name": "Skin_Common_1", "Body": "#E63946", "Accent": "#1D3557",
        "HeadShape": "Pyramid", "Accessory": "Cap", "Pattern": "Plain"}]})",
     "hexdrop: SkinLooks.json: Skins[1].HeadShape: expected one of \"Round\", \"Tall\", \"Wide\", got \"Pyramid\""},
    {"AIAsset.json", R"({"Colors": ["#E63946", "#12345", "#222222"], "Usernames": ["A", "B", "C"]})",
     "hexdrop: AIAsset.json: Colors[1]: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"#12345\""},
};

TEST(AssetCommandTest, ABrokenAssetStopsTheStartWithOneLineBeforeAnythingStoredChanges) {
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path dir = fs::temp_directory_path() / ("hexdrop-assets-cmd-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    const std::vector<std::string> args{"--headless", "--max-speed", "--frames", "2", "--data-dir", data.string()};
    // A good start with the shipped assets fills the store that every broken start is then
    // compared with.
    ASSERT_EQ(RunHexdrop(args).exitCode, 0);
    const fs::path db = data / "prefs.sqlite3";
    // Sorting by key makes two dumps comparable as plain text.
    const std::string stored = Sqlite(db, "select key, kind, value from prefs order by key");
    // Guards against comparing empty dumps. A broken start that still counted itself would change
    // this 1.
    ASSERT_THAT(stored, ::testing::HasSubstr("GameLaunchCount|int|1"));

    for (const BrokenAsset& c : k_cases) {
        SCOPED_TRACE(c.file);
        const fs::path assets = dir / "assets";
        // Starting from an empty folder undoes the previous case's damage, and `copy_file` throws
        // if its target already exists.
        fs::remove_all(assets);
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(hex::Resources::FindAssetsRoot())) {
            if (entry.is_regular_file()) fs::copy_file(entry.path(), assets / entry.path().filename());
        }
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the program starts.
        std::ofstream(assets / c.file, std::ios::trunc) << c.content;

        const auto result = RunHexdrop(args, "HEXDROP_ASSETS='" + assets.string() + "' ");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.err, std::string(c.line) + "\n");
        // The baseline is never refreshed, so a change left by one case shows in the later ones as
        // well.
        EXPECT_EQ(Sqlite(db, "select key, kind, value from prefs order by key"), stored);
    }
    fs::remove_all(dir);
}

}  // namespace
