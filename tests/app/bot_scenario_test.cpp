// Whole levels played by the built-in players, through the real program run headless at full
// speed: the summary lines, the trace (round timeline, presses, outcomes) and the store.
// Each run takes well under a second in the default build (a few seconds under the
// sanitizers).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bot_player.h"
#include "app/bots.h"
#include "app/level_runs.h"
#include "engine/platform/application.h"
#include "engine/platform/key_value_store.h"
#include "game/round_game_fixture.h"
#include "game/round_manager.h"
#include "support/command_support.h"
#include "support/store_support.h"

namespace hexdrop {
namespace {

using testing::ProcessResult;
using testing::ReadTrace;
using testing::RunHexdrop;
using testing::Sqlite;

// One level of a run as the trace tells it.
struct TracedLevel {
    std::vector<double> highlights;  // game time of each OnHighlighted
    nlohmann::json summary;          // its "run.level" line
    std::string outcomeEvent;
};

std::vector<TracedLevel> Levels(const std::vector<nlohmann::json>& trace) {
    std::vector<TracedLevel> levels;
    bool playing = false;
    for (const auto& line : trace) {
        const std::string event = line["event"];
        if (event == "OnLevelStarted") {
            levels.emplace_back();
            playing = true;
        } else if (!playing) {
            continue;
        } else if (event == "OnHighlighted") {
            levels.back().highlights.push_back(line["t"]);
        } else if (event == "OnLevelCompleted" || event == "OnLevelFailedNoContinue") {
            levels.back().outcomeEvent = event;
        } else if (event == "run.level") {
            levels.back().summary = line;
            playing = false;
        }
    }
    return levels;
}

class BotScenarioTest : public ::testing::Test {
protected:
    hex::testing::ScratchFolder folder;
    std::filesystem::path data = folder.Path() / "D";
    std::filesystem::path trace = folder.Path() / "t.jsonl";

    ProcessResult Play(const std::string& bot, int levels, int seed) {
        return RunHexdrop({"--headless", "--max-speed", "--bot", bot, "--levels", std::to_string(levels), "--seed",
                           std::to_string(seed), "--trace", trace.string(), "--data-dir", data.string()});
    }
    // The summary lines of a run's standard output (the first line is the run's notice).
    static std::vector<std::smatch> Summaries(const std::string& out, std::vector<std::string>& lines) {
        static const std::regex k_line(R"(level (\d+): (won|lost), (\d+) rounds?, (\d+\.\d) s game, (\d+) ms wall)");
        std::vector<std::smatch> matches;
        std::size_t start = out.find('\n') + 1;
        for (std::size_t end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(out.substr(start, end - start));
        }
        for (const std::string& line : lines) {
            std::smatch m;
            EXPECT_TRUE(std::regex_match(line, m, k_line)) << line;
            matches.push_back(m);
        }
        return matches;
    }
};

// The run the issue names: three levels played to an outcome, each summarised on stdout and
// in the trace; 15.5 s of game time from one highlight to the next; the smart bot wins most
// levels against rivals at BotIntelligence 0; every win raises HighScoreLevel by one.
TEST_F(BotScenarioTest, TheSmartBotPlaysThreeLevelsAndWinsMostOfThem) {
    const ProcessResult r = Play("smart", 3, 1);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(r.out, ::testing::StartsWith("hexdrop: running headless: the game's rounds, the smart bot playing"));
    std::vector<std::string> lines;
    const std::vector<std::smatch> summaries = Summaries(r.out, lines);
    ASSERT_EQ(summaries.size(), 3u) << r.out;

    const std::vector<TracedLevel> levels = Levels(ReadTrace(trace));
    ASSERT_EQ(levels.size(), 3u);
    int wins = 0, expectedLevel = 1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        const TracedLevel& level = levels[i];
        const std::smatch& m = summaries[i];
        ASSERT_FALSE(level.summary.is_null());
        EXPECT_EQ(level.outcomeEvent, m[2] == "won" ? "OnLevelCompleted" : "OnLevelFailedNoContinue");
        EXPECT_EQ(level.summary["outcome"], m[2].str());
        EXPECT_EQ(std::stoi(m[1]), expectedLevel) << "the game's level number: a won level leads to the next";
        EXPECT_EQ(level.summary["level"], expectedLevel);
        EXPECT_EQ(std::stoul(m[3]), level.highlights.size());
        EXPECT_EQ(level.summary["rounds"], level.highlights.size());
        EXPECT_NEAR(std::stod(m[4]), level.summary["game_seconds"].get<double>(), 0.06);
        EXPECT_GE(level.highlights.size(), 1u);
        for (std::size_t h = 1; h < level.highlights.size(); ++h) {
            EXPECT_NEAR(level.highlights[h] - level.highlights[h - 1], 15.5, 1e-3);
        }
        if (m[2] == "won") {
            ++wins;
            ++expectedLevel;
        }
    }
    EXPECT_GE(wins, 2);

