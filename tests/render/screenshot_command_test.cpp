// The drawing flags of the hexdrop command: parsing, and real runs of the binary that write
// PNGs offscreen (no display needed) or stay on the null renderer.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "support/command_support.h"

namespace hexdrop {
namespace {

using testing::Parse;
using testing::RunHexdrop;

// One command line carries several drawing flags at once, to show that none swallows another's
// value. --screenshot-every takes two values, the number and then the folder, so "shots" belongs
// to it and "--demo" after it is read as a flag again.
TEST(DrawingFlagsTest, ReadsWindowScreenshotAndDemoFlags) {
    const ParseResult r = Parse({"--window", "800x600", "--screenshot", "a.png", "--screenshot-every", "30", "shots",
                                 "--demo", "--msaa", "1"});
    ASSERT_EQ(r.kind, ParseResult::Kind::Run) << r.output;
    EXPECT_EQ(r.options.msaa, 1);
    EXPECT_EQ(r.options.windowWidth, 800);
    EXPECT_EQ(r.options.windowHeight, 600);
    EXPECT_EQ(r.options.screenshotFile, "a.png");
    EXPECT_EQ(r.options.screenshotEvery, 30);
    EXPECT_EQ(r.options.screenshotDir, "shots");
    EXPECT_TRUE(r.options.demo);
    EXPECT_TRUE(r.options.wantsScreenshots());

    // The defaults matter to the runs below too: the first headless screenshot passes no --window
    // and expects a picture of 540x960.
    const ParseResult plain = Parse({});
    EXPECT_EQ(plain.options.windowWidth, 540);
    EXPECT_EQ(plain.options.windowHeight, 960);
    EXPECT_FALSE(plain.options.wantsScreenshots());
    EXPECT_FALSE(plain.options.demo);
    EXPECT_EQ(plain.options.msaa, 4);
}

// Each row pairs a command line with the complete text the parser must return. The comparison is
// exact, so a changed wording, an added line or a trailing newline fails the row.
TEST(DrawingFlagsTest, BadDrawingFlagsExitTwoWithOneLine) {
    struct Case {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{"--window", "800"}, "hexdrop: --window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got '800'"},
        {{"--window", "0x600"}, "hexdrop: --window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got '0x600'"},
        {{"--window", "80x60x2"}, "hexdrop: --window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got '80x60x2'"},
        {{"--screenshot", ""}, "hexdrop: --screenshot: expected a file name, got ''"},
        {{"--msaa", "3"}, "hexdrop: --msaa: expected 1, 2, 4 or 8, got '3'"},
        {{"--screenshot-every", "0", "d"}, "hexdrop: --screenshot-every: expected a whole number of 1 or more, got '0'"},
        {{"--screenshot-every", "5", ""}, "hexdrop: --screenshot-every: expected a folder after N (--screenshot-every 5 DIR)"},
    };
    for (const Case& c : cases) {
        const ParseResult r = Parse(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_EQ(r.output, c.message);
    }
    // Here N is valid but nothing follows it. Only the exit code and the single line are checked,
    // which leaves the wording of this message free.
    const ParseResult missing = Parse({"--screenshot-every", "5"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.output.find('\n'), std::string::npos);
}

// Gives each test an empty scratch folder for the data folder, pictures and traces, and helpers
// that run the real binary and read back what it wrote. The process id in the folder's name keeps
// test processes running at the same time out of each other's files.
class DrawingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("hexdrop-draw-" + std::to_string(::getpid()));
        // Tests in one process share the same path, and a run that was killed never reached
        // TearDown, so leftovers go first. An old picture could otherwise pass for a new one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the binary with the data folder in the test's folder; returns the exit code.
    int Run(std::vector<std::string> args, std::string* err = nullptr) {
        // Appended after the test's own arguments, so a caller must not end its list with a flag
        // that still waits for a value.
        args.insert(args.end(), {"--data-dir", (dir / "D").string()});
        const testing::ProcessResult r = RunHexdrop(args);
        if (err) *err = r.err;
        return r.exitCode;
    }

    // Reads just the image's header, without decoding the pixels. A missing or unreadable file
    // gives 0x0, so the caller's size comparison fails with both sizes printed.
    static std::pair<int, int> PngSize(const std::filesystem::path& path) {
        int w = 0, h = 0, channels = 0;
        if (!stbi_info(path.c_str(), &w, &h, &channels)) return {0, 0};
        return {w, h};
    }

    // The trace holds one JSON object per line, each with an "event" key. The first app.start
    // decides the answer; with no such event, or no renderer in it, the result is empty and
    // matches neither "gl" nor "null".
    std::string RendererInTrace(const std::filesystem::path& trace) {
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) {
            const auto j = nlohmann::json::parse(line);
            if (j["event"] == "app.start") return j.value("renderer", "");
        }
        return "";
    }

