// Opening the key-value store: validating, moving aside or restoring its file, read-only and
// in-memory fallbacks, and loading every row into memory (see key_value_store.h).

#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/store_sqlite.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using store::DbHandle;
using store::Problem;

// Room in the write-ahead log for about 120 single-value commits between sync points, so
// commits write into space the file already has instead of growing it.
constexpr sqlite3_int64 k_logPreallocationBytes = 1 << 20;

constexpr const char* k_inMemoryNote = "running in memory, nothing will be saved this run";

// Reserves log space through SQLite's own size hint on the log file. Recovery stops at the first
// frame that does not check out, so a zeroed tail is never mistaken for data. Only a speed-up:
// failures are ignored.
void PreallocateLog(sqlite3* db) {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods) {
        return;
    }
    int chunk = static_cast<int>(k_logPreallocationBytes);
    sqlite3_int64 size = k_logPreallocationBytes;
    if (log->pMethods->xFileControl(log, SQLITE_FCNTL_CHUNK_SIZE, &chunk) == SQLITE_OK) {
        log->pMethods->xFileControl(log, SQLITE_FCNTL_SIZE_HINT, &size);
    }
}

// Sets the durability pragmas, creates the tables and starts a log generation, which proves
// the file can be written and pays the new log's header sync now rather than in the first
// setter. Returns an empty string or why writing is impossible.
std::string Configure(sqlite3* db, const fs::path& path) {
    std::string error;
    std::string journalMode;
    // journal_mode=WAL reports the mode it ended up in rather than failing.
    if (!store::QueryText(db, "PRAGMA journal_mode=WAL", journalMode)) {
        return store::ErrorMessage(db);
    }
    if (!store::Exec(db, "PRAGMA synchronous=NORMAL", &error) ||
        !store::Exec(db, "PRAGMA wal_autocheckpoint=0", &error) ||
        !store::Exec(db, "PRAGMA journal_size_limit=1048576", &error) ||
        !store::Exec(db, "BEGIN IMMEDIATE", &error)) {
        return error;
    }
    if (!store::Exec(db, store::k_createPrefs, &error) ||
        !store::Exec(db, store::k_createMeta, &error) ||
        !store::Exec(db, store::k_startGeneration, &error) ||
        !store::Exec(db, "COMMIT", &error)) {
        store::Exec(db, "ROLLBACK", nullptr);
        return error;
    }
    if (journalMode != "wal") {
        Log::Warning("key-value store: ", path.string(), ": cannot use WAL (journal mode is ",
                     journalMode, "); writes survive a crash but are slower");
    } else {
        PreallocateLog(db);
    }
    return {};
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

fs::path AsideName(const fs::path& file) {
    // Appended piece by piece: GCC 12 misreads `"literal" + std::string` as an overlapping
    // copy (-Wrestrict) once inlined.
    std::string suffix = ".corrupt-";
    suffix += Timestamp();
    const fs::path base = store::WithSuffix(file, suffix);
    fs::path candidate = base;
    for (int n = 1; store::Present(candidate) || store::Present(store::WithSuffix(candidate, "-wal"));
         ++n) {
        std::string counter = "-";
        counter += std::to_string(n);
        candidate = store::WithSuffix(base, counter);
    }
    return candidate;
}

// Renames the file and its -wal/-shm companions to `aside`. The log goes first: a stale log left
// beside a fresh file would be replayed into it. Returns an empty string or why it failed.
std::string MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    const fs::path wal = store::WithSuffix(file, "-wal");
    const fs::path shm = store::WithSuffix(file, "-shm");
    const bool hasWal = store::Present(wal);
    if (hasWal) {
        fs::rename(wal, store::WithSuffix(aside, "-wal"), ec);
        if (ec) return "cannot rename " + wal.filename().string() + ": " + ec.message();
    }
    if (store::Present(shm)) {
        // Only an index rebuilt from the log; losing it on a failed rename costs nothing.
        fs::rename(shm, store::WithSuffix(aside, "-shm"), ec);
        if (ec) fs::remove(shm, ec);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        std::string reason = "cannot rename it: " + ec.message();
        if (hasWal) fs::rename(store::WithSuffix(aside, "-wal"), wal, ec);
        return reason;
    }
    return {};
}

// What a row's value is, for a report that it does not match its kind.
std::string DescribeValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL: return "NULL";
        case SQLITE_INTEGER: return "the integer " + std::string(store::ColumnText(row, column));
        case SQLITE_FLOAT: return "the real " + std::string(store::ColumnText(row, column));
        case SQLITE_TEXT: return "the text " + store::Quoted(store::ColumnText(row, column));
        default: return "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
    }
}

