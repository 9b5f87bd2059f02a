#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/trace.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out a checkpoint or a debugging sqlite3 shell in another process, short
// enough that a setter blocked by a second game instance fails quickly instead of freezing.
constexpr int k_busyTimeoutMs = 200;

// Room in the write-ahead log for about 250 single-value commits between checkpoints. A commit
// that grows the log file pays for a file-size update on top of its fsync: with this
// preallocated, a synchronous=FULL commit takes ~150 us instead of ~250 us on ext4.
constexpr sqlite3_int64 k_logPreallocationBytes = 1 << 20;

constexpr std::string_view k_kindInt = "int";
constexpr std::string_view k_kindFloat = "float";
constexpr std::string_view k_kindString = "string";

constexpr const char* k_inMemoryNote = "running in memory, nothing will be saved this run";

struct DbDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, DbDeleter>;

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

// sqlite3_bind_text binds NULL for a null pointer, which an empty string_view may carry.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// Keys are data; keep log lines to one line and a readable length whatever they contain.
std::string Quoted(std::string_view text) {
    constexpr std::size_t k_maxShown = 80;
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size() && i < k_maxShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) {
            out += '?';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > k_maxShown) out += "...";
    out += '"';
    return out;
}

std::string ErrorMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (error) *error = ErrorMessage(db);
    return false;
}

// Runs a pragma that returns one text value.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    const bool ok = sqlite3_step(raw) == SQLITE_ROW;
    if (ok) out = ColumnText(raw, 0);
    sqlite3_finalize(raw);
    return ok;
}

// Why an existing file cannot be used, and whether moving it aside is the remedy.
struct Problem {
    std::string reason;
    bool fileIsBad = true;  // false: the file may be fine but we cannot get at it right now
};

// Errors that say nothing about the file's contents: another process holds it, or the
// folder does not let us create the -shm index a WAL reader needs.
bool IsAccessError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY;
}

// Checks that an open file is a sound database whose prefs table, if any, has our columns.
std::optional<Problem> Validate(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const std::string_view verdict = ColumnText(raw, 0);
            if (verdict != "ok") {
                // The verdict spans lines ("*** in database main ***\nPage 3: ...").
                std::string oneLine(verdict);
                for (char& c : oneLine) {
                    if (c == '\n' || c == '\r') c = ' ';
                }
                Problem problem{"fails quick_check: " + oneLine};
                sqlite3_finalize(raw);
                return problem;
            }
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        Problem problem{ErrorMessage(db), !IsAccessError(rc)};
        sqlite3_finalize(raw);
        return problem;
    }
    sqlite3_finalize(raw);

    raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr) != SQLITE_OK) {
        return Problem{ErrorMessage(db)};
    }
    std::string columns;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string_view name = ColumnText(raw, 1);
        if (!columns.empty()) columns += ", ";
        columns += name;
        if (name == "key" && sqlite3_column_int(raw, 5) == 1) keyIsPrimary = true;
    }
    sqlite3_finalize(raw);
    if (rc != SQLITE_DONE) return Problem{ErrorMessage(db), !IsAccessError(rc)};
    if (columns.empty()) return std::nullopt;  // no table yet; it is created later
    if (columns != "key, kind, value") {
        return Problem{"table prefs has columns (" + columns + ") instead of (key, kind, value)"};
    }
    if (!keyIsPrimary) return Problem{"table prefs does not have key as its primary key"};
    return std::nullopt;
}

DbHandle OpenConnection(const std::string& name, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);  // sqlite3 hands out a handle even on failure; it must be closed
    if (db) sqlite3_busy_timeout(db.get(), k_busyTimeoutMs);
    return db;
}

// Checks an existing file through a read-only connection: unlike a read-write one, it never
// replays, checkpoints or deletes the file's log when it closes, so a bad file is moved aside
// exactly as it was found.
std::optional<Problem> ValidateExisting(const fs::path& path) {
    int rc = SQLITE_OK;
    DbHandle db = OpenConnection(path.string(), SQLITE_OPEN_READONLY, rc);
    std::optional<Problem> problem =
        rc == SQLITE_OK ? Validate(db.get())
                        : Problem{ErrorMessage(db.get()), !IsAccessError(rc)};
    if (problem && !problem->fileIsBad) problem->reason = "cannot read: " + problem->reason;
    return problem;
}

// file: URIs need '%', '?' and '#' escaped; escaping every byte outside a safe set is simplest.
std::string FileUri(const fs::path& path) {
    static constexpr char k_hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += k_hex[byte >> 4];
            uri += k_hex[byte & 0xF];
        }
    }
    return uri;
}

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

