#pragma once
// The persisted key-value store ("player prefs"): integers, floats and strings under string keys,
// kept in one SQLite file, `prefs.sqlite3`, in the folder given to the constructor:
//
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)    -- kind is 'int', 'float' or 'string'
//   prefs_meta(id, commits, generation)                       -- one row: the commit counter
//
// Beside it, `prefs.sqlite3.snapshot` is a complete copy of the store as of the last sync point.
//
// Durability:
// - Every setter is its own committed transaction (WAL, synchronous=NORMAL): once it returned
//   true the value survives a killed process. Nothing syncs the disk on the calling thread, so a
//   setter costs tens of microseconds even while the disk is busy.
// - Sync points (RequestSync: the game calls them at level end, pause or focus loss, and quit)
//   sync the log, checkpoint it into the main file and write the snapshot, all on a worker
//   thread with its own connection; the call returns at once. A power cut loses at most what was
//   written after the last finished sync point. Automatic checkpoints are off: a checkpoint can
//   stall for milliseconds and only runs on the worker. The destructor waits for the sync points
//   requested, runs a last one when anything was written since, and closes the file (which
//   folds the log into it and removes the -wal and -shm files).
// - Reads come from memory: every row is loaded at open and the copy is changed only by
//   writes that committed.
// - `commits` counts every committed write. At open, a store with fewer commits than its
//   snapshot (its main file emptied, lost or replaced by an older copy, or damaged and moved
//   aside) is reported in one line and restored from the snapshot.
//
// Failure is never fatal and never silent (errors and warnings reach stderr even when the log
// is switched off):
// - A file that cannot be used (not a database, fails `PRAGMA quick_check`, tables with other
//   columns, unreadable, empty while its log is not) is reported in one error line, renamed
//   aside as `prefs.sqlite3.corrupt-YYYYmmdd-HHMMSS` (with its -wal and -shm files) and
//   replaced: by the snapshot when there is one, else by a fresh store. The old bytes are kept
//   for inspection; they are never overwritten.
// - A read-only prefs.sqlite3, or a read-only folder: one warning, and the store runs in memory
//   on the newer of the file's and the snapshot's values (values only in the file's log are not
//   read). Nothing is created beside the file, so a later run that may write it works normally.
//   A -wal or -shm file that an earlier run left read-only is made writable again.
// - If no file can be used at all (folder cannot be created, the bad file cannot be moved aside,
//   another process holds the file) the store reports that and runs on an in-memory database.
//   IsPersistent() is false whenever nothing is saved; NotPersistentReason() says why.
// - A row whose value does not match its kind (NULL, text or a real in an int row, text in a
//   float row, an integer outside int, an unknown kind...) reads as the getter's default; each
//   such key is reported once, in one warning line, when the store opens.
// - A failing write (disk full, file locked by another process) is reported in one error line
//   naming the key and SQLite's message; the setter returns false and the old value stays.
// - A failed sync point is reported in one error line by the next write, sync request, wait
//   or close (the worker never logs).
// No method throws.
//
// When tracing is on: "store.set" {key, kind, value}, "store.delete" {key} and
// "store.delete_all" for every committed write, and "store.sync" {point} for every sync point
// requested. Sync points finishing are not traced (their timing varies from run to run).
//
// Main-thread only (but for the worker, which has its own connection). One process at a time:
// values another process writes to the file are not seen until the next open.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hex {

namespace store {
class SyncWorker;
}

// When the game asks the store to make its values safe from a power cut.
enum class SyncPoint { LevelEnd, Pause, Quit };
const char* ToString(SyncPoint point);  // "level_end", "pause", "quit"

class KeyValueStore {
public:
    static constexpr std::string_view k_fileName = "prefs.sqlite3";
    static constexpr std::string_view k_snapshotSuffix = ".snapshot";