// Reads a row's value as its kind says, or says in `why` why it does not read.
template <class Value>
std::optional<Value> ReadValue(std::string_view kind, sqlite3_stmt* row, int column,
                               std::string& why) {
    const int type = sqlite3_column_type(row, column);
    if (kind == store::k_kindInt) {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, column);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                return Value(std::in_place_type<int>, static_cast<int>(value));
            }
        }
    } else if (kind == store::k_kindFloat) {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double value = sqlite3_column_double(row, column);
            // Infinities are floats too; a finite double beyond float range is not.
            if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
                return Value(std::in_place_type<float>, static_cast<float>(value));
            }
        }
    } else if (kind == store::k_kindString) {
        if (type == SQLITE_TEXT) {
            return Value(std::in_place_type<std::string>, store::ColumnText(row, column));
        }
    } else {
        why = "has the unknown kind " + store::Quoted(kind);
        return std::nullopt;
    }
    why = "is of kind " + std::string(kind) + " but holds " + DescribeValue(row, column);
    return std::nullopt;
}

}  // namespace

void KeyValueStore::Open(const std::filesystem::path& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) {
        fs::create_directories(directory, ec);
        if (ec || !fs::is_directory(directory)) {
            FallBackToMemory("cannot create folder " + directory.string() + ": " +
                                 (ec ? ec.message() : "not a directory"),
                             false);
            return;
        }
        store::SyncDirectory(directory.parent_path());
    }
    // Checked before SQLite sees the file: even a read-only connection creates the -shm index
    // beside a file that has a log, with the file's own read-only mode.
    if (!store::FolderWritable(directory)) {
        OpenReadOnly("its folder is read-only");
        return;
    }
    if (store::Present(m_path) && !store::Writable(m_path)) {
        OpenReadOnly("the file is read-only");
        return;
    }
    MakeLeftoversWritable();
    m_syncAfterOpen = store::Present(store::WithSuffix(m_path, "-wal"));

    // Two attempts: the file as found, then a fresh one after moving a bad file aside.
    std::string damage;
    bool fileWasMissing = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fileExisted = store::Present(m_path);
        if (attempt == 0) fileWasMissing = !fileExisted;
        std::optional<Problem> problem;
        if (fileExisted) problem = store::ValidateExisting(m_path);
        if (!problem) {
            int rc = SQLITE_OK;
            DbHandle db = store::OpenConnection(
                m_path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
            std::string failure = rc == SQLITE_OK ? Configure(db.get(), m_path)
                                                  : store::ErrorMessage(db.get());
            if (failure.empty()) {
                if (!fileExisted) store::SyncDirectory(directory);
                m_db.reset(db.release());
                m_persistent = true;
                break;
            }
            // The file is sound (or absent) but cannot be written here.
            problem = Problem{(fileExisted ? "cannot write: " : "cannot create: ") + failure,
                              false};
        }

        if (!problem->fileIsBad || !store::Present(m_path)) {
            FallBackToMemory(problem->reason, true);
            return;
        }
        if (attempt == 1) {
            FallBackToMemory("a fresh file is unusable too: " + problem->reason, false);
            return;
        }
        const fs::path aside = AsideName(m_path);
        if (std::string failure = MoveAside(m_path, aside); !failure.empty()) {
            FallBackToMemory(problem->reason + "; " + failure, true);
            return;
        }
        store::SyncDirectory(directory);
        damage = problem->reason + "; moved it aside to " + aside.filename().string();
    }

    RestoreIfOlderThanSnapshot(damage, fileWasMissing);
    if (!Prepare()) {
        FallBackToMemory("cannot prepare statements: " + store::ErrorMessage(m_db.get()), true);
    }
}

void KeyValueStore::MakeLeftoversWritable() {
    std::error_code ec;
    const fs::perms mode = fs::status(m_path, ec).permissions();
    if (ec) return;  // no file yet
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = store::WithSuffix(m_path, suffix);
        if (!store::Present(side) || store::Writable(side)) continue;
        // SQLite gives these files the main file's mode; a run that met a read-only file left
        // them read-only, and no later run could open the store even once the file could be
        // written again.
        fs::permissions(side, mode | fs::perms::owner_write, ec);
        if (!ec && store::Writable(side)) {
            Log::Warning(m_where, "made ", side.filename().string(),
                         " writable again (an earlier run left it read-only)");
        }
    }
}

void KeyValueStore::RestoreIfOlderThanSnapshot(const std::string& damage, bool fileWasMissing) {
    std::string snapshotError;
    DbHandle snapshot;
    if (store::Present(m_snapshotPath)) {
        snapshot = store::LoadCopy(m_snapshotPath, snapshotError);
        if (!snapshot) {
            Log::Warning(m_where, "its snapshot ", m_snapshotPath.filename().string(),
                         " is unusable (", snapshotError,
                         "); the next sync point writes a new one");
        }
    }
    const std::int64_t ours = store::ReadCommits(m_db.get()).value_or(0);
    const std::int64_t theirs = snapshot ? store::ReadCommits(snapshot.get()).value_or(0) : 0;
    if (!snapshot || theirs <= ours) {
        if (!damage.empty()) Log::Error(m_where, damage, " and started a fresh store");
        return;
    }

    std::string found = damage;
    if (found.empty()) {
        found = fileWasMissing ? "the file was missing"
                               : "the file is older than its snapshot (" + std::to_string(ours) +
                                     " commits against " + std::to_string(theirs) + ")";
    }
    int rc = SQLITE_ERROR;
    if (sqlite3_backup* backup = sqlite3_backup_init(m_db.get(), "main", snapshot.get(), "main")) {
        rc = sqlite3_backup_step(backup, -1);
        if (const int finish = sqlite3_backup_finish(backup); finish != SQLITE_OK) rc = finish;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK) {
        Log::Error(m_where, found, "; cannot restore its snapshot: ", store::ErrorMessage(m_db.get()),
                   damage.empty() ? "; going on with the file as it is" : "; started a fresh store");
        return;
    }
    Log::Error(m_where, found, "; restored the snapshot of the last sync point (values written "
                               "after it are lost)");
    m_syncAfterOpen = true;
}

