#pragma once
// The persisted key-value store ("player prefs"): integers, floats and strings under string keys,
// kept in one SQLite file, `prefs.sqlite3`, in the folder given to the constructor:
//
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)    -- kind is 'int', 'float' or 'string'
//
// Durability: the file runs in WAL mode with synchronous=FULL and every setter is its own
// committed transaction, so once a setter has returned true the value survives a killed process
// and a power cut. The price is one fsync per setter, ~150 us on a local disk; reads come from
// SQLite's cache in a few microseconds. Automatic checkpoints are off: the write-ahead log only
// grows until the game calls Checkpoint() (at a level load), because a checkpoint can stall for
// milliseconds.
//
// Failure is never fatal and never silent:
// - A file that cannot be used (not a database, fails `PRAGMA quick_check`, a prefs table with
//   other columns, unreadable) is reported in one error line, renamed aside as
//   `prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS` (with its -wal and -shm files) and a fresh store is
//   created in its place. The old bytes are kept for inspection; they are never overwritten.
// - If no file can be used at all (folder cannot be created or written, the bad file cannot be
//   moved aside, another process holds the file), the store reports that and runs on an
//   in-memory database for this run: reads and writes work, nothing is persisted and nothing on
//   disk is touched. When the file itself is sound (read-only, or held by another process) the
//   in-memory store starts with its checkpointed values. IsPersistent() tells the two apart.
// - A failing write at run time (disk full, file locked by another process) is reported in one
//   error line naming the key and SQLite's message, and the setter returns false.
// No method throws.
//
// When tracing is on every successful write adds a trace line: "store.set" {key, kind, value},
// "store.delete" {key}, "store.delete_all", and "store.checkpoint".
//
// Main-thread only: the SQLite connection is opened without its own locking and the cached
// statements are shared between calls.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hex {

class KeyValueStore {
public:
    static constexpr std::string_view k_fileName = "prefs.sqlite3";

    // Opens (or creates) `directory`/prefs.sqlite3, creating `directory` if it is missing.
    // Problems are handled as described above; the store is always usable afterwards.
    explicit KeyValueStore(const std::filesystem::path& directory);
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Getters return `defaultValue` when the key is absent *or stored with another kind*
    // (GetInt on a key last set with SetString gives the default, as player prefs always have).
    // A float stored as NaN reads back as NaN.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setters replace any previous value of the key, whatever its kind, and return true once
    // the change is committed to disk (or to memory when !IsPersistent()). On failure the old
    // value is kept, the error is logged and they return false.
    // Keys and strings are byte strings: embedded NULs and non-UTF-8 bytes are kept as given.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any kind.
    bool HasKey(std::string_view key) const;
    // Removing an absent key is a success.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Copies the write-ahead log into the main file, so that later commits start the log over
    // instead of growing it. Can take several milliseconds: call it at a level load, never
    // during a round. Returns false, after logging, when it could not finish (another process
    // reading the file); nothing is lost then. No-op when in memory.
    bool Checkpoint();

    // The file the store uses, or would use when it runs in memory.
    const std::filesystem::path& Path() const { return m_path; }
    // False when the store fell back to memory for this run (see above).
    bool IsPersistent() const { return m_persistent; }

    // The connection's durability settings as SQLite reports them, for diagnostics and tests.
    struct Durability {
        std::string journalMode;     // "wal" when persistent, "memory" in memory
        int synchronous = -1;        // 0 off, 1 normal, 2 full, 3 extra
        int walAutoCheckpoint = -1;  // pages; 0 = automatic checkpoints off
    };
    Durability ReadDurability() const;

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    void Open(const std::filesystem::path& directory);
    // Falls back to memory; `copyFile` first copies the values of a sound file we cannot use.
    void OpenInMemory(bool copyFile);
    bool Prepare();
    // Logs a failed statement in one line and returns false; true when `rc` means success.
    bool Check(int rc, std::string_view action, std::string_view key) const;

    std::filesystem::path m_path;
    bool m_persistent = false;
    Database m_db;
    // Statements are declared after the database so that they are finalized first.
    Statement m_select;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
};

}  // namespace hex
