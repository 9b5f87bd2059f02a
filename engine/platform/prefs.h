#pragma once
// Prefs: the running runtime's persisted key-value store (prefs.sqlite3 in the persistent
// data folder), reached through static calls the way game code expects. Every setter has
// committed its value when it returns.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/runtime.h"
#include "engine/platform/key_value_store.h"

namespace hex {

class Prefs final : public Service {
public:
    explicit Prefs(const std::filesystem::path& directory) : m_store(directory) {}

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static bool SetInt(std::string_view key, int value) { return Store().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) { return Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    // A WAL checkpoint; the game asks for one at level loads, never during a round.
    static bool Checkpoint() { return Store().Checkpoint(); }

    static KeyValueStore& Store() { return Runtime::Current().GetService<Prefs>().m_store; }

private:
    KeyValueStore m_store;
};

}  // namespace hex
