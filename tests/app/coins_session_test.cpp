// Whole bot sessions of the program and the coins they earn: every payout is traced with its
// amount and reason, the store ends holding exactly their sum, and a won level's coins have
// landed before the next level starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command_support.h"
#include "support/store_support.h"

namespace hexdrop {
namespace {

using testing::ProcessResult;
using testing::ReadTrace;
using testing::RunHexdrop;
using testing::Sqlite;

class CoinsSessionTest : public ::testing::Test {
protected:
    hex::testing::ScratchFolder folder;
    std::filesystem::path trace = folder.Path() / "t.jsonl";
    std::filesystem::path data = folder.Path() / "D";

    std::vector<nlohmann::json> Play(int levels, std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--headless", "--max-speed", "--bot", "smart", "--levels", std::to_string(levels),
                                      "--seed", "3", "--trace", trace.string(), "--data-dir", data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ProcessResult r = RunHexdrop(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadTrace(trace);
    }
    std::string Stored(const std::string& key) {
        return Sqlite(data / "prefs.sqlite3", "select value from prefs where key='" + key + "'");
    }
};

// Five won levels with rewarded videos on: the smart bot takes the multiplied claim and the
// skins its progress wins (and spends some in the shop); each claim pays 90 times the
// multiplier the block reported.
TEST_F(CoinsSessionTest, FiveLevelsStoreExactlyThePayoutsTheTraceReports) {
    const auto lines = Play(5);
    int earned = 0, spent = 0, claims = 0, completed = 0;
    int claimedMultiplier = 0;
    for (const auto& line : lines) {
        const std::string event = line["event"];
        if (event == "OnLevelCompleted") ++completed;
        if (event == "coins.spent") spent += line["amount"].get<int>();  // the bot's shopping
        if (event == "claim.success") claimedMultiplier = line["multiplier"];
        if (event != "coins.earned") continue;
        const int amount = line["amount"];
        earned += amount;
        if (line["reason"] == "level_complete_claim") {
            ++claims;
            EXPECT_GE(claimedMultiplier, 2);
            EXPECT_LE(claimedMultiplier, 6);
            EXPECT_EQ(amount, 90 * claimedMultiplier);
        } else {
            EXPECT_TRUE(line["reason"] == "level_complete" || line["reason"] == "level_complete_skin") << line;
        }
    }
    EXPECT_EQ(completed, 5);
    EXPECT_GE(claims, 1) << "the smart bot claims with a video when one is ready";
    EXPECT_GT(earned, 0);
    EXPECT_EQ(Stored("Coin"), std::to_string(earned - spent) + "\n");
    EXPECT_EQ(Stored("Owed.Coin"), "0\n") << "nothing left in the air";
}

// Without videos the bot can only say "No thanks": the first level's 90 coins land, one by
// one, while the screen shows, and the next level starts after its close.
TEST_F(CoinsSessionTest, AWonLevelPaysNinetyBeforeTheNextLevelStarts) {
    const auto lines = Play(2, {"--ad-fill", "0"});
    int coin = 0, starts = 0, landings = 0;
    bool paidBeforeSecondStart = false;
    for (const auto& line : lines) {
        const std::string event = line["event"];
        if (event == "store.set" && line["key"] == "Coin") {
            coin = line["value"];
            ++landings;
        }
        if (event == "OnLevelStarted" && ++starts == 2) paidBeforeSecondStart = coin == 90;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_TRUE(paidBeforeSecondStart);
    EXPECT_GT(landings, 1) << "the coins land as icons arrive, not at once";
    EXPECT_EQ(Stored("Coin"), "90\n");
}

}  // namespace
}  // namespace hexdrop
