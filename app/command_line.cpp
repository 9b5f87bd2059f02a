/*
 * Turns argv into a ParseResult in stages. CLI11 first splits the arguments, writing flags, file
 * names and the bot name straight into the options, and numbers into local strings. Those strings
 * are then parsed and range-checked here one option after another, and the first bad one ends the
 * work with exit code 2. Rules between options follow the checks of the values they rely on.
 * Callers must look at the kind before using the options, which may be half filled after an error.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "app/bots.h"

namespace hexdrop {
namespace {

// from_chars takes no leading space or plus sign and reports overflow and empty text as errors. A
// minus sign is accepted for signed types but refused for unsigned ones, so "-1" is a value for
// int and none for std::uint64_t.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops quietly at the first character it can't use: "12x" gives 12 with ptr on the
    // x. The comparison with end is what refuses it.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A number written in full ("0.5", "1", "2e-1"); nothing else, nothing after it.
std::optional<double> ParseNumber(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan". NaN has to stop here, because it compares false with
    // every number and would pass the callers' tests for too small or too large.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// CLI11's words for a wrong number of values ("1 required N missing", "At least 2 required but
// received 1") put in ours; other parse errors keep CLI11's first line.
std::string Reason(const CLI::App& app, const CLI::ParseError& error) {
    std::string message = error.what();
    if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) == nullptr) return message;
    // The message starts with the option's name and a colon, so "--frames: 1 required N missing"
    // yields "--frames". If no option is found under the name, the text goes out unchanged.
    const std::string name = message.substr(0, message.find(':'));
    const CLI::Option* option = app.get_option_no_throw(name);
    // The type name given at registration doubles as the description of the expected values; an
    // option without one keeps CLI11's text.
    if (option == nullptr || option->get_type_name().empty()) return message;
    const std::string values = option->get_type_name();
    // Depends on CLI11's exact wording. With the type name "N DIR" the result reads
    // "--screenshot-every: expected N DIR, got more values"; other mismatches fall through to the
    // last return.
    if (message.find("At Most") != std::string::npos) {
        return name + ": expected " + values + ", got more values";
    }
    return name + ": expected " + values + " after it";
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    // A reference into result, so whatever CLI11 or the checks below write to o is already in the
    // value returned.
    Options& o = result.options;
    // Numbers arrive as text, so that the checks below decide what is valid and word the error.
    // CLI11 keeps references to these strings, which must therefore live until app.parse has run.
    std::string frames, seed, window, msaa, levels;
    std::string adFill, adLoadFailures, adDisplayFailures, adLatency, adInitDelay;
    std::vector<std::string> every;

    CLI::App app{"hexdrop: draw a line, lead your stickmen onto the shape, and stay dry.", "hexdrop"};
    app.set_version_flag("--version", std::string("hexdrop ") + HEXDROP_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window (bots, tests, benchmarks)");
    app.add_option("--frames", frames, "Stop after N frames")->type_name("N");
    app.add_option("--seed", seed, "Seed the random numbers, for a reproducible run")->type_name("S");
    app.add_option("--data-dir", o.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/hexdrop)")
        ->type_name("DIR");
    app.add_option("--trace", o.traceFile, "Write a JSON-lines trace of notable happenings to FILE")
        ->type_name("FILE");
    app.add_flag("--max-speed", o.maxSpeed, "With --headless: run frames back to back, without sleeping");
    app.add_option("--window", window, "Window size in screen pixels (default 540x960)")->type_name("WxH");
    app.add_option("--screenshot", o.screenshotFile,
                   "Write a PNG of the last frame to FILE (with --headless: drawn offscreen, no display needed)")
        ->type_name("FILE");
    // One or two values, so a missing folder is ours to report (CLI11 would say "At least 2
    // required") and the help line reads "N DIR" without CLI11's count.
    app.add_option("--screenshot-every", every, "Write a PNG every N frames to DIR/frame_000120.png ...")
        ->type_name("N DIR")
        ->expected(1, 2);
    app.add_option("--msaa", msaa, "Anti-aliasing samples per pixel: 1 (off), 2, 4 or 8 (default 4, turned off by itself in a window that runs too slowly)")->type_name("N");
    app.add_flag("--demo", o.demo, "Show the demo scene instead of the game");
    app.add_option("--bot", o.bot, "Let a built-in player press the screen: " + BotNameList())->type_name("NAME");
    app.add_option("--levels", levels, "With --bot: play N levels, print one summary line each, then quit")
        ->type_name("N");

    app.add_option("--remote-config", o.remoteConfigFile,
                   "Serve remote settings from FILE, a JSON object such as {\"IsBannerEnabled\": true}")
        ->type_name("FILE");
    app.add_option("--ad-settings", o.adSettingsFile, "Settings of the stand-in ad network from FILE (a JSON object)")
        ->type_name("FILE");
    app.add_option("--ad-fill", adFill, "Chance that an ad load finds an ad (default 1)")->type_name("RATE");
    app.add_option("--ad-load-failures", adLoadFailures, "Chance that an ad load fails (default 0)")->type_name("RATE");
    app.add_option("--ad-display-failures", adDisplayFailures, "Chance that a loaded ad fails to show (default 0)")
        ->type_name("RATE");
    app.add_option("--ad-latency", adLatency, "Seconds an ad load takes (default 1)")->type_name("SECONDS");
    app.add_option("--ad-init-delay", adInitDelay, "Seconds the ad network takes to start (default 0.5)")
        ->type_name("SECONDS");
    app.add_flag("--ad-skip-rewarded", o.adSkipRewarded, "Viewers close every rewarded ad halfway, without the reward");

    // CLI11 reports help and version by throwing too. CallForVersion derives from Success, and
    // Success from ParseError, so the handlers must go from the most derived to the base: with
    // Success first, --version would print the help text, and with ParseError first both would
    // exit with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& v) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 0;
        result.output = std::string(v.what()) + "\n";
        return result;
    } catch (const CLI::Success&) {  // --help
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 0;
        result.output = app.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 2;
        result.output = "hexdrop: " + Reason(app, e) + " (see --help)";
        return result;
    }

    // Fills in result and returns a copy of it, so a check can end the parse with a single return.
    // Options stored before the failure stay in the copy.
    auto fail = [&](std::string message) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 2;
        result.output = "hexdrop: " + std::move(message);
        return result;
    };
    // An option given with an empty value ("--frames ''") is a bad value, never an absent one.
    if (app.count("--frames")) {
        auto n = ParseWhole<std::int64_t>(frames);
        // The default of -1 for no limit can't be typed: anything below 1 is refused, so an
        // unlimited run means leaving the option out.
        if (!n || *n < 1) return fail("--frames: expected a whole number of 1 or more, got '" + frames + "'");
        o.frames = *n;
    }
    if (app.count("--seed")) {
        auto s = ParseWhole<std::uint64_t>(seed);
        if (!s) return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
        // The optional keeps a typed seed of 0 apart from no seed at all.
        o.seed = *s;
    }
    if (app.count("--data-dir") && o.dataDir.empty()) return fail("--data-dir: expected a folder, got ''");
    if (app.count("--trace") && o.traceFile.empty()) return fail("--trace: expected a file name, got ''");
    if (app.count("--window")) {
        // Splits at the first x: "540x960" gives 540 and 960. With "1x2x3" the second half is
        // "2x3", which ParseWhole refuses, and without an x both sizes stay unset.
        const auto x = window.find('x');
        const auto w = x == std::string::npos ? std::nullopt : ParseWhole<int>(window.substr(0, x));
        const auto h = x == std::string::npos ? std::nullopt : ParseWhole<int>(window.substr(x + 1));
        if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
            return fail("--window: expected WIDTHxHEIGHT from 1x1 to 16384x16384, got '" + window + "'");
        }
        o.windowWidth = *w;
        o.windowHeight = *h;
    }
    if (app.count("--msaa")) {
        const auto n = ParseWhole<int>(msaa);
        if (!n || (*n != 1 && *n != 2 && *n != 4 && *n != 8)) return fail("--msaa: expected 1, 2, 4 or 8, got '" + msaa + "'");
        o.msaa = *n;
        // Set even when the value equals the default of 4, since a typed 4 and an untouched 4 mean
        // different things.
        o.msaaChosen = true;
    }
    if (app.count("--screenshot") && o.screenshotFile.empty()) return fail("--screenshot: expected a file name, got ''");
    if (app.count("--screenshot-every")) {
        // The number is checked before the folder, so "--screenshot-every shots" complains about
        // 'shots' as a number, while "--screenshot-every 120" asks for the folder after it. Both
        // fields are stored together, so an interval above 0 comes with a folder name.
        const std::string count = every.empty() ? std::string() : every[0];
        const auto n = ParseWhole<int>(count);
        if (!n || *n < 1) return fail("--screenshot-every: expected a whole number of 1 or more, got '" + count + "'");
        if (every.size() < 2 || every[1].empty()) {
            return fail("--screenshot-every: expected a folder after N (--screenshot-every " + count + " DIR)");
        }
        o.screenshotEvery = *n;
        o.screenshotDir = every[1];
    }
    if (app.count("--bot") && !IsBotName(o.bot)) {
        return fail("--bot: expected " + BotNameList() + ", got '" + o.bot + "'");
    }
    if (app.count("--levels")) {
        const auto n = ParseWhole<int>(levels);
        if (!n || *n < 1) return fail("--levels: expected a whole number of 1 or more, got '" + levels + "'");
        // The name has passed its check above, so a non-empty one here is a known bot.
        if (o.bot.empty()) return fail("--levels needs --bot");
        o.levels = *n;
    }
    if (app.count("--remote-config") && o.remoteConfigFile.empty()) return fail("--remote-config: expected a file name, got ''");
    if (app.count("--ad-settings") && o.adSettingsFile.empty()) return fail("--ad-settings: expected a file name, got ''");
    // Each row ties an option to its text and its target, so the three rates share one check. A
    // target whose option is absent keeps no value, which lets a reader tell a missing setting
    // from a typed 0 or 1.
    const std::pair<const char*, std::pair<std::string*, std::optional<double>*>> rates[] = {
        {"--ad-fill", {&adFill, &o.adFillRate}},
        {"--ad-load-failures", {&adLoadFailures, &o.adLoadFailureRate}},
        {"--ad-display-failures", {&adDisplayFailures, &o.adDisplayFailureRate}},
    };
    for (const auto& [name, slot] : rates) {
        if (!app.count(name)) continue;
        const auto n = ParseNumber(*slot.first);
        if (!n || *n < 0 || *n > 1) return fail(std::string(name) + ": expected a number from 0 to 1, got '" + *slot.first + "'");
        *slot.second = *n;
    }
    const std::pair<const char*, std::pair<std::string*, std::optional<double>*>> times[] = {
        {"--ad-latency", {&adLatency, &o.adLoadLatency}},
        {"--ad-init-delay", {&adInitDelay, &o.adInitDelay}},
    };
    for (const auto& [name, slot] : times) {
        if (!app.count(name)) continue;
        const auto n = ParseNumber(*slot.first);
        // There is no upper limit: "1e3" is taken as 1000 seconds.
        if (!n || *n < 0) return fail(std::string(name) + ": expected seconds (0 or more), got '" + *slot.first + "'");
        *slot.second = *n;
    }
    // These rules compare finished values, so the order of the options on the command line makes
    // no difference.
    if (!o.bot.empty() && o.demo) return fail("--bot: plays the game, not the demo scene (--demo)");
    if (o.maxSpeed && !o.headless) return fail("--max-speed: only with --headless (a window keeps real time)");
    return result;
}

}  // namespace hexdrop
