// The hexdrop command: parsing, exit codes and a short headless run of the real binary.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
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
using testing::ReadTrace;
using testing::RunHexdrop;
using testing::Sqlite;

// Checks the command line at two levels. The first tests hand argument lists to Parse and compare
// the returned kind, options, exit code and text; the CommandRunTest cases start the binary
// through RunHexdrop and judge its exit code, its output streams, and the trace and saved data it
// leaves. Those cases work in a scratch folder that is emptied before each test, so two runs
// inside one test can build on the same data while separate tests start clean. A refused setting
// is expected to end in exit code 2 and a line that begins with "hexdrop: ".
TEST(CommandLineTest, ReadsEveryOption) {
    const ParseResult r = Parse({"--headless", "--frames", "120", "--seed", "42", "--data-dir", "D", "--trace",
                                 "t.jsonl", "--max-speed", "--bot", "random", "--levels", "4"});
    // The options mean something only for a command line that is to be run, so the test stops here
    // for any other kind.
    ASSERT_EQ(r.kind, ParseResult::Kind::Run);
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.dataDir, "D");
    EXPECT_EQ(r.options.traceFile, "t.jsonl");
    EXPECT_TRUE(r.options.maxSpeed);
    EXPECT_EQ(r.options.bot, "random");
    EXPECT_EQ(r.options.levels, 4);
    // The ad options parse without --headless. The two failure rates sit on the ends of the
    // allowed range, 0 and 1, so both ends must be accepted.
    const ParseResult ads = Parse({"--remote-config", "r.json", "--ad-settings", "a.json", "--ad-fill", "0.5",
                                   "--ad-load-failures", "0", "--ad-display-failures", "1", "--ad-latency", "2.5",
                                   "--ad-init-delay", "0", "--ad-skip-rewarded"});
    ASSERT_EQ(ads.kind, ParseResult::Kind::Run) << ads.output;
    EXPECT_EQ(ads.options.remoteConfigFile, "r.json");
    EXPECT_EQ(ads.options.adSettingsFile, "a.json");
    // 0.5, 0, 1 and 2.5 are exact in binary floating point, so plain equality is enough for these
    // rates and delays.
    EXPECT_EQ(ads.options.adFillRate, 0.5);
    EXPECT_EQ(ads.options.adLoadFailureRate, 0.0);
    EXPECT_EQ(ads.options.adDisplayFailureRate, 1.0);
    EXPECT_EQ(ads.options.adLoadLatency, 2.5);
    EXPECT_EQ(ads.options.adInitDelay, 0.0);
    EXPECT_TRUE(ads.options.adSkipRewarded);
    const ParseResult bare = Parse({});
    EXPECT_FALSE(bare.options.adFillRate) << "the stand-in's own settings hold";
    // Neither default can be typed: an empty --bot and a --levels of 0 are both refused as bad
    // values. So "" and 0 can only mean that the option was left out.
    EXPECT_EQ(bare.options.bot, "");
    EXPECT_EQ(bare.options.levels, 0) << "no level limit";
}

