#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>

namespace hexdrop {
namespace {

template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    std::string frames, seed;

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
        std::string message = e.what();
        if (const auto nl = message.find('\n'); nl != std::string::npos) message.resize(nl);
        result.output = "hexdrop: " + message + " (see --help)";
        return result;
    }

    auto fail = [&](std::string message) {
        result.kind = ParseResult::Kind::Exit;
        result.exitCode = 2;
        result.output = "hexdrop: " + std::move(message);
        return result;
    };
    if (!frames.empty()) {
        auto n = ParseWhole<std::int64_t>(frames);
        if (!n || *n < 1) return fail("--frames: expected a whole number of 1 or more, got '" + frames + "'");
        o.frames = *n;
    }
    if (!seed.empty()) {
        auto s = ParseWhole<std::uint64_t>(seed);
        if (!s) return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seed + "'");
        o.seed = *s;
    }
    if (app.count("--data-dir") && o.dataDir.empty()) return fail("--data-dir: expected a folder, got ''");
    if (app.count("--trace") && o.traceFile.empty()) return fail("--trace: expected a file name, got ''");
    if (o.maxSpeed && !o.headless) return fail("--max-speed: only with --headless (a window keeps real time)");
    return result;
}

}  // namespace hexdrop
