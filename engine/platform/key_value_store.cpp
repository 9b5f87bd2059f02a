#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/store_sqlite.h"
#include "engine/platform/store_sync.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using store::DbHandle;
using store::Problem;

// Room in the write-ahead log for about 120 single-value commits between sync points, so
// commits write into space the file already has instead of growing it.
constexpr sqlite3_int64 k_logPreallocationBytes = 1 << 20;

constexpr std::string_view k_kindInt = "int";
constexpr std::string_view k_kindFloat = "float";
constexpr std::string_view k_kindString = "string";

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
    if (kind == k_kindInt) {
        if (type == SQLITE_INTEGER) {
            const sqlite3_int64 value = sqlite3_column_int64(row, column);
            if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
                return Value(std::in_place_type<int>, static_cast<int>(value));
            }
        }
    } else if (kind == k_kindFloat) {
        if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
            const double value = sqlite3_column_double(row, column);
            // Infinities are floats too; a finite double beyond float range is not.
            if (!std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max()) {
                return Value(std::in_place_type<float>, static_cast<float>(value));
            }
        }
    } else if (kind == k_kindString) {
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

int Step(sqlite3_stmt* statement) {
    store::StatementUse use(statement);
    return sqlite3_step(statement);
}

bool Succeeded(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW; }

}  // namespace

const char* ToString(SyncPoint point) {
    switch (point) {
        case SyncPoint::LevelEnd: return "level_end";
        case SyncPoint::Pause: return "pause";
        case SyncPoint::Quit: return "quit";
    }
    return "?";
}

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(const std::filesystem::path& directory)
    : m_path(directory / k_fileName),
      m_snapshotPath(store::WithSuffix(m_path, k_snapshotSuffix)),
      m_where("key-value store: " + m_path.string() + ": ") {
    Open(directory);
    LoadCache();
    m_commitsAtLastSync = m_commits;
    if (m_persistent) {
        m_worker = std::make_unique<store::SyncWorker>(m_path, m_snapshotPath);
        // A log left by a run that did not close, or a restored snapshot, is not yet safe
        // from a power cut.
        if (m_syncAfterOpen) m_worker->Request();
    }
}

KeyValueStore::~KeyValueStore() {
    if (m_worker) {
        if (m_commits != m_commitsAtLastSync) m_worker->Request(true);
        m_worker->Wait();
        ReportSyncFailures();
        m_worker.reset();
    }
    ResetStatements();
    m_db.reset();
}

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
    if (rc != SQLITE_OK || !store::Exec(m_db.get(), store::k_createPrefs, &error) ||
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

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_cache.find(key);
    if (it != m_cache.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return m_cache.contains(key); }

bool KeyValueStore::SetInt(std::string_view key, int value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    const WriteView write{WriteView::Op::Delete, key, 0};
    return Apply({&write, 1});
}

bool KeyValueStore::DeleteAll() {
    const WriteView write{WriteView::Op::DeleteAll, "(all keys)", 0};
    return Apply({&write, 1});
}

namespace {

template <class WriteView>
std::string Describe(const WriteView& write) {
    const char* action = write.op == WriteView::Op::Set ? "set " : "delete ";
    return action + store::Quoted(write.key);
}

template <class WriteView>
std::string_view KindOf(const WriteView& write) {
    switch (write.value.index()) {
        case 0: return k_kindInt;
        case 1: return k_kindFloat;
        default: return k_kindString;
    }
}

}  // namespace

bool KeyValueStore::Apply(std::span<const WriteView> writes) {
    ReportSyncFailures();
    if (writes.empty()) return true;
    // One line names the write, or the batch and its first write.
    auto what = [&](const WriteView* failed) {
        if (writes.size() == 1) return Describe(writes[0]);
        std::string text = "batch of " + std::to_string(writes.size()) + " writes";
        text += failed ? " at " + Describe(*failed) : " starting with " + Describe(writes[0]);
        return text;
    };
    for (const WriteView& write : writes) {
        const float* number = std::get_if<float>(&write.value);
        if (write.op == WriteView::Op::Set && number && std::isnan(*number)) {
            Log::Error(m_where, what(&write),
                       " refused: NaN cannot be stored; the old value is kept");
            return false;
        }
    }
    if (!m_begin) {
        Log::Error("key-value store: ", what(nullptr), " failed: no database");
        return false;
    }

    if (m_worker) m_worker->NoteWrite();
    int rc = Step(m_begin.get());
    const WriteView* failed = nullptr;
    for (const WriteView& write : writes) {
        if (!Succeeded(rc)) break;
        if (write.op == WriteView::Op::DeleteAll) {
            rc = Step(m_deleteAll.get());
        } else if (write.op == WriteView::Op::Delete) {
            store::StatementUse use(m_delete.get());
            rc = store::BindText(m_delete.get(), 1, write.key);
            if (rc == SQLITE_OK) rc = sqlite3_step(m_delete.get());
        } else {
            store::StatementUse use(m_upsert.get());
            rc = store::BindText(m_upsert.get(), 1, write.key);
            if (rc == SQLITE_OK) rc = store::BindText(m_upsert.get(), 2, KindOf(write));
            if (rc == SQLITE_OK) {
                if (const int* i = std::get_if<int>(&write.value)) {
                    rc = sqlite3_bind_int(m_upsert.get(), 3, *i);
                } else if (const float* f = std::get_if<float>(&write.value)) {
                    rc = sqlite3_bind_double(m_upsert.get(), 3, static_cast<double>(*f));
                } else {
                    rc = store::BindText(m_upsert.get(), 3, std::get<std::string_view>(write.value));
                }
            }
            if (rc == SQLITE_OK) rc = sqlite3_step(m_upsert.get());
        }
        if (!Succeeded(rc)) failed = &write;
    }
    if (Succeeded(rc)) rc = Step(m_countCommit.get());
    if (Succeeded(rc)) rc = Step(m_commit.get());
    if (!Succeeded(rc)) {
        Log::Error(m_where, what(failed), " failed: ", store::ErrorMessage(m_db.get()),
                   writes.size() > 1 ? "; none of them was saved" : "");
        // A failed statement or commit can leave the transaction open; the next setter must
        // not silently join it.
        if (!sqlite3_get_autocommit(m_db.get())) Step(m_rollback.get());
        return false;
    }
    ++m_commits;
    for (const WriteView& write : writes) {
        ApplyToCache(write);
        TraceWrite(write);
    }
    return true;
}

void KeyValueStore::ApplyToCache(const WriteView& write) {
    if (write.op == WriteView::Op::DeleteAll) {
        m_cache.clear();
        return;
    }
    const auto it = m_cache.find(write.key);
    if (write.op == WriteView::Op::Delete) {
        if (it != m_cache.end()) m_cache.erase(it);
        return;
    }
    Value value = std::visit(
        [](const auto& v) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                return std::string(v);
            } else {
                return v;
            }
        },
        write.value);
    if (it != m_cache.end()) {
        it->second = std::move(value);
    } else {
        m_cache.emplace(std::string(write.key), std::move(value));
    }
}