// Sets the durability pragmas, creates the table and proves the file can be written.
// Returns an empty string or why writing is impossible.
std::string Configure(sqlite3* db, const fs::path& path) {
    std::string error;
    std::string journalMode;
    // journal_mode=WAL reports the mode it ended up in rather than failing.
    if (!QueryText(db, "PRAGMA journal_mode=WAL", journalMode)) return ErrorMessage(db);
    if (!Exec(db, "PRAGMA synchronous=FULL", &error)) return error;
    if (!Exec(db, "PRAGMA wal_autocheckpoint=0", &error)) return error;
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs("
              "key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
              &error)) {
        return error;
    }
    // An existing table means CREATE wrote nothing; take the write lock once to find out now,
    // not at the first setter, whether the file and its folder are writable.
    if (!Exec(db, "BEGIN IMMEDIATE", &error)) return error;
    if (!Exec(db, "COMMIT", &error)) return error;
    if (journalMode != "wal") {
        // Still durable with a rollback journal and synchronous=FULL, only slower.
        Log::Warning("key-value store: ", path.string(), ": cannot use WAL (journal mode is ",
                     journalMode, "); writes stay durable but are slower");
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

bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

fs::path AsideName(const fs::path& file) {
    const fs::path base = WithSuffix(file, ".corrupt-" + Timestamp());
    fs::path candidate = base;
    for (int n = 1; Present(candidate) || Present(WithSuffix(candidate, "-wal")); ++n) {
        candidate = WithSuffix(base, "-" + std::to_string(n));
    }
    return candidate;
}

// Renames the file and its -wal/-shm companions to `aside`. The log goes first: a stale log left
// beside a fresh file would be replayed into it. Returns an empty string or why it failed.
std::string MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    const fs::path wal = WithSuffix(file, "-wal");
    const fs::path shm = WithSuffix(file, "-shm");
    const bool hasWal = Present(wal);
    if (hasWal) {
        fs::rename(wal, WithSuffix(aside, "-wal"), ec);
        if (ec) return "cannot rename " + wal.filename().string() + ": " + ec.message();
    }
    if (Present(shm)) {
        // Only an index rebuilt from the log; losing it on a failed rename costs nothing.
        fs::rename(shm, WithSuffix(aside, "-shm"), ec);
        if (ec) fs::remove(shm, ec);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        std::string reason = "cannot rename it: " + ec.message();
        if (hasWal) fs::rename(WithSuffix(aside, "-wal"), wal, ec);
        return reason;
    }
    return {};
}

// Makes a new directory entry survive a power cut. SQLite syncs the folder when it creates the
// log, but not the folders it sits in.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

