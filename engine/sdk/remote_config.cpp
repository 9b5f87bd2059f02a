/*
 * Serves configuration values from a source held by the current runtime. FromJson and LoadFile
 * turn JSON into typed values, Serve installs them, and Fetch hands them to a completion, either
 * within the call or later through the main thread dispatcher.
 */
#include "engine/sdk/remote_config.h"

#include <fstream>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/core/trace.h"
#include "engine/platform/asset_reader.h"
#include "engine/platform/dispatcher.h"

namespace hex {
namespace {

// Its presence on the runtime is what makes the service available, even when values is empty.
class RemoteConfigSource final : public Service {
public:
    RemoteValues values;
    double fetchDelaySeconds = 0;
};

RemoteConfigSource* Source() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->FindService<RemoteConfigSource>() : nullptr;
}

// Null, arrays and objects get wording with an article where it fits; other types use the
// library's own name, so a top-level true is reported as boolean.
const char* JsonTypeName(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return value.type_name();
    }
}

}  // namespace

// The cases follow the order of the alternatives in RemoteValue, so changing the variant means
// changing this switch.
const char* RemoteValueTypeName(const RemoteValue& value) {
    switch (value.index()) {
        case 0: return "a boolean";
        case 1: return "a whole number";
        case 2: return "a number";
        default: return "a string";
    }
}

// One bad key discards the whole result, so a caller gets all values or none. The JSON spelling
// picks the type: 3 is stored as std::int64_t, 3.0 as double.
std::optional<RemoteValues> RemoteConfig::FromJson(const nlohmann::json& json, const std::string& source,
                                                   std::string* error) {
    if (!json.is_object()) {
        *error = source + ": expected a JSON object of remote values, got " + JsonTypeName(json);
        return std::nullopt;
    }
    RemoteValues values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_boolean()) {
            values.emplace(key, value.get<bool>());
        } else if (value.is_number_integer()) {
            values.emplace(key, value.get<std::int64_t>());
        } else if (value.is_number_float()) {
            values.emplace(key, value.get<double>());
        } else if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else {
            *error = source + ": key '" + key + "': expected a boolean, a number or a string, got " + JsonTypeName(value);
            return std::nullopt;
        }
    }
    return values;
}

std::optional<RemoteValues> RemoteConfig::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return FromJson(ParseAsset(text.str(), path), path, error);
    } catch (const AssetError& e) {
        *error = e.what();
        return std::nullopt;
    }
}

void RemoteConfig::Serve(RemoteValues values, double fetchDelaySeconds) {
    Runtime& runtime = Runtime::Current();
    RemoteConfigSource* source = runtime.FindService<RemoteConfigSource>();
    if (!source) source = &runtime.AddService<RemoteConfigSource>();
    // A second Serve replaces the values in place; delayed fetches already queued keep the values
    // they copied.
    source->values = std::move(values);
    source->fetchDelaySeconds = fetchDelaySeconds;
}

bool RemoteConfig::IsAvailable() { return Source() != nullptr; }

void RemoteConfig::Fetch(std::function<void(bool, const RemoteValues&)> completion) {
    RemoteConfigSource* source = Source();
    // Traced before the source is checked, so a fetch with no source shows up with 0 keys.
    if (Trace::IsOn()) Trace::Line("remote.fetch").Field("keys", source ? source->values.size() : 0);
    if (!source) {
        completion(false, {});
        return;
    }
    // Here the completion gets a reference to the stored map, not a copy, so it must copy what it
    // wants to keep.
    if (source->fetchDelaySeconds <= 0) {
        completion(true, source->values);
        return;
    }
    // A copy: the answer is what the service held when it was asked.
    MainThreadDispatcher::Enqueue([completion = std::move(completion), values = source->values] { completion(true, values); },
                                  static_cast<float>(source->fetchDelaySeconds));
}

}  // namespace hex
