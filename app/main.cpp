#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/command_line.h"
#include "app/game_app.h"

namespace {
std::atomic<bool> g_stop{false};
void OnSignal(int) { g_stop.store(true); }
}  // namespace

int main(int argc, char** argv) {
    const hexdrop::ParseResult parsed = hexdrop::ParseCommandLine(argc, argv);
    if (parsed.kind == hexdrop::ParseResult::Kind::Exit) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        if (parsed.exitCode != 0) std::fputc('\n', stderr);
        return parsed.exitCode;
    }
    // Ctrl+C and a polite kill end the run cleanly: behaviours hear about the quit and the
    // trace is complete.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return hexdrop::RunGame(parsed.options, &g_stop);
}