KeyValueStore::KeyValueStore(const std::filesystem::path& directory)
    : m_path(directory / k_fileName) {
    Open(directory);
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::Open(const std::filesystem::path& directory) {
    const std::string where = "key-value store: " + m_path.string() + ": ";

    std::error_code ec;
    const bool folderExisted = fs::is_directory(directory, ec);
    if (!folderExisted) {
        fs::create_directories(directory, ec);
        if (ec || !fs::is_directory(directory)) {
            Log::Error(where, "cannot create folder ", directory.string(), ": ",
                       ec ? ec.message() : "not a directory", "; ", k_inMemoryNote);
            OpenInMemory(false);
            return;
        }
        SyncDirectory(directory.parent_path().empty() ? fs::path(".") : directory.parent_path());
    }

    // Two attempts: the file as found, then a fresh one after moving a bad file aside.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool fileExisted = Present(m_path);
        std::optional<Problem> problem;
        if (fileExisted) problem = ValidateExisting(m_path);
        if (!problem) {
            int rc = SQLITE_OK;
            DbHandle db = OpenConnection(
                m_path.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
            std::string failure = rc == SQLITE_OK ? Configure(db.get(), m_path)
                                                  : ErrorMessage(db.get());
            if (failure.empty()) {
                if (!fileExisted) SyncDirectory(directory);
                m_db.reset(db.release());
                m_persistent = true;
                if (!Prepare()) {
                    Log::Error(where, "cannot prepare statements: ", ErrorMessage(m_db.get()),
                               "; ", k_inMemoryNote);
                    OpenInMemory(false);
                }
                return;
            }
            // The file is sound (or absent) but cannot be written here.
            problem = Problem{(fileExisted ? "cannot write: " : "cannot create: ") + failure,
                              false};
        }

        if (!problem->fileIsBad || !Present(m_path)) {
            Log::Error(where, problem->reason, "; ", k_inMemoryNote);
            OpenInMemory(true);
            return;
        }
        if (attempt == 1) {
            Log::Error(where, "a fresh file is unusable too: ", problem->reason, "; ",
                       k_inMemoryNote);
            OpenInMemory(false);
            return;
        }
        const fs::path aside = AsideName(m_path);
        if (std::string failure = MoveAside(m_path, aside); !failure.empty()) {
            Log::Error(where, problem->reason, "; ", failure, "; ", k_inMemoryNote);
            OpenInMemory(true);
            return;
        }
        SyncDirectory(directory);
        Log::Error(where, problem->reason, "; moved it aside to ", aside.filename().string(),
                   " and started a fresh store");
    }
}

void KeyValueStore::OpenInMemory(bool copyFile) {
    m_select.reset();
    m_upsert.reset();
    m_delete.reset();
    m_deleteAll.reset();
    m_db.reset();
    m_persistent = false;

    int rc = SQLITE_OK;
    m_db = Database(OpenConnection(":memory:", SQLITE_OPEN_READWRITE, rc).release());
    if (rc != SQLITE_OK) {
        Log::Error("key-value store: cannot open an in-memory database: ",
                   ErrorMessage(m_db.get()), "; every read gives its default");
        m_db.reset();
        return;
    }
    if (copyFile && Present(m_path)) {
        // Keep the player's values for this run when the file is sound but unusable here.
        // `immutable` reads the main file without locks, -shm or -wal, which works even in a
        // read-only folder; writes not yet checkpointed are missed. Best effort: a failed copy
        // leaves an empty store, which is what we would have anyway.
        DbHandle source = OpenConnection(FileUri(m_path) + "?immutable=1",
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
        if (rc == SQLITE_OK && !Validate(source.get())) {
            if (sqlite3_backup* backup =
                    sqlite3_backup_init(m_db.get(), "main", source.get(), "main")) {
                sqlite3_backup_step(backup, -1);
                sqlite3_backup_finish(backup);
            }
        }
    }
    std::string error;
    if (!Exec(m_db.get(),
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value)",
              &error) ||
        !Prepare()) {
        Log::Error("key-value store: cannot set up the in-memory database: ",
                   ErrorMessage(m_db.get()), "; every read gives its default");
        m_select.reset();
        m_upsert.reset();
        m_delete.reset();
        m_deleteAll.reset();
        m_db.reset();
    }
}

bool KeyValueStore::Prepare() {
    auto prepare = [this](const char* sql, Statement& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK;
    };
    return prepare("SELECT kind, value FROM prefs WHERE key = ?1", m_select) &&
           prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   m_upsert) &&
           prepare("DELETE FROM prefs WHERE key = ?1", m_delete) &&
           prepare("DELETE FROM prefs", m_deleteAll);
}

bool KeyValueStore::Check(int rc, std::string_view action, std::string_view key) const {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    if (!m_db) {
        Log::Error("key-value store: ", action, ' ', Quoted(key), " failed: no database");
        return false;
    }
    Log::Error("key-value store: ", m_path.string(), ": ", action, ' ', Quoted(key),
               " failed: ", ErrorMessage(m_db.get()));
    // A failed commit can leave the implicit transaction open; the next setter must not
    // silently join it.
    if (!sqlite3_get_autocommit(m_db.get())) Exec(m_db.get(), "ROLLBACK", nullptr);
    return false;
}

