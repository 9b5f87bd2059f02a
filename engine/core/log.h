#pragma once
// Engine log: one line per message on stderr, prefixed with the product name and level.
// The game may switch informational output off for the whole run (SetEnabled(false)):
// warnings and errors (a failed save, a store moved aside, a value that did not read) still
// reach stderr, because they tell the player something was lost. Errors of the program's own
// (bad command line, broken assets) are printed by the program itself, not through this log.
// The trace, when on, keeps every line whatever the switch says.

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

    // Off switch for informational lines; warnings and errors are always printed.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    // Lowest level that is printed at all (default Info; tests raise it to keep expected
    // warnings off the console).
    static void SetMinimumLevel(LogLevel level);

    template <class... Parts>
    static std::string Concat(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace hex
