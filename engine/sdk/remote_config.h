#pragma once
// RemoteConfig: a stand-in for a remote configuration service. It serves the values of one
// JSON object (a file given to the program) as a fetch answer: each key with a boolean, a
// whole number, a number or a string. Which keys a game knows and what type each has is the
// game's business; the stand-in only serves what it was given.
//
// Without a source the service is unavailable and a fetch answers nothing (not updated), as
// a device without network would. State belongs to the running runtime (Serve installs it).
// Main thread only; the fetch's completion runs on the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace hex {

using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;
using RemoteValues = std::map<std::string, RemoteValue>;

// "a boolean", "a whole number", "a number", "a string".
const char* RemoteValueTypeName(const RemoteValue& value);

class RemoteConfig {
public:
    // The values of a JSON object of scalars (null, arrays and objects are refused). On a
    // problem: nothing, and `*error` = one line naming `source`, the key and what was expected.
    static std::optional<RemoteValues> FromJson(const nlohmann::json& json, const std::string& source,
                                                std::string* error);
    // The same from a file; a missing or unreadable file or bad JSON is an error too.
    static std::optional<RemoteValues> LoadFile(const std::string& path, std::string* error);

    // Installs the service for the running runtime with these values. A fetch answers after
    // `fetchDelaySeconds` of unscaled time (0: within the Fetch call itself).
    static void Serve(RemoteValues values, double fetchDelaySeconds = 0);
    static bool IsAvailable();

    // Answers `completion(true, values)` when available (at once or after the delay), and
    // `completion(false, {})` at once otherwise. Traced `remote.fetch {keys}`.
    static void Fetch(std::function<void(bool updated, const RemoteValues& values)> completion);
};

}  // namespace hex