void KeyValueStore::OpenReadOnly(std::string_view why) {
    m_notPersistentReason = std::string(why);
    std::string note = UseMemoryDatabase(true);
    if (store::FileSize(store::WithSuffix(m_path, "-wal")) > 0) {
        note += "; its write-ahead log is not read (values since the last sync point may be missing)";
    }
    Log::Warning(m_where, why, ": using its values in memory, nothing will be saved this run",
                 note);
}

void KeyValueStore::FallBackToMemory(const std::string& reason, bool copyFile) {
    m_notPersistentReason = reason;
    const std::string note = UseMemoryDatabase(copyFile);
    Log::Error(m_where, reason, "; ", k_inMemoryNote, note);
}

std::string KeyValueStore::UseMemoryDatabase(bool copyFile) {
    ResetStatements();
    m_db.reset();
    m_persistent = false;
    m_syncAfterOpen = false;

    std::string note;
    if (copyFile) {
        // Keep the player's values for this run when the file is sound but unusable here:
        // the newer of the file and its snapshot, read as bytes so nothing on disk is touched.
        // A copy that fails leaves an empty store, as we would have anyway.
        std::string fileError;
        std::string snapshotError;
        DbHandle file = store::Present(m_path) ? store::LoadCopy(m_path, fileError) : nullptr;
        DbHandle snapshot = store::Present(m_snapshotPath)
                                ? store::LoadCopy(m_snapshotPath, snapshotError)
                                : nullptr;
        const std::int64_t fileCommits = file ? store::ReadCommits(file.get()).value_or(0) : -1;
        const std::int64_t snapshotCommits =
            snapshot ? store::ReadCommits(snapshot.get()).value_or(0) : -1;
        if (snapshotCommits > fileCommits) {
            note = fileError.empty() ? "; its snapshot is newer and was read instead"
                                     : "; the file cannot be read (" + fileError +
                                           "), its snapshot was read instead";
            m_db.reset(snapshot.release());
        } else if (file) {
            m_db.reset(file.release());
        } else if (!fileError.empty()) {
            note = "; the file cannot be read (" + fileError + "), starting empty";
        }
    }
    int rc = SQLITE_OK;
    if (!m_db) {
        m_db.reset(store::OpenConnection(":memory:", SQLITE_OPEN_READWRITE, rc).release());
    }
    std::string error;
    if (rc != SQLITE_OK || !store::Exec(m_db.get(), "PRAGMA journal_mode=MEMORY", &error) ||
        !store::Exec(m_db.get(), store::k_createPrefs, &error) ||
        !store::Exec(m_db.get(), store::k_createMeta, &error) ||
        !store::Exec(m_db.get(), store::k_startGeneration, &error) || !Prepare()) {
        Log::Error("key-value store: cannot set up an in-memory database: ",
                   store::ErrorMessage(m_db.get()), "; every read gives its default");
        ResetStatements();
        m_db.reset();
    }
    return note;
}

bool KeyValueStore::Prepare() {
    auto prepare = [this](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    return prepare("BEGIN IMMEDIATE", m_begin) && prepare("COMMIT", m_commit) &&
           prepare("ROLLBACK", m_rollback) &&
           prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   m_upsert) &&
           prepare("DELETE FROM prefs WHERE key = ?1", m_delete) &&
           prepare("DELETE FROM prefs", m_deleteAll) &&
           prepare("UPDATE prefs_meta SET commits = commits + 1 WHERE id = 1", m_countCommit);
}

void KeyValueStore::ResetStatements() {
    m_begin.reset();
    m_commit.reset();
    m_rollback.reset();
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    m_countCommit.reset();
}

void KeyValueStore::LoadCache() {
    m_cache.clear();
    if (!m_db) return;
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(m_db.get(), "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    store::StatementHandle select(raw);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(raw)) != SQLITE_ROW) break;
        std::string key(store::ColumnText(raw, 0));
        std::string why;
        std::optional<Value> value = ReadValue<Value>(store::ColumnText(raw, 1), raw, 2, why);
        if (!value) {
            Log::Warning(m_where, store::Quoted(key), ' ', why,
                         "; it reads as the default until it is set again");
            value = Unreadable{};
        }
        m_cache.insert_or_assign(std::move(key), std::move(*value));
    }
    if (rc != SQLITE_DONE) {
        Log::Error(m_where, "cannot read the values: ", store::ErrorMessage(m_db.get()),
                   "; every read gives its default");
    }
    m_commits = store::ReadCommits(m_db.get()).value_or(0);
}

}  // namespace hex
