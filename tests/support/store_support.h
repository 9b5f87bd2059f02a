#pragma once
// Helpers for tests of the key-value store: scratch folders, a raw second connection to see what
// is really on disk, trace capture, and child processes that are killed or run unprivileged.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "support/trace_capture.h"

namespace hex::testing {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards even when a test left it read-only.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> s_counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "x";
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        m_path = fs::path(::testing::TempDir()) / ("hexdrop-kvs-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(s_counter++) + "-" + name);
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(m_path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// A second, independent connection to a file, to see what is really on disk.
class RawDb {
public:
    explicit RawDb(const fs::path& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(m_db);
        }
    }
    ~RawDb() { sqlite3_close_v2(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) {
        return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // All rows of a query, each column as text ("NULL" for null).
    std::vector<std::vector<std::string>> Query(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.push_back(text ? text : "NULL");
            }
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
};

inline std::vector<fs::path> AsideFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// The value of `key` in a database file alone, ignoring any write-ahead log beside it: for the
// main file, what has been checkpointed. Reads a copy, so the live files are not touched.
inline std::optional<std::string> ValueInFileAlone(const fs::path& file, const std::string& key) {
    static int s_copies = 0;
    const fs::path copyFolder = file.parent_path() / ("file-only-" + std::to_string(s_copies++));
    fs::create_directories(copyFolder);
    fs::copy_file(file, copyFolder / "copy.sqlite3");
    std::optional<std::string> value;
    {
        RawDb raw(copyFolder / "copy.sqlite3");
        // Before the first checkpoint even the table exists only in the log.
        if (!raw.Query("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").empty()) {
            const auto rows = raw.Query("SELECT value FROM prefs WHERE key = '" + key + "'");
            if (!rows.empty()) value = rows[0][0];
        }
    }
    fs::remove_all(copyFolder);
    return value;
}

// The write end of the pipe to the parent, in a child of RunAndKill.
inline int& ChildReportFd() {
    static int fd = -1;
    return fd;
}

// From inside a RunAndKill body (or code it calls): reports to the parent and waits there, in
// the middle of whatever the child was doing, to be killed.
[[noreturn]] inline void ReportAndWaitForKill(const std::string& report) {
    const std::string line = report + "\n";
    [[maybe_unused]] const auto written = ::write(ChildReportFd(), line.data(), line.size());
    for (;;) ::pause();
}

// Runs `body` in a forked child, which ends by calling ReportAndWaitForKill ("" = all good)
// with its store still open, and kills it with SIGKILL there: what a crash leaves on disk (a
// power cut loses more; tests damage the files further to show that). Returns the report, or
// what went wrong with the child.
inline std::string RunAndKill(const std::function<void()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        ChildReportFd() = fds[1];
        body();
        ReportAndWaitForKill("the child returned instead of waiting to be killed");
    }
    ::close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; report.find('\n') == std::string::npos &&
                    (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) return "child was not killed";
    if (report.empty()) return "child reported nothing";
    report.pop_back();
    return report;
}

// Runs `body` in a forked child and returns what it reports ("" = all good). When the tests run
// as root, where permission bits do not apply, the child first becomes an unprivileged user;
// nullopt when that is not possible here.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(fds[0]);
        std::string report;
        constexpr gid_t k_nobodyGroup = 65534;
        constexpr uid_t k_nobodyUser = 65534;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(k_nobodyGroup) != 0 ||
             ::setuid(k_nobodyUser) != 0)) {
            report = "\x01";  // cannot drop privileges
        } else {
            report = body();
        }
        [[maybe_unused]] const auto written = ::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "child died";
    if (report == "\x01") return std::nullopt;
    return report;
}

// Lets an unprivileged child (see RunUnprivileged) into a folder: read and list it, and write
// it when `writable`.
inline void OpenFolderToOthers(const fs::path& folder, bool writable) {
    fs::perms perms = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    if (writable) perms |= fs::perms::group_write | fs::perms::others_write;
    fs::permissions(folder, perms);
}

}  // namespace hex::testing
