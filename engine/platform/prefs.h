#pragma once
// Prefs: the running runtime's persisted key-value store (prefs.sqlite3 in the persistent
// data folder), reached through static calls the way game code expects. Every setter has
// committed its value when it returns (safe from a killed process); reads come from memory.
//
// Sync points make the values safe from a power cut too, off the main thread (see
// key_value_store.h). The service starts one by itself when the application pauses or loses
// focus, and one at quit, which it waits for; the game loop calls Sync(SyncPoint::LevelEnd)
// when a level is completed or finally failed.

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/platform/key_value_store.h"

namespace hex {

class Prefs final : public Service {
public:
    // Opens the store; hooks the Application's pause and quit when the runtime has one.
    explicit Prefs(const std::filesystem::path& directory);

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

    // Starts a sync point and returns at once.
    static void Sync(SyncPoint point) { Store().RequestSync(point); }

    // Writes committed together, all or none (see KeyValueStore::Batch):
    //   Prefs::Batch batch;
    //   batch.SetInt("a", 1).SetInt("b", 2);
    //   batch.Commit();
    class Batch : public KeyValueStore::Batch {
    public:
        Batch() : KeyValueStore::Batch(Store()) {}
    };

    static KeyValueStore& Store() { return Runtime::Current().GetService<Prefs>().m_store; }

private:
    KeyValueStore m_store;
    // After the store: unsubscribed before it closes.
    ScopedSubscription m_pause;
    ScopedSubscription m_quit;
};

}  // namespace hex
