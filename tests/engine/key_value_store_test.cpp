#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards even when a test left it read-only.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> s_counter{0};
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? test->name() : "x";
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        m_path = fs::path(testing::TempDir()) / ("hexdrop-kvs-" + std::to_string(::getpid()) +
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

// Captures the trace (store events and the log, which the trace mirrors) while alive.
class TraceCapture {
public:
    explicit TraceCapture(const fs::path& file) : m_file(file) {
        std::string error;
        m_open = Trace::Open(m_file.string(), &error);
        EXPECT_TRUE(m_open) << error;
    }
    ~TraceCapture() { Trace::Close(); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Stops capturing and returns every line written.
    std::vector<nlohmann::json> Stop() {
        Trace::Close();
        std::vector<nlohmann::json> lines;
        std::ifstream in(m_file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    std::vector<std::string> StopAndTakeErrors() {
        std::vector<std::string> errors;
        for (const auto& line : Stop()) {
            if (line["event"] == "log" && line["level"] == "error") {
                errors.push_back(line["message"].get<std::string>());
            }
        }
        return errors;
    }

private:
    fs::path m_file;
    bool m_open = false;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

std::vector<fs::path> AsideFiles(const fs::path& folder) {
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

// The value of `key` in the main database file alone, ignoring its write-ahead log: what has
// been checkpointed. Reads a copy, so the live files are not touched.
std::optional<std::string> CheckpointedValue(const fs::path& file, const std::string& key) {
    static int s_copies = 0;
    const fs::path copyFolder = file.parent_path() / ("main-only-" + std::to_string(s_copies++));
    fs::create_directories(copyFolder);
    fs::copy_file(file, copyFolder / "prefs.sqlite3");
    std::optional<std::string> value;
    {
        RawDb raw(copyFolder / "prefs.sqlite3");
        // Before the first checkpoint even the table exists only in the log.
        if (!raw.Query("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").empty()) {
            const auto rows = raw.Query("SELECT value FROM prefs WHERE key = '" + key + "'");
            if (!rows.empty()) value = rows[0][0];
        }
    }
    fs::remove_all(copyFolder);
    return value;
}

// Runs `body` in a forked child and returns what it reports ("" = all good). When the tests run
// as root, where permission bits do not apply, the child first becomes an unprivileged user;
// nullopt when that is not possible here.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& body) {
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
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "child died";
    if (report == "\x01") return std::nullopt;
    return report;
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

class KeyValueStoreTest : public testing::Test {
protected:
    ScratchFolder m_folder;
    fs::path File() const { return m_folder.Path() / "prefs.sqlite3"; }
};

TEST_F(KeyValueStoreTest, EveryKindRoundTripsExactlyAndSurvivesReopening) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()}, {"", -1}, {"schlüssel mit leerzeichen", 7}};
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()}};
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"utf8", "h\xC3\xA9llo \xF0\x9F\x8C\x8A"},
        {"with nul", std::string("a\0b", 3)},
        {"quote", "it's \"quoted\"; DROP TABLE prefs;--"},
        {"long", std::string(100000, 'x')},
        {std::string("key\0nul", 7), "value"}};

    auto expectAll = [&](const KeyValueStore& store) {
        for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 12345), value) << key;
        for (const auto& [key, value] : floats) {
            EXPECT_TRUE(SameFloat(store.GetFloat(key, 12345.0f), value)) << key;
        }
        for (const auto& [key, value] : strings) {
            EXPECT_EQ(store.GetString(key, "default"), value) << key;
        }
    };
    {
        KeyValueStore store(m_folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& [key, value] : ints) EXPECT_TRUE(store.SetInt(key, value)) << key;
        for (const auto& [key, value] : floats) EXPECT_TRUE(store.SetFloat(key, value)) << key;
        for (const auto& [key, value] : strings) EXPECT_TRUE(store.SetString(key, value)) << key;
        expectAll(store);
    }
    KeyValueStore reopened(m_folder.Path());
    expectAll(reopened);
}