// Each row must be refused with its exact text. "12abc" shows that a number must use up its whole
// value rather than stop at the first letter, and the --seed limit in the messages is 2^64 - 1.
// Options that depend on each other are refused as a pair: --levels without --bot, --bot with
// --demo, --max-speed without --headless.
TEST(CommandLineTest, BadCommandLinesExitTwoWithOneLine) {
    struct Case {
        // Plain pointers are enough here because the rows hold only string literals, which outlive
        // the table.
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--frames", "x"}, "hexdrop: --frames: expected a whole number of 1 or more, got 'x'"},
        {{"--frames", "0"}, "hexdrop: --frames: expected a whole number of 1 or more, got '0'"},
        {{"--frames", "12abc"}, "hexdrop: --frames: expected a whole number of 1 or more, got '12abc'"},
        {{"--seed", "-1"}, "hexdrop: --seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--max-speed"}, "hexdrop: --max-speed: only with --headless (a window keeps real time)"},
        {{"--data-dir", ""}, "hexdrop: --data-dir: expected a folder, got ''"},
        // An empty value is a bad value, never an absent one.
        {{"--frames", ""}, "hexdrop: --frames: expected a whole number of 1 or more, got ''"},
        {{"--seed", ""}, "hexdrop: --seed: expected a whole number from 0 to 18446744073709551615, got ''"},
        {{"--window", ""}, "hexdrop: --window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got ''"},
        {{"--msaa", ""}, "hexdrop: --msaa: expected 1, 2, 4 or 8, got ''"},
        {{"--trace", ""}, "hexdrop: --trace: expected a file name, got ''"},
        {{"--screenshot", ""}, "hexdrop: --screenshot: expected a file name, got ''"},
        {{"--screenshot-every", "", "shots"}, "hexdrop: --screenshot-every: expected a whole number of 1 or more, got ''"},
        {{"--frames="}, "hexdrop: --frames: expected N after it (see --help)"},
        // Missing values, in the program's words rather than the parser library's.
        {{"--frames"}, "hexdrop: --frames: expected N after it (see --help)"},
        {{"--headless", "--seed"}, "hexdrop: --seed: expected S after it (see --help)"},
        {{"--screenshot-every"}, "hexdrop: --screenshot-every: expected N DIR after it (see --help)"},
        {{"--screenshot-every", "5"}, "hexdrop: --screenshot-every: expected a folder after N (--screenshot-every 5 DIR)"},
        {{"--screenshot-every", "5", "--demo"},
         "hexdrop: --screenshot-every: expected a folder after N (--screenshot-every 5 DIR)"},
        {{"--screenshot-every", "5", "a", "b"}, "hexdrop: --screenshot-every: expected N DIR, got more values (see --help)"},
        {{"--bot", "clever"}, "hexdrop: --bot: expected idle, random or smart, got 'clever'"},
        {{"--bot", "Smart"}, "hexdrop: --bot: expected idle, random or smart, got 'Smart'"},
        {{"--bot", ""}, "hexdrop: --bot: expected idle, random or smart, got ''"},
        {{"--bot"}, "hexdrop: --bot: expected NAME after it (see --help)"},
        {{"--bot", "smart", "--demo"}, "hexdrop: --bot: plays the game, not the demo scene (--demo)"},
        {{"--levels", "2"}, "hexdrop: --levels needs --bot"},
        {{"--bot", "idle", "--levels", "0"}, "hexdrop: --levels: expected a whole number of 1 or more, got '0'"},
        {{"--bot", "idle", "--levels", "-3"}, "hexdrop: --levels: expected a whole number of 1 or more, got '-3'"},
        {{"--levels", "two", "--bot", "idle"}, "hexdrop: --levels: expected a whole number of 1 or more, got 'two'"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        // The expected message is streamed to tell which row failed, since the kind and the exit
        // code look alike for all of them.
        EXPECT_EQ(r.kind, ParseResult::Kind::Exit) << c.message;
        EXPECT_EQ(r.exitCode, 2) << c.message;
        // Full equality also fixes that the parsed text carries no line end; on the binary's
        // stderr the same line is expected with one.
        EXPECT_EQ(r.output, c.message);
    }
    // The wording for an unknown option is left open. Only the prefix, the exit code and the
    // absence of a line break are fixed, so the message still fits on one line.
    const ParseResult unknown = Parse({"--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_THAT(unknown.output, ::testing::StartsWith("hexdrop: "));
    EXPECT_EQ(unknown.output.find('\n'), std::string::npos);
}

// Help and version are answers rather than errors, so they exit with 0 where a bad command line
// gives 2.
TEST(CommandLineTest, HelpAndVersionExitZero) {
    const ParseResult help = Parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.output, ::testing::HasSubstr("--trace FILE"));
    // The two values read as such, without the parser library's count ("N DIR x 2").
    EXPECT_THAT(help.output, ::testing::ContainsRegex("--screenshot-every N DIR +Write a PNG every N frames"));
    EXPECT_THAT(help.output, ::testing::Not(::testing::HasSubstr(" x 2")));
    const ParseResult version = Parse({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.output, ::testing::StartsWith("hexdrop "));
}

// Fixture for tests that start the real binary. All they write goes below one folder named after
// the test process, so test programs running side by side do not touch each other's files.
class CommandRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("hexdrop-run-" + std::to_string(::getpid()));
        // Tests run in the same process get the same folder name, and an interrupted run may have
        // left files under a reused process id. Clearing first covers both, and remove_all does
        // not mind a folder that is not there.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // GoogleTest calls this even when an ASSERT has cut the test body short, so a failed run
    // leaves no folder behind either.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

// Follows one short run from start to end: the trace must open with the start event, close with
// the quit event and agree with the command line on seed and frame count.
TEST_F(CommandRunTest, HeadlessRunWritesATraceAndTheStore) {
    const auto trace = dir / "t.jsonl";
    const auto data = dir / "D";
    const ProcessResult r = RunHexdrop({"--headless", "--max-speed", "--frames", "60", "--seed", "7", "--trace",
                                       trace.string(), "--data-dir", data.string()});
    // Without a clean exit the trace may be missing or cut short, so the test stops here and shows
    // what the binary wrote to stderr.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite3"));
    std::ifstream in(trace);
    std::vector<nlohmann::json> lines;
    // Every line has to be a complete JSON value by itself: parse throws on a blank or truncated
    // line, which fails the test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // Two lines are the least that can hold separate start and quit events, and front() and back()
    // need a list that is not empty.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()["event"], "app.start");
    EXPECT_EQ(lines.front()["seed"], 7);
    EXPECT_EQ(lines.back()["event"], "app.quit");
    // Two different fields: "frames" is part of the quit event, while "frame" is on each line of
    // the trace. With --frames 60 both must end at 60.
    EXPECT_EQ(lines.back()["frames"], 60);
    EXPECT_EQ(lines.back()["frame"], 60);
    for (const auto& l : lines) {
        EXPECT_TRUE(l.contains("t") && l.contains("frame") && l.contains("event")) << l.dump();
    }
}

// Reads the start-up order from the trace, then launches a second time on the same data folder to
// see that the launch count is kept between processes.
TEST_F(CommandRunTest, StartUpWakesManagersInOrderLoadsTheLevelOnceAndCountsLaunches) {
    const auto trace = dir / "t.jsonl";
    const auto data = dir / "D";
    // Both launches use these same arguments, so they share the data folder and name the same
    // trace file. That is why the trace is read before the second launch.
    const std::vector<std::string> args{"--headless", "--max-speed", "--frames", "120", "--trace", trace.string(),
                                        "--data-dir", data.string()};
    ASSERT_EQ(RunHexdrop(args).exitCode, 0);
    std::vector<std::string> woke;
    int levelLoaded = 0;
    // If no level is ever loaded, firstLoaded stays 0 and cannot be greater than lastWake, so the
    // order check below fails as it should.
    std::size_t lastWake = 0, firstLoaded = 0;
    const auto lines = ReadTrace(trace);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["event"] == "singleton.awake") {
            woke.push_back(lines[i]["type"]);
            lastWake = i;
        }
        // The counter rises on each load, but the index is kept only for the first: at 0 the
        // comparison holds and i is stored, from 1 on it does not.
        if (lines[i]["event"] == "OnLevelLoaded" && levelLoaded++ == 0) firstLoaded = i;
    }
    // ElementsAre fixes the names, their order and their number together. A manager that is added,
    // removed or woken at another moment fails here, so this list has to change along with the
    // start-up order.
    EXPECT_THAT(woke, ::testing::ElementsAre("StorageManager", "AnalyticsManager", "PoolManager", "AdsManager", "InputManager", "GameManager",
                                            "QuorvGamesSDKSlim::MenuManagerV1::MenuManagerBase", "SoundManager",
                                            "Managers", "RemoteSettingsManager",
                                            "QuorvGamesSDKSlim::Shop::ShopManager", "ThemeManager",
                                            "ShapeManager", "CellsManager", "StickmenGenerator", "AIManager",
                                            "RoundManager", "HatGenerator", "PlayerDrawingController", "CameraShaker",
                                            "RoundTextController", "LeaderboardManager", "HandTutorial", "HUDManager",
                                            "QuorvGamesSDKSlim::Collectable::CollectableManager",
                                            "QuorvGamesSDKSlim::Ads::BannerHelpManager", "CameraFollow",
                                            "CameraManager"));
    EXPECT_EQ(levelLoaded, 1);
    // The level may load only after the last manager has woken, wherever in the trace that
    // happens.
    EXPECT_GT(firstLoaded, lastWake);
    const auto db = data / "prefs.sqlite3";
    // The value is read from the database file after the process has ended, so it shows what was
    // really saved. The text ends with the line break of the query's output.
    EXPECT_EQ(Sqlite(db, "select value from prefs where key='GameLaunchCount'"), "1\n");
    ASSERT_EQ(RunHexdrop(args).exitCode, 0);
    EXPECT_EQ(Sqlite(db, "select value from prefs where key='GameLaunchCount'"), "2\n");
}

