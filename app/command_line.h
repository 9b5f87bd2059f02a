#pragma once
// The hexdrop command line.

#include <cstdint>
#include <optional>
#include <string>

namespace hexdrop {

struct Options {
    bool headless = false;
    std::int64_t frames = -1;  // -1: until quit
    std::optional<std::uint64_t> seed;
    std::string dataDir;  // empty: the user's data folder
    std::string traceFile;
    bool maxSpeed = false;
    int windowWidth = 540;  // --window WxH, in screen coordinates
    int windowHeight = 960;
    std::string screenshotFile;  // --screenshot FILE: a PNG of the last frame
    int screenshotEvery = 0;     // --screenshot-every N DIR: a PNG every N frames (0: off)
    std::string screenshotDir;
    int msaa = 4;                // --msaa N: samples per pixel, 1 turns anti-aliasing off
    bool msaaChosen = false;     // --msaa given: keep it even when frames are slow
    bool demo = false;           // --demo: the demo scene instead of the game
    std::string bot;             // --bot NAME: a built-in player (idle, random, smart); empty: none
    int levels = 0;              // --levels N (with --bot): quit after N levels played to an outcome; 0: no limit
    std::string remoteConfigFile;  // --remote-config FILE: remote values served as a JSON object
    // The ad network stand-in: a settings file, then single settings over it.
    std::string adSettingsFile;                 // --ad-settings FILE
    std::optional<double> adFillRate;           // --ad-fill RATE
    std::optional<double> adLoadFailureRate;    // --ad-load-failures RATE
    std::optional<double> adDisplayFailureRate; // --ad-display-failures RATE
    std::optional<double> adLoadLatency;        // --ad-latency SECONDS
    std::optional<double> adInitDelay;          // --ad-init-delay SECONDS
    bool adSkipRewarded = false;                // --ad-skip-rewarded: viewers close rewarded ads before the reward

    bool wantsScreenshots() const { return !screenshotFile.empty() || screenshotEvery > 0; }
};

struct ParseResult {
    enum class Kind { Run, Exit } kind = Kind::Run;
    int exitCode = 0;
    std::string output;  // help or version text (stdout) or the one-line error (stderr)
    Options options;
};

// Parses argv. Help and version give Kind::Exit with code 0 and their text; a bad command
// line gives Kind::Exit with code 2 and one line "hexdrop: <reason>".
ParseResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace hexdrop