TEST_F(KeyValueStoreTest, GettersGiveTheDefaultForAbsentKeysAndForOtherKinds) {
    KeyValueStore store(m_folder.Path());
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetFloat("absent"), 0.0f);
    EXPECT_EQ(store.GetString("absent"), "");
    EXPECT_EQ(store.GetInt("absent", 5), 5);
    EXPECT_EQ(store.GetFloat("absent", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("absent", "fallback"), "fallback");

    ASSERT_TRUE(store.SetInt("an int", 3));
    ASSERT_TRUE(store.SetFloat("a float", 2.5f));
    ASSERT_TRUE(store.SetString("a string", "7"));
    EXPECT_EQ(store.GetFloat("an int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("an int", "d"), "d");
    EXPECT_EQ(store.GetInt("a float", -1), -1);
    EXPECT_EQ(store.GetString("a float", "d"), "d");
    EXPECT_EQ(store.GetInt("a string", -1), -1);
    EXPECT_EQ(store.GetFloat("a string", -1.0f), -1.0f);
}

TEST_F(KeyValueStoreTest, SettingAnotherKindReplacesTheValue) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("slot", 1));
    ASSERT_TRUE(store.SetString("slot", "now a string"));
    EXPECT_EQ(store.GetInt("slot", 99), 99);
    EXPECT_EQ(store.GetString("slot"), "now a string");
    ASSERT_TRUE(store.SetFloat("slot", 0.25f));
    EXPECT_EQ(store.GetString("slot", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("slot"), 0.25f);

    RawDb raw(File());
    EXPECT_EQ(raw.Query("SELECT kind, value FROM prefs WHERE key = 'slot'"),
              (std::vector<std::vector<std::string>>{{"float", "0.25"}}));
}

TEST_F(KeyValueStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
    {
        KeyValueStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetString("b", ""));  // an empty value is still a key
        ASSERT_TRUE(store.SetFloat("c", 0.0f));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));

        EXPECT_TRUE(store.DeleteKey("a"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_TRUE(store.DeleteKey("never there"));
    }
    {
        KeyValueStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        EXPECT_TRUE(store.HasKey("c"));
        EXPECT_TRUE(store.DeleteAll());
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_TRUE(store.SetInt("after", 2));  // the table is still there
    }
    KeyValueStore store(m_folder.Path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_EQ(store.GetInt("after"), 2);
}

TEST_F(KeyValueStoreTest, FileIsWalWithFullSyncAndRowsCarryTheirKind) {
    KeyValueStore store(m_folder.Path());
    EXPECT_EQ(store.Path(), File());
    const KeyValueStore::Durability durability = store.ReadDurability();
    EXPECT_EQ(durability.journalMode, "wal");
    EXPECT_EQ(durability.synchronous, 2);  // FULL
    EXPECT_EQ(durability.walAutoCheckpoint, 0);

    ASSERT_TRUE(store.SetInt("coins", 250));
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    ASSERT_TRUE(store.SetString("skin", "pirate"));

    // Another connection sees the rows while the store is still open: each setter committed.
    RawDb raw(File());
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    EXPECT_EQ(raw.Query("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
              (std::vector<std::vector<std::string>>{
                  {"key", "TEXT", "0", "1"}, {"kind", "TEXT", "1", "0"}, {"value", "", "0", "0"}}));
    EXPECT_EQ(raw.Query("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"coins", "int", "integer", "250"},
                                                     {"skin", "string", "text", "pirate"},
                                                     {"volume", "float", "real", "0.5"}}));
}

TEST_F(KeyValueStoreTest, WritesStayInTheLogUntilCheckpoint) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("level", 4));
    ASSERT_TRUE(fs::exists(m_folder.Path() / "prefs.sqlite3-wal"));
    EXPECT_EQ(CheckpointedValue(File(), "level"), std::nullopt);

    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    EXPECT_TRUE(store.Checkpoint());
    const auto lines = trace.Stop();
    EXPECT_EQ(CheckpointedValue(File(), "level"), "4");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "store.checkpoint");

    // After a checkpoint the log starts over; the store must read the newer value from it.
    ASSERT_TRUE(store.SetInt("level", 5));
    EXPECT_EQ(CheckpointedValue(File(), "level"), "4");
    EXPECT_EQ(store.GetInt("level"), 5);
}

