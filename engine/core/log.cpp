#include "engine/core/log.h"

#include <atomic>
#include <cstdio>

#include "engine/core/static_state.h"
#include "engine/core/trace.h"

namespace hex {
namespace {
std::atomic<bool> g_enabled{true};

// The game switches output off for its run; the next runtime (a test, a restart) starts with
// it on again. The minimum level is the process's own setting (tests raise it) and stays.
const bool g_enabledResets = [] {
    RuntimeBoundary::OnReset([] { g_enabled.store(true, std::memory_order_relaxed); });
    return true;
}();
std::atomic<int> g_minimum{static_cast<int>(LogLevel::Info)};

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (Trace::IsOn()) {
        Trace::Line("log").Field("level", LevelName(level)).Field("message", message);
    }
    if (level == LogLevel::Info && !g_enabled.load(std::memory_order_relaxed)) return;
    if (static_cast<int>(level) < g_minimum.load(std::memory_order_relaxed)) return;
    std::fprintf(stderr, "hexdrop: %s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

void Log::SetEnabled(bool enabled) { g_enabled.store(enabled, std::memory_order_relaxed); }
bool Log::IsEnabled() { return g_enabled.load(std::memory_order_relaxed); }
void Log::SetMinimumLevel(LogLevel level) {
    g_minimum.store(static_cast<int>(level), std::memory_order_relaxed);
}

}  // namespace hex
