// The hexdrop command: parsing, exit codes and a short headless run of the real binary.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "support/command_support.h"

namespace hexdrop {
namespace {

using testing::Parse;
using testing::ProcessResult;
using testing::RunHexdrop;

TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult r = Parse({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "D", "--trace",
                                 "t.jsonl", "--max-speed"});
    ASSERT_EQ(r.kind, ParseResult::Kind::Run);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "D");
    EXPECT_EQ(r.options.traceFile, "t.jsonl");
    EXPECT_TRUE(r.options.maxSpeed);
}

TEST(CommandLineTest, BadCommandLinesExitTwoWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--frames", "x"}, "hexdrop: --frames: expected a whole number of 1 or more, got 'x'"},
        {{"--frames", "0"}, "hexdrop: --frames: expected a whole number of 1 or more, got '0'"},
        {{"--frames", "12abc"}, "hexdrop: --frames: expected a whole number of 1 or more, got '12abc'"},
        {{"--seed", "-1"}, "hexdrop: --seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--max-speed"}, "hexdrop: --max-speed: only with --headless (a window keeps real time)"},
        {{"--data-dir", ""}, "hexdrop: --data-dir: expected a folder, got ''"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_EQ(r.kind, ParseResult::Kind::Exit) << c.message;
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.output, c.message);
    }
    const ParseResult unknown = Parse({"--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_THAT(unknown.output, ::testing::StartsWith("hexdrop: "));
    EXPECT_EQ(unknown.output.find('\n'), std::string::npos);
    EXPECT_EQ(Parse({"--frames"}).exitCode, 2);
}

TEST(CommandLineTest, HelpAndVersionExitZero) {
    const ParseResult help = Parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, ::testing::HasSubstr("--trace FILE"));
    const ParseResult version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.output, ::testing::StartsWith("hexdrop "));
}

class CommandRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("hexdrop-run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(CommandRunTest, HeadlessRunWritesATraceAndTheStore) {
    const auto trace = dir / "t.jsonl";
    const auto data = dir / "D";
    const ProcessResult r = RunHexdrop({"--headless", "--max-speed", "--frames", "60", "--seed", "7", "--trace",
                                       trace.string(), "--data-dir", data.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["event"], "app.start");
    EXPECT_EQ(lines.front()["seed"], 7);
    EXPECT_EQ(lines.back()["event"], "app.quit");
    EXPECT_EQ(lines.back()["frames"], 60);
    EXPECT_EQ(lines.back()["frame"], 60);
    for (const auto& l : lines) {
        EXPECT_TRUE(l.contains("t") && l.contains("frame") && l.contains("event")) << l.dump();
    }
}

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::string Sqlite(const std::filesystem::path& db, const std::string& query) {
    const std::string command = "sqlite3 '" + db.string() + "' \"" + query + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buf[256];
    while (pipe && std::fgets(buf, sizeof buf, pipe.get())) out += buf;
    return out;
}

TEST_F(CommandRunTest, StartUpWakesManagersInOrderLoadsTheLevelOnceAndCountsLaunches) {
    const auto trace = dir / "t.jsonl";
    const auto data = dir / "D";
    const std::vector<std::string> args{"--headless", "--max-speed", "--frames", "120", "--trace", trace.string(),
                                        "--data-dir", data.string()};
    ASSERT_EQ(RunHexdrop(args).exitCode, 0);
    std::vector<std::string> woke;
    int levelLoaded = 0;
    std::size_t lastWake = 0, firstLoaded = 0;
    const auto lines = ReadTrace(trace);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["event"] == "singleton.awake") {
            woke.push_back(lines[i]["type"]);
            lastWake = i;
        }
        if (lines[i]["event"] == "OnLevelLoaded" && levelLoaded++ == 0) firstLoaded = i;
    }
    // The framework's managers by their priorities (the round game's, at 0, come later).
    std::vector<std::string> framework;
    for (const std::string& type : woke) {
        if (type == "StorageManager" || type == "PoolManager" || type == "GameManager" || type == "Managers") {
            framework.push_back(type);
        }
    }
    EXPECT_THAT(framework, ::testing::ElementsAre("StorageManager", "PoolManager", "GameManager", "Managers"));
    EXPECT_EQ(levelLoaded, 1);
    EXPECT_GT(firstLoaded, lastWake);
    const auto db = data / "prefs.sqlite3";
    EXPECT_EQ(Sqlite(db, "select value from prefs where key='GameLaunchCount'"), "1\n");
    ASSERT_EQ(RunHexdrop(args).exitCode, 0);
    EXPECT_EQ(Sqlite(db, "select value from prefs where key='GameLaunchCount'"), "2\n");
}

TEST_F(CommandRunTest, ABrokenConfigurationStopsWithOneLineAndExitTwo) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    std::ofstream(assets / "GameConfig.json") << R"({"GamePlay": {"RoundDuration": "long"}})";
    std::ofstream(assets / "GameSettings.json") << "{}";
    const ProcessResult r = RunHexdrop({"--headless", "--frames", "1", "--data-dir", (dir / "D").string()},
                                                "HEXDROP_ASSETS='" + assets.string() + "' ");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "hexdrop: GameConfig.json: GamePlay.RoundDuration: expected integer, got \"long\"\n");
}

TEST_F(CommandRunTest, BadOptionsAndUnwritableTraceExitTwo) {
    ProcessResult r = RunHexdrop({"--frames", "x"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "hexdrop: --frames: expected a whole number of 1 or more, got 'x'\n");
    r = RunHexdrop({"--headless", "--frames", "1", "--trace", (dir / "missing" / "t.jsonl").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, ::testing::StartsWith("hexdrop: --trace: "));
}

}  // namespace
}  // namespace hexdrop