TEST_F(KeyValueStoreTest, SuccessfulWritesAreTraced) {
    KeyValueStore store(m_folder.Path());
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    ASSERT_TRUE(store.SetInt("coins", 12));
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    ASSERT_TRUE(store.SetString("skin", "pirate"));
    ASSERT_TRUE(store.DeleteKey("coins"));
    ASSERT_TRUE(store.DeleteAll());
    store.GetInt("skin");  // reads are not traced

    std::vector<nlohmann::json> lines = trace.Stop();
    for (auto& line : lines) {
        line.erase("t");
        line.erase("frame");
    }
    EXPECT_EQ(lines, (std::vector<nlohmann::json>{
                         {{"event", "store.set"}, {"key", "coins"}, {"kind", "int"}, {"value", 12}},
                         {{"event", "store.set"},
                          {"key", "volume"},
                          {"kind", "float"},
                          {"value", 0.5}},
                         {{"event", "store.set"},
                          {"key", "skin"},
                          {"kind", "string"},
                          {"value", "pirate"}},
                         {{"event", "store.delete"}, {"key", "coins"}},
                         {{"event", "store.delete_all"}}}));
}

TEST_F(KeyValueStoreTest, FailedWriteReturnsFalseLogsOneLineAndKeepsTheOldValue) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("coins", 1));

    RawDb other(File());
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock, as a second game would
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    EXPECT_FALSE(store.SetInt("coins", 2));
    EXPECT_FALSE(store.DeleteKey("coins"));
    const auto lines = trace.Stop();
    ASSERT_TRUE(other.Exec("ROLLBACK"));

    std::vector<std::string> errors;
    for (const auto& line : lines) {
        EXPECT_NE(line["event"], "store.set") << "a failed write was traced as done";
        if (line["event"] == "log") errors.push_back(line["message"]);
    }
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("\"coins\""), std::string::npos) << error;
        EXPECT_NE(error.find("database is locked"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_TRUE(store.SetInt("coins", 3));
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST_F(KeyValueStoreTest, ValueWhoseSetterReturnedSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        KeyValueStore store(m_folder.Path());
        // The checkpoint makes the later commits overwrite the start of an older log, the
        // layout recovery has to get right.
        const bool ok = store.SetInt("coins", 1) && store.SetInt("gems", 2) &&
                        store.Checkpoint() && store.SetInt("coins", 1234) &&
                        store.SetString("skin", "pirate");
        const char report = ok ? '1' : '0';
        [[maybe_unused]] const auto written = ::write(fds[1], &report, 1);
        for (;;) ::pause();  // killed here, with the store still open
    }
    ::close(fds[1]);
    char report = 0;
    const ssize_t got = ::read(fds[0], &report, 1);
    ::close(fds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 1);
    ASSERT_EQ(report, '1');
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // The last values exist only in the log the dead process left behind.
    EXPECT_EQ(CheckpointedValue(File(), "coins"), "1");
    EXPECT_EQ(CheckpointedValue(File(), "skin"), std::nullopt);
    KeyValueStore store(m_folder.Path());
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetInt("gems"), 2);
    EXPECT_EQ(store.GetString("skin"), "pirate");
}

struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reason;  // expected in the error line
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class KeyValueStoreBadFileTest : public testing::TestWithParam<BadFileCase> {
protected:
    ScratchFolder m_folder;
};