    // Opens (or creates) `directory`/prefs.sqlite3, creating `directory` if it is missing.
    // Problems are handled as described above; the store is always usable afterwards.
    explicit KeyValueStore(const std::filesystem::path& directory);
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Getters return `defaultValue` when the key is absent, stored with another kind (GetInt on
    // a key last set with SetString gives the default, as player prefs always have), or holds a
    // value that does not match its kind. From memory: no disk access, no failure.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // Setters replace any previous value of the key, whatever its kind, and return true once
    // the change is committed (or held in memory when !IsPersistent()). On failure the old
    // value is kept, the error is logged and they return false. SetFloat refuses NaN, which
    // SQLite cannot keep. Keys and strings are byte strings: embedded NULs and non-UTF-8 bytes
    // are kept as given.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);

    // True when the key holds a row of any kind (even one that does not read).
    bool HasKey(std::string_view key) const;
    // Removing an absent key is a success.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes committed together in one transaction: all of them or none. Nothing is written
    // until Commit(); getters keep giving the committed values until then. Writes apply in the
    // order they were added; a batch not committed when it is destroyed is dropped.
    //
    //   KeyValueStore::Batch batch(store);
    //   batch.SetInt("CurrentLevelAttempts", 3).SetInt("TotalAttempts", 12);
    //   if (!batch.Commit()) { /* nothing changed; the error is logged */ }
    class Batch {
    public:
        explicit Batch(KeyValueStore& store) : m_store(&store) {}
        Batch(Batch&&) noexcept = default;
        Batch& operator=(Batch&&) noexcept = default;

        Batch& SetInt(std::string_view key, int value);
        Batch& SetFloat(std::string_view key, float value);
        Batch& SetString(std::string_view key, std::string_view value);
        Batch& DeleteKey(std::string_view key);
        Batch& DeleteAll();

        // Commits the writes added since the last Commit as one transaction and empties the
        // batch, whatever the outcome. False (after logging) when nothing was written.
        bool Commit();
        std::size_t Size() const { return m_writes.size(); }

    private:
        struct Write {
            enum class Op { Set, Delete, DeleteAll } op;
            std::string key;
            std::variant<int, float, std::string> value;
        };
        KeyValueStore* m_store;
        std::vector<Write> m_writes;
    };

    // Starts a sync point on the worker and returns at once (see above). No-op in memory.
    void RequestSync(SyncPoint point);
    // Blocks until every sync point requested so far has finished; true when the last one
    // succeeded (or the store is in memory). Quit calls it; the game loop never should.
    bool WaitForSync();
    // A requested sync point is still running.
    bool IsSyncing() const;

    // The file the store uses, or would use when it runs in memory, and its snapshot.
    const std::filesystem::path& Path() const { return m_path; }
    const std::filesystem::path& SnapshotPath() const { return m_snapshotPath; }
    // False when nothing is saved this run (see above), with the reason in one phrase.
    bool IsPersistent() const { return m_persistent; }
    const std::string& NotPersistentReason() const { return m_notPersistentReason; }
    // Writes committed over the store's whole history (the `commits` counter).
    std::int64_t CommitCount() const { return m_commits; }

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

    // A value that is in the file but does not read as its kind.
    struct Unreadable {};
    using Value = std::variant<int, float, std::string, Unreadable>;

    // One write to commit, borrowing its key and text.
    struct WriteView {
        enum class Op { Set, Delete, DeleteAll } op;
        std::string_view key;
        std::variant<int, float, std::string_view> value;
    };

    void Open(const std::filesystem::path& directory);
    void OpenReadOnly(std::string_view why);
    // Runs in memory for this run after logging `reason` as an error; `copyFile` first takes
    // the values of the newer of the file and the snapshot, when they can be read.
    void FallBackToMemory(const std::string& reason, bool copyFile);
    // Returns a note for the log line about what could not be read ("" when all went well).
    std::string UseMemoryDatabase(bool copyFile);
    void RestoreIfOlderThanSnapshot(const std::string& damage, bool fileWasMissing);
    void MakeLeftoversWritable();
    bool Prepare();
    void ResetStatements();
    void LoadCache();

    bool Apply(std::span<const WriteView> writes);
    void ApplyToCache(const WriteView& write);
    void TraceWrite(const WriteView& write) const;
    void ReportSyncFailures();

    std::filesystem::path m_path;
    std::filesystem::path m_snapshotPath;
    std::string m_where;  // "key-value store: <path>: ", the start of every log line
    bool m_persistent = false;
    std::string m_notPersistentReason;
    bool m_syncAfterOpen = false;
    std::int64_t m_commits = 0;
    std::int64_t m_commitsAtLastSync = 0;
    std::map<std::string, Value, std::less<>> m_cache;
    Database m_db;
    // Statements are declared after the database so that they are finalized first.
    Statement m_begin;
    Statement m_commit;
    Statement m_rollback;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
    Statement m_countCommit;
    // Declared last: its connection closes before the main one, so the main connection is the
    // last and folds the log into the file when it closes.
    std::unique_ptr<store::SyncWorker> m_worker;
};

}  // namespace hex