void KeyValueStore::TraceWrite(const WriteView& write) const {
    if (!Trace::IsOn()) return;
    switch (write.op) {
        case WriteView::Op::DeleteAll: Trace::Line("store.delete_all"); return;
        case WriteView::Op::Delete: Trace::Line("store.delete").Field("key", write.key); return;
        case WriteView::Op::Set: break;
    }
    auto line = Trace::Line("store.set");
    line.Field("key", write.key).Field("kind", KindOf(write));
    std::visit([&](const auto& v) { line.Field("value", v); }, write.value);
}

KeyValueStore::Batch& KeyValueStore::Batch::SetInt(std::string_view key, int value) {
    m_writes.push_back({Write::Op::Set, std::string(key), value});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::SetFloat(std::string_view key, float value) {
    m_writes.push_back({Write::Op::Set, std::string(key), value});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::SetString(std::string_view key, std::string_view value) {
    m_writes.push_back({Write::Op::Set, std::string(key), std::string(value)});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::DeleteKey(std::string_view key) {
    m_writes.push_back({Write::Op::Delete, std::string(key), 0});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::DeleteAll() {
    m_writes.push_back({Write::Op::DeleteAll, "(all keys)", 0});
    return *this;
}

bool KeyValueStore::Batch::Commit() {
    std::vector<WriteView> views;
    views.reserve(m_writes.size());
    for (const Write& write : m_writes) {
        WriteView view{static_cast<WriteView::Op>(write.op), write.key, 0};
        if (const int* i = std::get_if<int>(&write.value)) {
            view.value = *i;
        } else if (const float* f = std::get_if<float>(&write.value)) {
            view.value = *f;
        } else {
            view.value = std::string_view(std::get<std::string>(write.value));
        }
        views.push_back(view);
    }
    const bool ok = m_store->Apply(views);
    m_writes.clear();
    return ok;
}

void KeyValueStore::RequestSync(SyncPoint point) {
    ReportSyncFailures();
    if (Trace::IsOn()) Trace::Line("store.sync").Field("point", ToString(point));
    if (!m_worker) return;
    m_worker->Request(point == SyncPoint::Quit);
    m_commitsAtLastSync = m_commits;
}

bool KeyValueStore::WaitForSync() {
    if (!m_worker) return true;
    const bool ok = m_worker->Wait();
    ReportSyncFailures();
    return ok;
}

bool KeyValueStore::IsSyncing() const { return m_worker && m_worker->IsBusy(); }

void KeyValueStore::ReportSyncFailures() {
    if (!m_worker) return;
    for (const std::string& failure : m_worker->TakeFailures()) {
        Log::Error(m_where, "sync point failed: ", failure,
                   "; the values are safe from a crash but not yet from a power cut");
    }
}

KeyValueStore::Durability KeyValueStore::ReadDurability() const {
    Durability out;
    if (!m_db) return out;
    store::QueryText(m_db.get(), "PRAGMA journal_mode", out.journalMode);
    out.synchronous = static_cast<int>(store::QueryInt(m_db.get(), "PRAGMA synchronous").value_or(-1));
    out.walAutoCheckpoint =
        static_cast<int>(store::QueryInt(m_db.get(), "PRAGMA wal_autocheckpoint").value_or(-1));
    return out;
}

}  // namespace hex