TEST_P(KeyValueStoreBadFileTest, IsReportedMovedAsideKeptIntactAndReplaced) {
    const fs::path file = m_folder.Path() / "prefs.sqlite3";
    GetParam().make(file);
    const std::string originalBytes = ReadBytes(file);
    const fs::path wal = m_folder.Path() / "prefs.sqlite3-wal";
    const std::string walBytes = "stale log that must travel with its file";
    WriteBytes(wal, walBytes);

    std::vector<std::string> errors;
    {
        TraceCapture trace(m_folder.Path() / "trace.jsonl");
        KeyValueStore store(m_folder.Path());
        errors = trace.StopAndTakeErrors();
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.GetInt("coins", -1), -1);
        EXPECT_TRUE(store.SetInt("coins", 5));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("moved it aside"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];

    const std::vector<fs::path> aside = AsideFiles(m_folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), originalBytes);
    fs::path asideWal = aside[0];
    asideWal += "-wal";
    EXPECT_EQ(ReadBytes(asideWal), walBytes);

    KeyValueStore reopened(m_folder.Path());
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    EXPECT_EQ(AsideFiles(m_folder.Path()).size(), 1u) << "the fresh file was taken for bad";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreBadFileTest,
    testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& file) {
                        std::string bytes;
                        for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37) % 251);
                        WriteBytes(file, bytes);
                    },
                    "file is not a database"},
        BadFileCase{"WrongColumns",
                    [](const fs::path& file) {
                        RawDb raw(file);
                        raw.Exec("CREATE TABLE prefs(name TEXT PRIMARY KEY, data)");
                        raw.Exec("INSERT INTO prefs VALUES('coins', 10)");
                    },
                    "table prefs has columns (name, data) instead of (key, kind, value)"},
        BadFileCase{"DamagedPage",
                    [](const fs::path& file) {
                        {
                            RawDb raw(file);
                            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT "
                                     "NULL, value)");
                            for (int i = 0; i < 200; ++i) {
                                raw.Exec("INSERT INTO prefs VALUES('k" + std::to_string(i) +
                                         "', 'string', '" + std::string(100, 'v') + "')");
                            }
                        }
                        // Page 3 is a leaf of the table; the schema on page 1 stays readable.
                        std::string bytes = ReadBytes(file);
                        ASSERT_GT(bytes.size(), 3u * 4096u);
                        std::fill_n(bytes.begin() + 2 * 4096, 4096, '\xff');
                        WriteBytes(file, bytes);
                    },
                    "fails quick_check"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    const fs::path blocker = m_folder.Path() / "not-a-folder";
    WriteBytes(blocker, "a file where the data folder should be");

    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    KeyValueStore store(blocker / "data");
    const auto errors = trace.StopAndTakeErrors();
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("running in memory"), std::string::npos) << errors[0];

    // Still a working store for this run.
    EXPECT_TRUE(store.SetInt("coins", 9));
    EXPECT_EQ(store.GetInt("coins"), 9);
    EXPECT_TRUE(store.Checkpoint());
    EXPECT_EQ(store.ReadDurability().journalMode, "memory");
    EXPECT_EQ(ReadBytes(blocker), "a file where the data folder should be");
}

TEST_F(KeyValueStoreTest, BadFileThatCannotBeMovedIsLeftAloneAndStoreRunsInMemory) {
    const fs::path data = m_folder.Path() / "data";
    fs::create_directories(data);
    const std::string garbage(4096, '\x5a');
    WriteBytes(data / "prefs.sqlite3", garbage);
    // The trace goes where the unprivileged child may write.
    const fs::path traceFolder = m_folder.Path() / "trace";
    fs::create_directories(traceFolder);
    fs::permissions(traceFolder, fs::perms::all);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);

    const std::optional<std::string> report = RunUnprivileged([&]() -> std::string {
        TraceCapture trace(traceFolder / "trace.jsonl");
        KeyValueStore store(data);
        const auto errors = trace.StopAndTakeErrors();
        if (store.IsPersistent()) return "store claims to be persistent";
        if (errors.size() != 1) {
            return "expected one error line, got " + std::to_string(errors.size());
        }
        if (errors[0].find("running in memory") == std::string::npos ||
            errors[0].find((data / "prefs.sqlite3").string()) == std::string::npos) {
            return "unexpected error line: " + errors[0];
        }
        if (!store.SetInt("coins", 3) || store.GetInt("coins") != 3) return "memory store broken";
        return "";
    });
    if (!report) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*report, "");
    EXPECT_EQ(ReadBytes(data / "prefs.sqlite3"), garbage);
    EXPECT_TRUE(AsideFiles(data).empty());
}

TEST_F(KeyValueStoreTest, SoundFileInReadOnlyFolderKeepsItsValuesInMemory) {
    const fs::path data = m_folder.Path() / "data";
    {
        KeyValueStore store(data);
        ASSERT_TRUE(store.SetInt("coins", 77));
    }
    const std::string bytes = ReadBytes(data / "prefs.sqlite3");
    fs::permissions(data / "prefs.sqlite3", fs::perms::owner_read | fs::perms::group_read |
                                                fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);

    const std::optional<std::string> report = RunUnprivileged([&]() -> std::string {
        KeyValueStore store(data);
        if (store.IsPersistent()) return "store claims to be persistent";
        if (store.GetInt("coins") != 77) {
            return "saved value lost: got " + std::to_string(store.GetInt("coins"));
        }
        if (!store.SetInt("coins", 78) || store.GetInt("coins") != 78) return "memory store broken";
        return "";
    });
    if (!report) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*report, "");
    EXPECT_EQ(ReadBytes(data / "prefs.sqlite3"), bytes);
    EXPECT_TRUE(AsideFiles(data).empty());
}

}  // namespace
}  // namespace hex