    std::filesystem::path dir;
};

TEST_F(DrawingRunTest, HeadlessScreenshotIsDrawnOffscreenAtTheWindowSize) {
    // SetUp makes only the scratch folder itself, so "out" does not exist yet and the command has
    // to create it to write the picture.
    const auto shot = dir / "out" / "demo.png";
    const auto trace = dir / "t.jsonl";
    std::string err;
    const int code = Run({"--headless", "--max-speed", "--demo", "--frames", "30", "--screenshot", shot.string(),
                          "--trace", trace.string()},
                         &err);
    // A machine that cannot draw offscreen skips the test. Both the exit code and the message must
    // match, so any other failure still stops at the assertion below.
    if (code == 1 && err.find("cannot draw offscreen") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(code, 0) << err;
    EXPECT_EQ(PngSize(shot), std::make_pair(540, 960));
    EXPECT_EQ(RendererInTrace(trace), "gl");

    // Needs no skip check of its own: this point is reached only after the first run has drawn
    // offscreen.
    const auto small = dir / "small.png";
    ASSERT_EQ(Run({"--headless", "--max-speed", "--frames", "2", "--window", "90x160", "--screenshot", small.string()}), 0);
    EXPECT_EQ(PngSize(small), std::make_pair(90, 160));
}

TEST_F(DrawingRunTest, ScreenshotEveryNFramesNamesFilesByFrame) {
    const auto shots = dir / "shots";
    std::string err;
    // With 25 frames and a picture every 10, files are due at frames 10 and 20; the next would be
    // frame 30, which is never reached.
    const int code = Run({"--headless", "--max-speed", "--demo", "--frames", "25", "--window", "54x96",
                          "--screenshot-every", "10", shots.string()},
                         &err);
    if (code == 1 && err.find("cannot draw offscreen") != std::string::npos) GTEST_SKIP() << err;
    ASSERT_EQ(code, 0) << err;
    std::vector<std::string> names;
    // Directory iteration has no defined order, hence the unordered match below. It also fails on
    // an extra file, such as one for frame 0 or 25.
    for (const auto& entry : std::filesystem::directory_iterator(shots)) names.push_back(entry.path().filename());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("frame_000010.png", "frame_000020.png"));
    EXPECT_EQ(PngSize(shots / "frame_000020.png"), std::make_pair(54, 96));
}

TEST_F(DrawingRunTest, HeadlessWithoutScreenshotsStaysOnTheNullRenderer) {
    const auto trace = dir / "t.jsonl";
    // No display either way: an offscreen driver must not be started for a plain headless run.
    ASSERT_EQ(Run({"--headless", "--max-speed", "--demo", "--frames", "5", "--trace", trace.string()}), 0);
    EXPECT_EQ(RendererInTrace(trace), "null");
}

// Calls RunHexdrop directly because Run has no way to pass the environment settings, so it adds
// the data folder by hand.
TEST_F(DrawingRunTest, WithoutADisplayAWindowedRunFallsBackToHeadless) {
    // SDL's dummy driver has no windows to offer: the program must carry on without one.
    const testing::ProcessResult r = RunHexdrop({"--frames", "3", "--demo", "--data-dir", (dir / "D").string()},
                                                "SDL_VIDEODRIVER=dummy DISPLAY= WAYLAND_DISPLAY= ");
    EXPECT_EQ(r.exitCode, 0);
    const std::string& err = r.err;
    // The reason inside the brackets depends on the system and is left open. The start, the end
    // and the single newline together pin the error output to exactly one line.
    EXPECT_THAT(err, ::testing::StartsWith("hexdrop: no display ("));
    EXPECT_THAT(err, ::testing::EndsWith("; running headless\n"));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

}  // namespace
}  // namespace hexdrop
