#pragma once
// SQLite and file helpers shared by the key-value store (key_value_store.cpp) and its sync-point
// worker (store_sync.cpp). Internal to engine/platform: game code uses KeyValueStore or Prefs.
//
// The store's file holds two tables:
//
//   prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)       -- the values; format fixed
//   prefs_meta(id INTEGER PRIMARY KEY CHECK (id = 1),            -- one row of bookkeeping
//              commits INTEGER NOT NULL, generation INTEGER NOT NULL)
//
// `commits` counts every committed write (setter, delete, batch), so of two copies of one store
// the one with the larger count is the newer; `generation` is bumped each time the store starts
// its write-ahead log over (at open and at sync points) and means nothing else.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hex::store {

namespace fs = std::filesystem;

inline constexpr const char* k_createPrefs =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)";
inline constexpr const char* k_createMeta =
    "CREATE TABLE IF NOT EXISTS prefs_meta(id INTEGER PRIMARY KEY CHECK (id = 1), "
    "commits INTEGER NOT NULL, generation INTEGER NOT NULL)";
// Adds the bookkeeping row to a store that has none (new, or written before it existed), and
// otherwise marks a new log generation.
inline constexpr const char* k_startGeneration =
    "INSERT INTO prefs_meta(id, commits, generation) VALUES(1, 0, 1) "
    "ON CONFLICT(id) DO UPDATE SET generation = generation + 1";

inline constexpr std::string_view k_kindInt = "int";
inline constexpr std::string_view k_kindFloat = "float";
inline constexpr std::string_view k_kindString = "string";

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbDeleter>;

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Resets a cached statement when a call is done with it, so that no read transaction stays
// open between calls (it would keep checkpoints from finishing) and no bound pointer outlives
// the caller's buffer.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

// Opens a connection without SQLite's own mutexes (each connection is used by one thread at a
// time). `rc` receives the result; the handle must be closed even on failure.
DbHandle OpenConnection(const std::string& name, int flags, int& rc);
// Retries a busy database in short steps for about 200 ms: long enough to ride out the sync
// worker starting a new log (one fsync) or a debugging shell, short enough that a setter
// blocked by a second game instance fails quickly instead of freezing the game.
void SetShortBusyWait(sqlite3* db);

std::string ErrorMessage(sqlite3* db);
bool Exec(sqlite3* db, const char* sql, std::string* error);
// Runs a statement that returns one value.
bool QueryText(sqlite3* db, const char* sql, std::string& out);
std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql);

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
int BindText(sqlite3_stmt* statement, int index, std::string_view text);
std::string_view ColumnText(sqlite3_stmt* statement, int column);

// Keys are data; keep log lines to one line and a readable length whatever they contain.
std::string Quoted(std::string_view text);

// Why a database cannot be used, and whether moving it aside is the remedy.
struct Problem {
    std::string reason;
    bool fileIsBad = true;  // false: the file may be fine but we cannot get at it right now
};

// Checks that an open database is sound and that its tables, where present, have our columns.
std::optional<Problem> Validate(sqlite3* db);
// Checks an existing store file as found: its size against its log, then through a read-only
// connection, which unlike a read-write one never replays, checkpoints or deletes the file's
// log when it closes, so a bad file can be moved aside exactly as it was found.
std::optional<Problem> ValidateExisting(const fs::path& file);

// The value of prefs_meta.commits; 0 for a store that has no bookkeeping yet, nullopt when the
// query fails.
std::optional<std::int64_t> ReadCommits(sqlite3* db);

// An in-memory database holding a copy of `file`'s bytes (its log is not read). SQLite never
// opens the file itself, so no lock is taken and no -wal or -shm file is created: safe on a
// read-only file, in a read-only folder and on a snapshot. Null, with `error` set, when the
// file cannot be read or is not a sound store.
DbHandle LoadCopy(const fs::path& file, std::string& error);

bool Present(const fs::path& path);
std::uintmax_t FileSize(const fs::path& path);  // 0 when absent
fs::path WithSuffix(const fs::path& path, std::string_view suffix);
// Makes a new or renamed directory entry survive a power cut.
void SyncDirectory(const fs::path& directory);
// True when this process may write the file, or create and rename entries in the folder.
bool Writable(const fs::path& file);
bool FolderWritable(const fs::path& folder);

}  // namespace hex::store
