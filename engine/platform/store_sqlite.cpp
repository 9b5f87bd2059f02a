#include "engine/platform/store_sqlite.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

namespace hex::store {
namespace {

// Short steps first: the usual holder is the sync worker starting a new log, which takes one
// fsync; then 1 ms steps up to ~200 ms for another process.
int BusyWait(void*, int attempts) {
    constexpr int k_shortAttempts = 100;
    constexpr int k_longAttempts = 200;
    if (attempts < k_shortAttempts) {
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return 1;
    }
    if (attempts < k_shortAttempts + k_longAttempts) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }
    return 0;
}

// Errors that say nothing about the file's contents: another process holds it, or the
// folder does not let us create the -shm index a WAL reader needs.
bool IsAccessError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY;
}

std::optional<Problem> QuickCheck(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
    StatementHandle statement(raw);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const std::string_view verdict = ColumnText(raw, 0);
            if (verdict == "ok") return std::nullopt;
            // The verdict spans lines ("*** in database main ***\nPage 3: ...").
            std::string oneLine(verdict);
            for (char& c : oneLine) {
                if (c == '\n' || c == '\r') c = ' ';
            }
            return Problem{"fails quick_check: " + oneLine};
        }
    }
    return Problem{ErrorMessage(db), !IsAccessError(rc)};
}

// The columns of `table` as "a, b, c" ("" when there is no such table), and whether the
// column named `primaryKey` is the table's primary key.
std::optional<Problem> CheckColumns(sqlite3* db, const std::string& table,
                                    std::string_view expected, std::string_view primaryKey) {
    const std::string sql = "PRAGMA table_info(" + table + ")";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        return Problem{ErrorMessage(db)};
    }
    StatementHandle statement(raw);
    std::string columns;
    bool keyIsPrimary = false;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::string_view name = ColumnText(raw, 1);
        if (!columns.empty()) columns += ", ";
        columns += name;
        if (name == primaryKey && sqlite3_column_int(raw, 5) == 1) keyIsPrimary = true;
    }
    if (rc != SQLITE_DONE) return Problem{ErrorMessage(db), !IsAccessError(rc)};
    if (columns.empty()) return std::nullopt;  // no table yet; it is created later
    if (columns != expected) {
        return Problem{"table " + table + " has columns (" + columns + ") instead of (" +
                       std::string(expected) + ")"};
    }
    if (!keyIsPrimary) {
        return Problem{"table " + table + " does not have " + std::string(primaryKey) +
                       " as its primary key"};
    }
    return std::nullopt;
}

}  // namespace

DbHandle OpenConnection(const std::string& name, int flags, int& rc) {
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);  // sqlite3 hands out a handle even on failure; it must be closed
    if (db) SetShortBusyWait(db.get());
    return db;
}

void SetShortBusyWait(sqlite3* db) { sqlite3_busy_handler(db, BusyWait, nullptr); }

std::string ErrorMessage(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    if (error) *error = ErrorMessage(db);
    return false;
}

bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    StatementHandle statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return false;
    out = ColumnText(raw, 0);
    return true;
}

std::optional<std::int64_t> QueryInt(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    StatementHandle statement(raw);
    if (sqlite3_step(raw) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(raw, 0);
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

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

std::optional<Problem> Validate(sqlite3* db) {
    if (auto problem = QuickCheck(db)) return problem;
    if (auto problem = CheckColumns(db, "prefs", "key, kind, value", "key")) return problem;
    return CheckColumns(db, "prefs_meta", "id, commits, generation", "id");
}

std::optional<Problem> ValidateExisting(const fs::path& file) {
    // A log without the file it belongs to: SQLite would delete the log and open an empty
    // store, so every value in it would be gone without a word. Keep both for inspection.
    const fs::path wal = WithSuffix(file, "-wal");
    if (FileSize(file) == 0 && FileSize(wal) > 0) {
        return Problem{"the file is empty but its write-ahead log holds " +
                       std::to_string(FileSize(wal)) + " bytes"};
    }
    int rc = SQLITE_OK;
    DbHandle db = OpenConnection(file.string(), SQLITE_OPEN_READONLY, rc);
    std::optional<Problem> problem =
        rc == SQLITE_OK ? Validate(db.get()) : Problem{ErrorMessage(db.get()), !IsAccessError(rc)};
    if (problem && !problem->fileIsBad) problem->reason = "cannot read: " + problem->reason;
    return problem;
}

std::optional<std::int64_t> ReadCommits(sqlite3* db) {
    const std::optional<std::int64_t> tables =
        QueryInt(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs_meta'");
    if (!tables) return std::nullopt;
    if (*tables == 0) return 0;
    return QueryInt(db, "SELECT coalesce((SELECT commits FROM prefs_meta WHERE id = 1), 0)");
}

DbHandle LoadCopy(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read: " + std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    const std::uintmax_t size = FileSize(file);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size ? size : 1));
    if (!bytes) {
        error = "out of memory";
        return nullptr;
    }
    in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) {
        sqlite3_free(bytes);
        error = "cannot read: short read";
        return nullptr;
    }
    // Bytes 18 and 19 of the header say "write-ahead log"; a copy in memory has none and
    // would refuse to open, so mark it as an ordinary database.
    static constexpr char k_magic[] = "SQLite format 3";
    if (size >= 100 && std::memcmp(bytes, k_magic, sizeof k_magic) == 0) {
        if (bytes[18] == 2) bytes[18] = 1;
        if (bytes[19] == 2) bytes[19] = 1;
    }
    int rc = SQLITE_OK;
    DbHandle db = OpenConnection(":memory:", SQLITE_OPEN_READWRITE, rc);
    if (rc != SQLITE_OK) {
        sqlite3_free(bytes);
        error = ErrorMessage(db.get());
        return nullptr;
    }
    // Ownership of `bytes` passes to SQLite, even when deserialising fails.
    rc = sqlite3_deserialize(db.get(), "main", bytes, static_cast<sqlite3_int64>(size),
                             static_cast<sqlite3_int64>(size),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK) {
        error = ErrorMessage(db.get());
        return nullptr;
    }
    if (std::optional<Problem> problem = Validate(db.get())) {
        error = problem->reason;
        return nullptr;
    }
    return db;
}

bool Present(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

std::uintmax_t FileSize(const fs::path& path) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

void SyncDirectory(const fs::path& directory) {
    const fs::path folder = directory.empty() ? fs::path(".") : directory;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Writable(const fs::path& file) { return ::access(file.c_str(), W_OK) == 0; }

bool FolderWritable(const fs::path& folder) {
    const fs::path path = folder.empty() ? fs::path(".") : folder;
    return ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace hex::store