// A configuration value of the wrong type must be reported with its file, its path inside the file
// and the value found, here the string "long" where an integer belongs.
TEST_F(CommandRunTest, ABrokenConfigurationStopsWithOneLineAndExitTwo) {
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    // The unnamed stream is closed at the end of the statement, so the text is on disk before the
    // binary starts. The other files written this way rely on the same thing.
    std::ofstream(assets / "GameConfig.json") << R"({"GamePlay": {"RoundDuration": "long"}})";
    std::ofstream(assets / "GameSettings.json") << "{}";
    // The second argument is written as a shell prefix, a variable assignment before the command,
    // hence the quotes round the path and the space at the end.
    const ProcessResult r = RunHexdrop({"--headless", "--frames", "1", "--data-dir", (dir / "D").string()},
                                                "HEXDROP_ASSETS='" + assets.string() + "' ");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "hexdrop: GameConfig.json: GamePlay.RoundDuration: expected integer, got \"long\"\n");
}

// Every bad command line or setting the real binary can meet before it runs: exit code 2 and
// the program's one line on stderr, before any run (no window, no trace, nothing saved).
TEST_F(CommandRunTest, BadSettingsStopWithOneLineAndExitTwo) {
    const std::string data = (dir / "D").string();
    // One plain file serves several rows as a folder that is none: as the data folder itself, as
    // the parent of one, as the parent of a screenshot and as the folder for repeated screenshots.
    const auto file = dir / "file";
    std::ofstream(file) << "x";
    const auto folder = dir / "folder";
    std::filesystem::create_directories(folder);
    // A store that cannot be kept although its folder takes files: SQLite cannot make its log.
    const auto walBlocked = dir / "W";
    // Creating the nested path creates W as well, so the data folder exists and only the name of
    // the log is taken, by a folder.
    std::filesystem::create_directories(walBlocked / "prefs.sqlite3-wal");
    const auto assets = dir / "assets";
    std::filesystem::create_directories(assets);
    // 1e400 is valid JSON syntax but lies beyond the largest double, about 1.8e308, so it cannot
    // be read as a finite number.
    std::ofstream(assets / "GameConfig.json") << "{\"GamePlay\": {\"RoundDuration\": 1e400}}";
    std::ofstream(assets / "GameSettings.json") << "{}";
    // Puts a path in single quotes, which is both how the messages show it and how the shell
    // prefix needs it.
    const auto q = [](const std::filesystem::path& p) { return "'" + p.string() + "'"; };
    const auto remote = dir / "remote.json";
    // Used by two rows. As a remote configuration it fails because the counter is a string rather
    // than a number; as ad settings it fails because that field is unknown there.
    std::ofstream(remote) << "{\"IsBannerEnabled\": true, \"InterstitialLevelCompleteCounter\": \"2\"}";

    struct Case {
        // The constructor lets most rows give only arguments and message. The members are strings
        // that own their text, because many messages are put together at run time from scratch
        // paths.
        Case(std::vector<std::string> a, std::string m, bool first = false, std::string e = "")
            : args(std::move(a)), message(std::move(m)), othersSpeakFirst(first), env(std::move(e)) {}
        std::vector<std::string> args;
        std::string message;
        bool othersSpeakFirst;  // the store reports its own trouble before the program's line
        std::string env;
    };
    // Many rows name the same data folder D. They do not disturb each other as long as each stops
    // before the store is made, which is checked after the loop.
    const Case cases[] = {
        {{"--frames", "x"}, "hexdrop: --frames: expected a whole number of 1 or more, got 'x'"},
        {{"--headless", "--frames", ""}, "hexdrop: --frames: expected a whole number of 1 or more, got ''"},
        {{"--headless", "--seed", ""}, "hexdrop: --seed: expected a whole number from 0 to 18446744073709551615, got ''"},
        {{"--window", ""}, "hexdrop: --window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got ''"},
        {{"--msaa", ""}, "hexdrop: --msaa: expected 1, 2, 4 or 8, got ''"},
        {{"--headless", "--screenshot-every", "5"},
         "hexdrop: --screenshot-every: expected a folder after N (--screenshot-every 5 DIR)"},
        {{"--headless", "--frames", "1", "--data-dir", data, "--trace", (dir / "missing" / "t.jsonl").string()},
         "hexdrop: --trace: " + (dir / "missing" / "t.jsonl").string() + ": cannot open for writing: No such file or directory"},
        {{"--headless", "--frames", "1", "--data-dir", file.string()}, "hexdrop: --data-dir: " + q(file) + " is not a folder"},
        {{"--headless", "--frames", "1", "--data-dir", (file / "sub").string()},
         "hexdrop: --data-dir: cannot create folder " + q(file / "sub") + ": Not a directory"},
        {{"--headless", "--frames", "1", "--data-dir", walBlocked.string()},
         "hexdrop: --data-dir: cannot keep saved data in " + q(walBlocked / "prefs.sqlite3") + ": " +
             q(walBlocked / "prefs.sqlite3-wal") + " is a folder",
         true},
        {{"--headless", "--frames", "1", "--data-dir", data, "--screenshot", folder.string()},
         "hexdrop: --screenshot: " + q(folder) + " is a folder"},
        {{"--headless", "--frames", "1", "--data-dir", data, "--screenshot", (file / "a.png").string()},
         "hexdrop: --screenshot: " + q(file) + " is not a folder"},
        {{"--headless", "--frames", "1", "--data-dir", data, "--screenshot-every", "5", file.string()},
         "hexdrop: --screenshot-every: " + q(file) + " is not a folder"},
        {{"--headless", "--frames", "1", "--data-dir", (dir / "D2").string()},
         "hexdrop: GameConfig.json: GamePlay.RoundDuration: expected finite number, got 1e400", false,
         "HEXDROP_ASSETS=" + q(assets) + " "},
        {{"--headless", "--frames", "1", "--data-dir", data, "--remote-config", remote.string()},
         "hexdrop: --remote-config: " + remote.string() +
             ": key 'InterstitialLevelCompleteCounter': expected a whole number, got a string"},
        {{"--headless", "--frames", "1", "--data-dir", data, "--remote-config", (dir / "none.json").string()},
         "hexdrop: --remote-config: " + (dir / "none.json").string() + ": cannot read the file"},
        {{"--headless", "--frames", "1", "--data-dir", data, "--ad-settings", remote.string()},
         "hexdrop: --ad-settings: " + remote.string() + ": InterstitialLevelCompleteCounter: unknown field"},
        {{"--headless", "--ad-fill", "1.5"}, "hexdrop: --ad-fill: expected a number from 0 to 1, got '1.5'"},
        {{"--headless", "--ad-latency", "-1"}, "hexdrop: --ad-latency: expected seconds (0 or more), got '-1'"},
        {{"--headless", "--ad-load-failures", "x"}, "hexdrop: --ad-load-failures: expected a number from 0 to 1, got 'x'"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = RunHexdrop(c.args, c.env);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        if (c.othersSpeakFirst) {
            // The line break in front of the message demands that the program's line stands on a
            // line of its own, after at least one line from the store.
            EXPECT_THAT(r.err, ::testing::EndsWith("\n" + c.message + "\n"));
        } else {
            EXPECT_EQ(r.err, c.message + "\n");
        }
        // Nothing may reach stdout, so the line that announces a headless run must not be printed
        // before the settings have been accepted.
        EXPECT_EQ(r.out, "") << c.message;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "D" / "prefs.sqlite3")) << "a bad setting must stop before the store";
    // This folder was given as the --screenshot file, so the refusal must also leave nothing
    // inside it.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Places the system refuses (/sys takes no new files, even from root): its reason is given.
// Only the default data folder may fall back to memory.
TEST_F(CommandRunTest, UnwritablePlacesGiveTheSystemsReason) {
    const std::filesystem::path locked = "/sys/kernel";
    // An ordinary user who could write there, or a system without the folder, skips the test. For
    // root, access() may report success although the file system refuses new files, so root goes
    // on whenever the folder exists.
    if (!std::filesystem::is_directory(locked) || ::access(locked.c_str(), W_OK | X_OK) == 0) {
        if (::geteuid() != 0 || !std::filesystem::is_directory(locked)) GTEST_SKIP() << "no read-only /sys here";
    }
    const std::string data = (dir / "D").string();
    // The reason is taken from the C library instead of being spelled out, so the test follows its
    // wording. It is copied at once because strerror may reuse its buffer.
    const std::string denied = std::strerror(EACCES);
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the start of the line
    };
    // The row that creates a folder ends after the colon, leaving the reason open; the other three
    // expect the text for EACCES.
    const Case cases[] = {
        {{"--data-dir", locked.string()}, "hexdrop: --data-dir: cannot write in '/sys/kernel': " + denied},
        {{"--data-dir", "/sys/kernel/hexdrop-test"}, "hexdrop: --data-dir: cannot create folder '/sys/kernel/hexdrop-test': "},
        {{"--data-dir", data, "--screenshot", "/sys/kernel/a.png"},
         "hexdrop: --screenshot: cannot write in '/sys/kernel': " + denied},
        {{"--data-dir", data, "--screenshot-every", "2", "/sys/kernel"},
         "hexdrop: --screenshot-every: cannot write in '/sys/kernel': " + denied},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--max-speed", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = RunHexdrop(args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_THAT(r.err, ::testing::StartsWith(c.message));
        // The messages are compared only at their start, so counting line breaks is what shows
        // that a single line was written.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // No --data-dir is given here, so the default place below XDG_DATA_HOME is used. It cannot be
    // created, yet the run must finish with 0 and name the folder on stderr.
    const ProcessResult fallback =
        RunHexdrop({"--headless", "--max-speed", "--frames", "1"}, "XDG_DATA_HOME=/sys/kernel/hexdrop-test ");
    EXPECT_EQ(fallback.exitCode, 0) << fallback.err;
    EXPECT_THAT(fallback.err, ::testing::HasSubstr("/sys/kernel/hexdrop-test/hexdrop"));
}

// Without a display the binary is headless before it opens anything (no window, no audio
// device, no driver chatter) and says so in one line; a headless run tells on stdout what it
// does, how to stop it and where its trace goes.
TEST_F(CommandRunTest, WithoutADisplayTheRunIsHeadlessAndSaysWhatItDoes) {
    const auto trace = dir / "t.jsonl";
    const std::string data = (dir / "D").string();
    // Sets the variables to empty for the child process, so the result does not depend on whether
    // the tests themselves run on a desktop.
    const std::string noDisplay = "DISPLAY= WAYLAND_DISPLAY= SDL_VIDEODRIVER= ";
    // Without --max-speed the run keeps real time, so three frames at 60 per second take only
    // about a twentieth of a second.
    ProcessResult r = RunHexdrop({"--frames", "3", "--data-dir", data, "--trace", trace.string()}, noDisplay);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "hexdrop: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n");
    EXPECT_EQ(r.out, "hexdrop: running headless: the game's rounds, nobody playing (--bot NAME plays), 60 frames per "
                     "second, stopping after 3 frames or at Ctrl+C; trace in " + trace.string() + "\n");
    const auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["event"], "app.start");
    EXPECT_EQ(lines.front()["headless"], true);
    EXPECT_EQ(lines.front()["renderer"], "null");

    // A display that names no reachable server: SDL may not fall through to a hidden driver.
    // (A session bus address keeps libdbus from starting one through that display, which
    // leaks what it read and fails the sanitizer build.)
    r = RunHexdrop({"--frames", "3", "--data-dir", data},
                   "DISPLAY=:97 WAYLAND_DISPLAY= SDL_VIDEODRIVER= DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent ");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Only the two ends of the line are fixed, as the middle carries the reason for the failed
    // video start. The count below makes sure that it is still one line.
    EXPECT_THAT(r.err, ::testing::StartsWith("hexdrop: no display (cannot start video: x11"));
    EXPECT_THAT(r.err, ::testing::EndsWith("; running headless\n"));
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    struct Case {
        std::vector<std::string> args;
        // Holds variable assignments or a wrapper command. With timeout, SIGINT is sent after two
        // seconds and --preserve-status passes on the program's own exit code, so a 0 shows that
        // the interrupt was handled.
        std::string env;
        std::string out;
    };
    // Each row fixes other parts of the announcement: what runs, who plays, the pace, what ends
    // the run and where the trace goes. The summary per level is mentioned for the row with
    // --levels and not for the random bot without it.
    const Case cases[] = {
        {{"--headless", "--max-speed", "--demo", "--frames", "2"}, "",
         "hexdrop: running headless: the demo scene, frames back to back, stopping after 2 frames or at Ctrl+C; "
         "no trace (--trace FILE writes one)\n"},
        // As ./run starts it: no frame limit, so it plays until Ctrl+C, which ends it cleanly.
        {{"--headless"}, "timeout --preserve-status -s INT 2 ",
         "hexdrop: running headless: the game's rounds, nobody playing (--bot NAME plays), 60 frames per second, "
         "until Ctrl+C; no trace (--trace FILE writes one)\n"},
        // Stopped by the frames before any level ends: no summary line.
        {{"--headless", "--max-speed", "--bot", "idle", "--levels", "2", "--frames", "5"}, "",
         "hexdrop: running headless: the game's rounds, the idle bot playing (a summary line per level), frames back "
         "to back, stopping after 2 levels or 5 frames or at Ctrl+C; no trace (--trace FILE writes one)\n"},
        {{"--headless", "--max-speed", "--bot", "random", "--frames", "5"}, "",
         "hexdrop: running headless: the game's rounds, the random bot playing, frames back to back, stopping after "
         "5 frames or at Ctrl+C; no trace (--trace FILE writes one)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        // Keeps the saved data in the scratch folder rather than in the default one of whoever
        // runs the tests.
        args.insert(args.end(), {"--data-dir", data});
        r = RunHexdrop(args, c.env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Headless was asked for here, so no notice about a missing display may appear.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
}

}  // namespace
}  // namespace hexdrop