namespace {

// Looks `key` up and calls `onRow(kind, statement)` when it exists. Returns the step result.
template <class OnRow>
int ReadRow(sqlite3_stmt* select, std::string_view key, OnRow&& onRow) {
    StatementUse use(select);
    if (const int rc = BindText(select, 1, key); rc != SQLITE_OK) return rc;
    const int rc = sqlite3_step(select);
    if (rc == SQLITE_ROW) onRow(ColumnText(select, 0), select);
    return rc;
}

// Runs the upsert for one value; `bindValue` binds parameter 3.
template <class BindValue>
int Upsert(sqlite3_stmt* upsert, std::string_view key, std::string_view kind,
           BindValue&& bindValue) {
    StatementUse use(upsert);
    int rc = BindText(upsert, 1, key);
    if (rc == SQLITE_OK) rc = BindText(upsert, 2, kind);
    if (rc == SQLITE_OK) rc = bindValue(upsert);
    if (rc == SQLITE_OK) rc = sqlite3_step(upsert);
    return rc;
}

}  // namespace

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    if (!m_select) return defaultValue;
    int result = defaultValue;
    const int rc = ReadRow(m_select.get(), key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != k_kindInt) return;
        const std::int64_t value = sqlite3_column_int64(row, 1);
        // Only an outside edit can store a wider value; do not wrap it silently.
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
            result = static_cast<int>(value);
        }
    });
    Check(rc, "read", key);
    return result;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!m_select) return defaultValue;
    float result = defaultValue;
    const int rc = ReadRow(m_select.get(), key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != k_kindFloat) return;
        // SQLite stores NaN as NULL.
        result = sqlite3_column_type(row, 1) == SQLITE_NULL
                     ? std::numeric_limits<float>::quiet_NaN()
                     : static_cast<float>(sqlite3_column_double(row, 1));
    });
    Check(rc, "read", key);
    return result;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    if (!m_select) return result;
    const int rc = ReadRow(m_select.get(), key, [&](std::string_view kind, sqlite3_stmt* row) {
        if (kind != k_kindString || sqlite3_column_type(row, 1) == SQLITE_NULL) return;
        result.assign(ColumnText(row, 1));
    });
    Check(rc, "read", key);
    return result;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!m_select) return false;
    bool found = false;
    const int rc =
        ReadRow(m_select.get(), key, [&](std::string_view, sqlite3_stmt*) { found = true; });
    Check(rc, "read", key);
    return found;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    if (!m_upsert) return Check(SQLITE_MISUSE, "set", key);
    const int rc = Upsert(m_upsert.get(), key, k_kindInt,
                          [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
    if (!Check(rc, "set", key)) return false;
    if (Trace::IsOn()) {
        Trace::Line("store.set").Field("key", key).Field("kind", k_kindInt).Field("value", value);
    }
    return true;
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!m_upsert) return Check(SQLITE_MISUSE, "set", key);
    const int rc = Upsert(m_upsert.get(), key, k_kindFloat, [value](sqlite3_stmt* s) {
        return sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
    if (!Check(rc, "set", key)) return false;
    if (Trace::IsOn()) {
        Trace::Line("store.set").Field("key", key).Field("kind", k_kindFloat).Field("value", value);
    }
    return true;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!m_upsert) return Check(SQLITE_MISUSE, "set", key);
    const int rc = Upsert(m_upsert.get(), key, k_kindString,
                          [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
    if (!Check(rc, "set", key)) return false;
    if (Trace::IsOn()) {
        Trace::Line("store.set")
            .Field("key", key)
            .Field("kind", k_kindString)
            .Field("value", value);
    }
    return true;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!m_delete) return Check(SQLITE_MISUSE, "delete", key);
    int rc = SQLITE_OK;
    {
        StatementUse use(m_delete.get());
        rc = BindText(m_delete.get(), 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(m_delete.get());
    }
    if (!Check(rc, "delete", key)) return false;
    if (Trace::IsOn()) Trace::Line("store.delete").Field("key", key);
    return true;
}

bool KeyValueStore::DeleteAll() {
    if (!m_deleteAll) return Check(SQLITE_MISUSE, "delete", "(all keys)");
    int rc = SQLITE_OK;
    {
        StatementUse use(m_deleteAll.get());
        rc = sqlite3_step(m_deleteAll.get());
    }
    if (!Check(rc, "delete", "(all keys)")) return false;
    if (Trace::IsOn()) Trace::Line("store.delete_all");
    return true;
}

bool KeyValueStore::Checkpoint() {
    if (!m_persistent || !m_db) return true;
    int logFrames = 0;
    int copiedFrames = 0;
    // RESTART, not TRUNCATE: the next commits overwrite the log from its start, inside space the
    // file already has, which keeps them at the cost of one fsync (see k_logPreallocationBytes).
    const int rc = sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_RESTART,
                                             &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) {
        Log::Error("key-value store: ", m_path.string(),
                   ": checkpoint failed: ", ErrorMessage(m_db.get()));
        return false;
    }
    if (Trace::IsOn()) Trace::Line("store.checkpoint").Field("frames", copiedFrames);
    return true;
}

KeyValueStore::Durability KeyValueStore::ReadDurability() const {
    Durability out;
    if (!m_db) return out;
    QueryText(m_db.get(), "PRAGMA journal_mode", out.journalMode);
    auto queryInt = [this](const char* sql, int& value) {
        std::string text;
        if (QueryText(m_db.get(), sql, text)) {
            std::from_chars(text.data(), text.data() + text.size(), value);
        }
    };
    queryInt("PRAGMA synchronous", out.synchronous);
    queryInt("PRAGMA wal_autocheckpoint", out.walAutoCheckpoint);
    return out;
}

}  // namespace hex