    // HighScoreLevel: set to the next level right after each win, and stored so.
    int high = 1;
    bool afterWin = false;
    for (const auto& line : ReadTrace(trace)) {
        if (line["event"] == "OnLevelCompleted") afterWin = true;
        if (line["event"] == "store.set" && line["key"] == "HighScoreLevel") {
            EXPECT_TRUE(afterWin) << "only a win raises it";
            EXPECT_EQ(line["value"], ++high);
            afterWin = false;
        }
    }
    EXPECT_EQ(high, 1 + wins);
    EXPECT_EQ(Sqlite(data / "prefs.sqlite3", "select value from prefs where key='HighScoreLevel'"),
              std::to_string(1 + wins) + "\n");
}

// Past the first level (which waits for the player's first line) an idle player's stickmen
// stand where they started, and the sinking board takes them within a few rounds. Its only
// presses are the taps that start each level and the one that restarts a lost level.
TEST_F(BotScenarioTest, TheIdleBotLosesLevelsAfterTheFirstWithinAFewRounds) {
    hex::KeyValueStore(data).SetInt("HighScoreLevel", 2);
    const ProcessResult r = Play("idle", 2, 1);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines;
    const std::vector<std::smatch> summaries = Summaries(r.out, lines);
    ASSERT_EQ(summaries.size(), 2u) << r.out;
    int lost = 0;
    // Each loss opens the fail screen, a level the rivals lose first the level-complete screen;
    // the reset after a loss shows the welcome screen without opening it anew.
    std::vector<std::string> expectedScreens{"Screen_Welcome", "Screen_Settings", "Screen_Welcome"};
    for (const std::smatch& m : summaries) {
        EXPECT_GE(std::stoi(m[1]), 2) << m[0];
        EXPECT_LE(std::stoi(m[3]), 3) << m[0];
        lost += m[2] == "lost" ? 1 : 0;
        expectedScreens.push_back(m[2] == "lost" ? "Screen_LevelFailed" : "Screen_LevelCompleted");
    }
    EXPECT_GE(lost, 1) << r.out;

    // Its only presses are taps on buttons: the gear, the settings' close and the start of
    // the first level, the restart on the fail screen, then the start of the second; every
    // level starts from the start tap.
    int started = 0;
    std::vector<std::pair<double, double>> taps;
    std::vector<std::string> screens;
    for (const auto& line : ReadTrace(trace)) {
        if (line["event"] == "OnLevelStarted") ++started;
        if (line["event"] == "screen.open") screens.push_back(line["name"]);
        if (line["event"] != "bot.press") continue;
        EXPECT_EQ(line["bot"], "idle");
        if (line["action"] == "down") {
            taps.emplace_back(line["x"], line["y"]);
        } else {
            ASSERT_FALSE(taps.empty());
            EXPECT_EQ(taps.back(), std::make_pair(line["x"].get<double>(), line["y"].get<double>())) << "a tap, never a line";
        }
    }
    EXPECT_EQ(started, 2);
    ASSERT_EQ(taps.size(), 5u);
    const auto apart = [](std::pair<double, double> a, std::pair<double, double> b) {
        return std::hypot(a.first - b.first, a.second - b.second);
    };
    EXPECT_LT(apart(taps[2], taps[4]), 20.0) << "both levels start from the same (gently pulsing) cue";
    EXPECT_GT(apart(taps[0], taps[2]), 100.0) << "the gear is elsewhere";
    EXPECT_EQ(screens, expectedScreens);
}

TEST_F(BotScenarioTest, ASeededRunGivesTheSameTraceTwice) {
    const auto run = [this] {
        std::filesystem::remove_all(data);
        const ProcessResult r = Play("random", 2, 11);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Wall-clock time goes to stdout only, so the trace itself repeats line for line.
        return ReadTrace(trace);
    };
    const std::vector<nlohmann::json> first = run();
    ASSERT_GT(first.size(), 50u);
    const auto presses = std::count_if(first.begin(), first.end(), [](const auto& l) { return l["event"] == "bot.press"; });
    EXPECT_GT(presses, 4) << "the random bot drew, not only tapped";
    const std::vector<nlohmann::json> second = run();
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_EQ(second[i], first[i]) << "line " << i;
}

class LevelRunsTest : public testing::RoundGameTest {};

// Rivals that always go for the target survive rounds, so the level shows its rhythm with
// the bot playing: 15.5 s of game time from one highlight to the next (three of them are
// enough; the level itself lasts a dozen rounds).
TEST_F(LevelRunsTest, AgainstRivalsThatGoForTheTargetRoundsFollowEachOtherEveryFifteenAndAHalfSeconds) {
    BotPlayer bot(runtime(), MakeBot("smart", 3));
    std::vector<double> highlights;
    const auto watch = RoundManager::OnHighlighted.AddScoped([&] { highlights.push_back(runtime().time().time); });
    GamePlay().BotIntelligence = 1;
    Load();
    while (highlights.size() < 3 && !Stickmen().empty() && runtime().time().time < 100) Frames(1);
    ASSERT_EQ(highlights.size(), 3u) << "the player's group lasted " << runtime().time().time << " s";
    for (std::size_t i = 1; i < highlights.size(); ++i) EXPECT_NEAR(highlights[i] - highlights[i - 1], 15.5, 1e-3);
}

// A level nobody starts is not waited for forever: the run ends with an "undecided" line
// and a failure.
TEST_F(LevelRunsTest, ALevelNotDecidedInTimeEndsTheRunAsAFailure) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    LevelRuns runs(runtime(), 3, out, 2.0);
    Load();
    Seconds(2.5);
    ASSERT_EQ(runs.Played().size(), 1u);
    EXPECT_EQ(runs.Played()[0].outcome, LevelRuns::Outcome::Undecided);
    EXPECT_EQ(runs.ExitCode(), 1);
    EXPECT_TRUE(hex::Application::isQuitRequested());
    std::rewind(out);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_EQ(std::string(line), "level 1: undecided, 0 rounds, 2.0 s game, 0 ms wall\n");
    std::fclose(out);
}

}  // namespace
}  // namespace hexdrop
