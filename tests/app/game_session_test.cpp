// A whole bot session of the program, as a player's first week would go: seven won levels in
// which the smart bot buys a random skin in the shop and answers the rate-us popup, then a
// second launch on the same data folder in which the idle bot loses. Every analytics service
// keeps one record file that tells the launches, each level's start and end and the videos
// watched, in order and with nothing refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command_support.h"
#include "support/store_support.h"

namespace hexdrop {
namespace {

using nlohmann::json;
using testing::ProcessResult;
using testing::ReadTrace;
using testing::RunHexdrop;

class GameSessionTest : public ::testing::Test {
protected:
    hex::testing::ScratchFolder folder;
    std::filesystem::path data = folder.Path() / "D";

    std::vector<json> Play(const char* bot, int levels, const char* traceName) {
        const std::filesystem::path trace = folder.Path() / traceName;
        const ProcessResult r = RunHexdrop({"--headless", "--max-speed", "--bot", bot, "--levels", std::to_string(levels),
                                            "--seed", "3", "--trace", trace.string(), "--data-dir", data.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return ReadTrace(trace);
    }
    std::vector<json> Record(const char* file) { return ReadTrace(data / "analytics" / file); }
};

// What a record says, one word per call: the call and its main argument.
std::vector<std::string> Calls(const std::vector<json>& record, const std::string& call, const std::string& field) {
    std::vector<std::string> out;
    for (const json& line : record) {
        if (line["call"] == call) out.push_back(line[field].is_string() ? line[field].get<std::string>() : line[field].dump());
    }
    return out;
}

TEST_F(GameSessionTest, SevenLevelsWithAPurchaseAndARatingThenALostLevelAreRecordedByEveryService) {
    const std::vector<json> week = Play("smart", 7, "week.jsonl");

    // The shop: a random skin bought for coins, paid and unlocked together, worn next level.
    std::string bought, selectedAtNextStart;
    int completed = 0;
    bool awaitingStart = false;
    for (const json& line : week) {
        const std::string event = line["event"];
        if (event == "OnLevelCompleted") ++completed;
        if (event == "shop.random_unlock" && bought.empty()) {
            bought = line["item"];
            awaitingStart = true;
        }
        if (event == "OnSelectItem" && awaitingStart) selectedAtNextStart = line["args"][0];
        if (event == "OnLevelStarted" && awaitingStart) awaitingStart = false;
    }
    EXPECT_EQ(completed, 7);
    ASSERT_FALSE(bought.empty()) << "the smart bot buys once its coins allow";
    EXPECT_EQ(selectedAtNextStart, bought) << "the next level starts with the bought skin selected";
    const auto spent = std::find_if(week.begin(), week.end(), [](const json& l) { return l["event"] == "coins.spent"; });
    ASSERT_NE(spent, week.end());
    EXPECT_EQ((*spent)["amount"], 200);
    EXPECT_EQ((*spent)["reason"], "shop_random_unlock");

    // The rate-us popup: offered on completing level 6, answered by the bot with four stars.
    std::vector<json> rating;
    for (const json& line : week) {
        if (line["event"] == "rateus.shown" || line["event"] == "rateus.answer") rating.push_back(line);
    }
    ASSERT_EQ(rating.size(), 2u);
    EXPECT_EQ(rating[0]["level"], 6);
    EXPECT_EQ(rating[1]["result"], "Yes");
    EXPECT_EQ(rating[1]["stars"], 4);

    // A second launch on the same data: the idle bot loses its level.
    Play("idle", 1, "lost.jsonl");

    const std::map<std::string, std::vector<json>> records = {{"gameanalytics.jsonl", Record("gameanalytics.jsonl")},
                                                              {"facebook.jsonl", Record("facebook.jsonl")},
                                                              {"appsflyer.jsonl", Record("appsflyer.jsonl")},
                                                              {"appmetrica.jsonl", Record("appmetrica.jsonl")}};
    for (const auto& [file, record] : records) {
        ASSERT_FALSE(record.empty()) << file;
        for (std::size_t i = 0; i < record.size(); ++i) {
            EXPECT_EQ(record[i]["seq"], i + 1) << file << ": one numbering over both launches";
            EXPECT_FALSE(record[i].contains("rejected")) << file << ": " << record[i].dump();
        }
    }

    // GameAnalytics: each launch, then every level's start and its end, in order.
    std::vector<std::string> progression;
    for (const json& line : records.at("gameanalytics.jsonl")) {
        if (line["call"] == "NewProgressionEvent") progression.push_back(line["status"].get<std::string>() + line["progression01"].get<std::string>());
        if (line["call"] == "NewDesignEvent" && line["eventId"].get<std::string>().starts_with("LogAppLaunchEvent")) {
            progression.push_back(line["eventId"]);
        }
    }
    EXPECT_EQ(progression, (std::vector<std::string>{"LogAppLaunchEvent:GameLaunchCount:1",
                                                     "Start01", "Complete01", "Start02", "Complete02", "Start03", "Complete03",
                                                     "Start04", "Complete04", "Start05", "Complete05", "Start06", "Complete06",
                                                     "Start07", "Complete07", "LogAppLaunchEvent:GameLaunchCount:2", "Start08",
                                                     "Fail08"}));
    const std::vector<std::string> design = Calls(records.at("gameanalytics.jsonl"), "NewDesignEvent", "eventId");
    EXPECT_NE(std::find(design.begin(), design.end(), "ad_show:rewardVideo:LevelCompleted_ClaimRV"), design.end());
    EXPECT_NE(std::find(design.begin(), design.end(), "RateUs:Yes:None"), design.end());

    // AppMetrica: level_start / level_finish with the level and the result, the videos, the rating.
    std::vector<std::string> metrica;
    for (const json& line : records.at("appmetrica.jsonl")) {
        if (line["call"] != "ReportEvent") continue;
        const json& p = line["params"];
        std::string word = line["name"].get<std::string>() + ":" + p["level"].dump();
        if (p.contains("result")) word += ":" + p["result"].get<std::string>();
        metrica.push_back(word);
    }
    EXPECT_EQ(metrica.front(), "level_start:1");
    EXPECT_NE(std::find(metrica.begin(), metrica.end(), "level_finish:7:win"), metrica.end());
    EXPECT_NE(std::find(metrica.begin(), metrica.end(), "video_ads_watch:2:watched"), metrica.end());
    EXPECT_EQ(metrica.back(), "level_finish:8:lose");
    EXPECT_EQ(std::count(metrica.begin(), metrica.end(), "level_start:8"), 1);

    // AppsFlyer: its start, a launch event per launch, the rewarded videos with their network.
    const std::vector<std::string> flyer = Calls(records.at("appsflyer.jsonl"), "SendEvent", "name");
    EXPECT_EQ(std::count(flyer.begin(), flyer.end(), "app_launch"), 2);
    EXPECT_GE(std::count(flyer.begin(), flyer.end(), "ad_reward"), 1);
    for (const json& line : records.at("appsflyer.jsonl")) {
        if (line["call"] == "SendEvent" && line["name"] == "ad_reward") {
            EXPECT_EQ(line["values"]["Network"], "ironSource");
        }
        EXPECT_EQ(line.dump().find("appsflyer-key"), std::string::npos) << "the key is never written";
    }

    // Facebook: initialised and activated at each launch.
    EXPECT_EQ(Calls(records.at("facebook.jsonl"), "Init", "call").size(), 2u);
    EXPECT_GE(Calls(records.at("facebook.jsonl"), "ActivateApp", "call").size(), 2u);
}

}  // namespace
}  // namespace hexdrop
