#pragma once
// Engine log: one line per message on stderr, prefixed with the product name and level.
// The game may switch output off for the whole run (SetEnabled(false)); errors that must
// reach the user regardless (bad command line, broken assets) are printed by the program
// itself, not through this log.

#include <sstream>
#include <string>
#include <string_view>

namespace hex {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    template <class... Parts>
    static void Info(const Parts&... parts) { Write(LogLevel::Info, Concat(parts...)); }
    template <class... Parts>
    static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Concat(parts...)); }
    template <class... Parts>
    static void Error(const Parts&... parts) { Write(LogLevel::Error, Concat(parts...)); }

    static void Write(LogLevel level, std::string_view message);

    // Off switch for the running game; also mirrored into the trace when tracing is on.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Lowest level that is printed (default Info; tests raise it to keep output quiet).
    static void SetMinimumLevel(LogLevel level);

    template <class... Parts>
    static std::string Concat(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace hex
