// The key-value store: values and kinds, durability (commits, sync points, a killed process),
// batches, failed writes, and files that cannot be used. Recovery from damaged files, read-only
// files and values that do not read are in key_value_store_recovery_test.cpp.

#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "support/store_support.h"

namespace hex {
namespace {

namespace fs = std::filesystem;
using testing::AsideFiles;
using testing::RawDb;
using testing::ReadBytes;
using testing::RunAndKill;
using testing::RunUnprivileged;
using testing::ScratchFolder;
using testing::TraceCapture;
using testing::ValueInFileAlone;
using testing::WriteBytes;

// Plain == would not do here: it takes -0.0f for 0.0f and calls NaN unequal to itself. For (-0.0f,
// 0.0f) a == b holds, but the sign bits differ, so the result is false; two NaNs count as the
// same.
bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// no store file. Stores are locals of the test body and so are closed before m_folder is
// destroyed.
class KeyValueStoreTest : public ::testing::Test {
protected:
    ScratchFolder m_folder;
    // Must match the file name the store picks inside its folder; the test of Path() below checks
    // that the two agree.
    fs::path File() const { return m_folder.Path() / "prefs.sqlite3"; }
};

// The tests where the sync worker runs beside the caller (CI runs *ThreadTest suites under the
// thread sanitizer).
using KeyValueStoreThreadTest = KeyValueStoreTest;

// The defaults passed to the getters (12345, 12345.0f, "default") equal none of the stored values,
// so a lost key or a wrong kind cannot pass for a match.
TEST_F(KeyValueStoreTest, EveryKindRoundTripsExactlyAndSurvivesReopening) {
    // The empty string and a name with spaces and a non-ASCII letter are legal keys. The limits of
    // int show that nothing is narrowed on the way to SQLite's 64-bit integers.
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()}, {"", -1}, {"schlüssel mit leerzeichen", 7}};
    // SQLite keeps reals as doubles. Each float converts to double and back without loss, so even
    // 0.1f must come back bit for bit; a tolerance here would hide a conversion through text.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"largest", std::numeric_limits<float>::max()},
        {"tiniest", std::numeric_limits<float>::denorm_min()},
        {"infinite", -std::numeric_limits<float>::infinity()}};
    // The strings with a NUL inside are built with an explicit length (3 and 7), since building
    // them from the literal alone would stop at the NUL. The quoted text would break any statement
    // it was pasted into, so it only survives if it is passed as data.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"utf8", "h\xC3\xA9llo \xF0\x9F\x8C\x8A"},
        {"with nul", std::string("a\0b", 3)},
        {"quote", "it's \"quoted\"; DROP TABLE prefs;--"},
        {"long", std::string(100000, 'x')},
        {std::string("key\0nul", 7), "value"}};

    // Run twice, on the store that wrote the values and on a second one opened on the same folder,
    // so both views are held to the same lists.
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
        // The inner scope closes this store before the next one opens, so the second round of
        // reads cannot be served from this object's memory.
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

// Getters do not convert between kinds and do not report a mismatch: a key of another kind reads
// just like an absent one. Callers who need to tell the two apart have HasKey.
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
    // The text "7" would parse as a number, yet GetInt must still give its default of -1 for it.
    ASSERT_TRUE(store.SetString("a string", "7"));
    EXPECT_EQ(store.GetFloat("an int", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("an int", "d"), "d");
    EXPECT_EQ(store.GetInt("a float", -1), -1);
    EXPECT_EQ(store.GetString("a float", "d"), "d");
    EXPECT_EQ(store.GetInt("a string", -1), -1);
    EXPECT_EQ(store.GetFloat("a string", -1.0f), -1.0f);
}

// A key has one row, and the kind is stored with the value. Writing another kind must change both,
// or the old getter would go on finding a value.
TEST_F(KeyValueStoreTest, SettingAnotherKindReplacesTheValue) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("slot", 1));
    ASSERT_TRUE(store.SetString("slot", "now a string"));
    EXPECT_EQ(store.GetInt("slot", 99), 99);
    EXPECT_EQ(store.GetString("slot"), "now a string");
    ASSERT_TRUE(store.SetFloat("slot", 0.25f));
    EXPECT_EQ(store.GetString("slot", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("slot"), 0.25f);

    // A second connection looks at the row itself. One result row shows that the two earlier kinds
    // left nothing behind, and 0.25 is exact in binary, so its text form is exact as well.
    RawDb raw(File());
    EXPECT_EQ(raw.Query("SELECT kind, value FROM prefs WHERE key = 'slot'"),
              (std::vector<std::vector<std::string>>{{"float", "0.25"}}));
}

// Three stores in turn on one folder: the first deletes one key, the second clears the rest, the
// third checks what is left. Each reopening shows that the step before it reached the file.
TEST_F(KeyValueStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
    {
        KeyValueStore store(m_folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        ASSERT_TRUE(store.SetInt("a", 1));
        ASSERT_TRUE(store.SetString("b", ""));  // an empty value is still a key
        // Like the empty string above, 0.0f equals what GetFloat gives for an absent key; HasKey
        // must still tell them apart after the reopening.
        ASSERT_TRUE(store.SetFloat("c", 0.0f));
        EXPECT_TRUE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));

        EXPECT_TRUE(store.DeleteKey("a"));
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", -1), -1);
        // Deleting an absent key is a success, not an error, so callers need no HasKey check
        // first.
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

TEST_F(KeyValueStoreTest, FileIsWalWithNormalSyncAndRowsCarryTheirKindAndCommitCount) {
    KeyValueStore store(m_folder.Path());
    EXPECT_EQ(store.Path(), File());
    // The settings are read through the store because the sync level and the automatic checkpoint
    // belong to a connection, not to the file; a raw connection would report its own.
    const KeyValueStore::Durability durability = store.ReadDurability();
    EXPECT_EQ(durability.journalMode, "wal");
    EXPECT_EQ(durability.synchronous, 1);  // NORMAL: commits are not synced on this thread
    // Zero turns off SQLite's own checkpoints, so no commit moves pages from the log to the
    // database file. That work is left to the sync points.
    EXPECT_EQ(durability.walAutoCheckpoint, 0);

    ASSERT_TRUE(store.SetInt("coins", 250));
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    ASSERT_TRUE(store.SetString("skin", "pirate"));
    // One commit for each of the three setters; opening the store and creating its tables do not
    // count.
    EXPECT_EQ(store.CommitCount(), 3);

    // Another connection sees the rows while the store is still open: each setter committed.
    RawDb raw(File());
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    // The name notnull is quoted because it is also an SQLite operator. The key column reports 0
    // there although it is the primary key, as SQLite does not make a TEXT primary key NOT NULL by
    // itself. The value column has no declared type, so integers, reals and texts are kept as they
    // were bound.
    EXPECT_EQ(raw.Query("SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')"),
              (std::vector<std::vector<std::string>>{
                  {"key", "TEXT", "0", "1"}, {"kind", "TEXT", "1", "0"}, {"value", "", "0", "0"}}));
    // Checks the kind column against typeof(value): the label and SQLite's storage class must
    // agree for each row. ORDER BY fixes the order, which SQLite otherwise leaves open.
    EXPECT_EQ(raw.Query("SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"coins", "int", "integer", "250"},
                                                     {"skin", "string", "text", "pirate"},
                                                     {"volume", "float", "real", "0.5"}}));
    // The counter lives in a table of its own and must agree with CommitCount() above.
    EXPECT_EQ(raw.Query("SELECT commits FROM prefs_meta"),
              (std::vector<std::vector<std::string>>{{"3"}}));
}

// Follows one value through its three places: first only in the log, then after a sync point in
// the database file and in the snapshot, then newer in the log than in either.
TEST_F(KeyValueStoreThreadTest, SyncPointCheckpointsTheLogAndKeepsASnapshot) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("level", 4));
    ASSERT_TRUE(fs::exists(m_folder.Path() / "prefs.sqlite3-wal"));
    // The value is committed but still only in the log, so the database file taken without its log
    // does not have it yet.
    EXPECT_EQ(ValueInFileAlone(File(), "level"), std::nullopt);
    EXPECT_FALSE(fs::exists(store.SnapshotPath()));

    // Starts after the first write, so that the only line expected in the trace is the sync
    // itself.
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    store.RequestSync(SyncPoint::LevelEnd);
    // The sync runs on a worker, so the trace and the files may be looked at only once this
    // returns. Without the wait the checks below would race with it.
    EXPECT_TRUE(store.WaitForSync());
    std::vector<nlohmann::json> lines = trace.Stop();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "store.sync");
    EXPECT_EQ(lines[0]["point"], "level_end");
    EXPECT_EQ(ValueInFileAlone(File(), "level"), "4");
    EXPECT_EQ(store.SnapshotPath(), File().string() + ".snapshot");
    EXPECT_EQ(ValueInFileAlone(store.SnapshotPath(), "level"), "4");

    // Later writes go to the log only, until the next sync point.
    ASSERT_TRUE(store.SetInt("level", 5));
    EXPECT_EQ(ValueInFileAlone(File(), "level"), "4");
    EXPECT_EQ(ValueInFileAlone(store.SnapshotPath(), "level"), "4");
    // The store itself reads through the log, so it gives 5 while both files still hold 4.
    EXPECT_EQ(store.GetInt("level"), 5);
}

// Automatic checkpoints are off, so the sync points are all that keeps the log from growing
// without end.
TEST_F(KeyValueStoreThreadTest, LogStartsOverAfterEachSyncPointInsteadOfGrowing) {
    KeyValueStore store(m_folder.Path());
    const std::string value(3000, 'v');  // about one page per commit, plus the counter's
    // Within one level the log takes about 50 commits of two 4 KB pages, some 400 KB, which fits
    // in the limit below. Only a log that runs on from level to level would pass it.
    for (int level = 0; level < 20; ++level) {
        for (int i = 0; i < 50; ++i) {
            ASSERT_TRUE(store.SetString("key" + std::to_string(i), value + std::to_string(level)));
        }
        store.RequestSync(SyncPoint::LevelEnd);
        ASSERT_TRUE(store.WaitForSync());
    }
    // 1000 commits of two pages would make an 8 MB log; started over at every sync point it
    // stays within the 1 MB it reserves.
    EXPECT_LE(fs::file_size(m_folder.Path() / "prefs.sqlite3-wal"), 1u << 20);
    // Each level overwrites the same 50 keys with its own number at the end, so the last of the 20
    // levels, 19, must win.
    EXPECT_EQ(store.GetString("key7"), value + "19");
}

// Holds SQLite's checkpoint lock on a store's index (byte 121 of the -shm file, as the WAL
// format documents it) from a child process, so that no checkpoint can run until Release().
// The lock must come from another process: POSIX locks never conflict within one.
class CheckpointLockHolder {
public:
    // Forks a child that takes the lock and reports back through one pipe, then waits on the other
    // to be let go. The parent reads that report before the constructor returns, so Held() is
    // settled from then on. The file must already exist, which means the store has to be open
    // first.
    explicit CheckpointLockHolder(const fs::path& shm) {
        int toChild[2];
        int toParent[2];
        // On failure m_held stays false and m_child stays 0, so the test stops at its check of
        // Held() and Release() has nothing to do.
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        m_child = ::fork();
        if (m_child == 0) {
            const int fd = ::open(shm.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 121;
            lock.l_len = 1;
            // F_SETLK gives up at once if someone else has the lock, where F_SETLKW would wait.
            // The child therefore always gets to report '1' or '0', and the parent does not hang
            // on its read.
            const char held = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? '1' : '0';
            [[maybe_unused]] auto n = ::write(toParent[1], &held, 1);
            char release = 0;
            // Blocks until Release() writes its byte. The lock lasts as long as this process, so
            // nothing needs to unlock it. Leaving through _exit keeps the child from running the
            // destructors and exit handlers it copied from the test program.
            n = ::read(toChild[0], &release, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_release = toChild[1];
        char held = 0;
        // The parent has closed its own copy of the write end, so if the child dies without
        // reporting, this read returns 0 instead of blocking, and the lock counts as not held.
        m_held = ::read(toParent[0], &held, 1) == 1 && held == '1';
        ::close(toParent[0]);
    }
    ~CheckpointLockHolder() { Release(); }
    // A copy would write to and close the same pipe and wait for the same child a second time.
    CheckpointLockHolder(const CheckpointLockHolder&) = delete;
    CheckpointLockHolder& operator=(const CheckpointLockHolder&) = delete;

    bool Held() const { return m_held; }
    // Returns only after waitpid has seen the child end, so the lock is certainly gone when the
    // caller goes on. May be called more than once; the destructor relies on that after an
    // explicit call.
    void Release() {
        // Covers three cases: no fork was reached or the lock was already released (0), and fork
        // failed (-1). Passing -1 on to waitpid would wait for any child at all.
        if (m_child <= 0) return;
        [[maybe_unused]] auto n = ::write(m_release, "x", 1);
        ::close(m_release);
        ::waitpid(m_child, nullptr, 0);
        m_child = 0;
    }

private:
    pid_t m_child = 0;
    // Write end of the pipe the child is blocked on; valid only while m_child is above 0.
    int m_release = -1;
    bool m_held = false;
};

// The lock makes the order certain: the sync point cannot finish before Release(), so the write
// and the read in between are shown to run beside it without depending on timing.
TEST_F(KeyValueStoreThreadTest, SyncPointRunsOffTheCallingThreadWhichKeepsReadingAndWriting) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("coins", 10));

    // While the sync point cannot check the log in, the caller is not held up by it.
    CheckpointLockHolder lock(m_folder.Path() / "prefs.sqlite3-shm");
    // Without the lock the sync might end at once and the checks of IsSyncing() would mean
    // nothing, so the test stops here.
    ASSERT_TRUE(lock.Held());
    store.RequestSync(SyncPoint::Pause);
    EXPECT_TRUE(store.IsSyncing());
    // Appending to the log needs SQLite's write lock, not the checkpoint lock, so this commit goes
    // through while the checkpoint is held up.
    EXPECT_TRUE(store.SetInt("coins", 11));
    EXPECT_EQ(store.GetInt("coins"), 11);
    // Asked again after the write: still syncing means the setter did not wait for the sync to
    // end.
    EXPECT_TRUE(store.IsSyncing());
    lock.Release();

    EXPECT_TRUE(store.WaitForSync());
    EXPECT_FALSE(store.IsSyncing());
    // The value is 11, not 10: the write made after the request but before the checkpoint could
    // run is part of what gets saved.
    EXPECT_EQ(ValueInFileAlone(store.SnapshotPath(), "coins"), "11");
    EXPECT_EQ(ValueInFileAlone(File(), "coins"), "11");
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
    // Two fields are taken out because the expected list does not give them; what remains is
    // compared as whole objects, so an extra or missing field fails too.
    for (auto& line : lines) {
        line.erase("t");
        line.erase("frame");
    }
    // One line per successful call, in call order. The set lines carry the kind and the value, the
    // delete line only the key. 0.5 is exact both as float and as double, so the JSON numbers
    // compare equal.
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

// A failed write must be visible in three ways at once: a false return, one line in the log, and
// no line claiming success.
TEST_F(KeyValueStoreTest, FailedWriteReturnsFalseLogsOneLineAndKeepsTheOldValue) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("coins", 1));

    RawDb other(File());
    // A plain BEGIN would take no lock until its first write; IMMEDIATE takes the write lock now.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock, as a second game would
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    EXPECT_FALSE(store.SetInt("coins", 2));
    EXPECT_FALSE(store.DeleteKey("coins"));
    const auto lines = trace.Stop();
    // The lock is given up before the checks, so an ASSERT that leaves the test early does not do
    // so inside an open transaction.
    ASSERT_TRUE(other.Exec("ROLLBACK"));

    std::vector<std::string> errors;
    for (const auto& line : lines) {
        // The event must not be written before the commit has succeeded, or the trace would show
        // values the file never had.
        EXPECT_NE(line["event"], "store.set") << "a failed write was traced as done";
        if (line["event"] == "log") errors.push_back(line["message"]);
    }
    // One line for SetInt and one for DeleteKey; a retry that logged each attempt would give more.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("\"coins\""), std::string::npos) << error;
        EXPECT_NE(error.find("database is locked"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(store.GetInt("coins"), 1);
    // The failure leaves nothing behind in the store: the same setter works again as soon as the
    // lock is gone.
    EXPECT_TRUE(store.SetInt("coins", 3));
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST_F(KeyValueStoreTest, NaNIsRefusedAndTheOldValueKept) {
    // SQLite would keep NaN as NULL, which is not a float: storing it would lose the value.
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetFloat("volume", 0.5f));
    // Started after the valid write, so only the refused one can add to the errors.
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    EXPECT_FALSE(store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()));
    const auto errors = trace.StopAndTakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("set \"volume\" refused: NaN"), std::string::npos) << errors[0];
    // The refusal comes before the row is touched, so the earlier 0.5 is still there.
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
}

// The promise under test is against the death of the process, not a power cut: with NORMAL sync a
// commit is in the log file when the setter returns, but it need not have been forced to the disk.
TEST_F(KeyValueStoreThreadTest, ValueWhoseSetterReturnedSurvivesSigkill) {
    const std::string report = RunAndKill([&] {
        KeyValueStore store(m_folder.Path());
        // The sync point starts the log over, so the later commits overwrite the start of an
        // older log: the layout recovery has to get right.
        const bool ok = store.SetInt("coins", 1) && store.SetInt("gems", 2) &&
                        (store.RequestSync(SyncPoint::LevelEnd), store.WaitForSync()) &&
                        store.SetInt("coins", 1234) && store.SetString("skin", "pirate");
        // The child stays here until it is killed, so the store's destructor does not run. A
        // normal close would let SQLite move the log into the database file, and there would be
        // nothing to recover.
        testing::ReportAndWaitForKill(ok ? "" : "a write failed");
    });
    // An empty report means that each write and the sync point succeeded in the child; any other
    // text is its reason for failing.
    ASSERT_EQ(report, "");

    // The last values exist only in the log the dead process left behind.
    EXPECT_EQ(ValueInFileAlone(File(), "coins"), "1");
    // This key was first written after the sync point, so the database file has no row for it at
    // all, while coins still shows its value from before.
    EXPECT_EQ(ValueInFileAlone(File(), "skin"), std::nullopt);
    // Opening the folder is all the recovery there is: SQLite reads the commits found in the log,
    // and the newer values appear.
    KeyValueStore store(m_folder.Path());
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetInt("gems"), 2);
    EXPECT_EQ(store.GetString("skin"), "pirate");
}

TEST_F(KeyValueStoreTest, BatchCommitsAllItsWritesInOneTransaction) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("gone", 1));
    // Taken after the setup write, so that the later checks count only what the batch adds.
    const std::int64_t commits = store.CommitCount();

    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    KeyValueStore::Batch batch(store);
    // The setters can be chained and only queue their writes; nothing reaches the store until
    // Commit().
    batch.SetInt("coins", 5).SetFloat("volume", 0.25f).SetString("skin", "pirate").DeleteKey("gone");
    EXPECT_EQ(store.GetInt("coins", -1), -1) << "a batch is not visible before it commits";
    EXPECT_TRUE(batch.Commit());
    // A commit empties the batch, so committing it again would not repeat the writes.
    EXPECT_EQ(batch.Size(), 0u);
    std::vector<nlohmann::json> lines = trace.Stop();

    // Four writes, but the counter goes up by one, since it counts transactions and not rows.
    EXPECT_EQ(store.CommitCount(), commits + 1);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("skin"), "pirate");
    EXPECT_FALSE(store.HasKey("gone"));
    // The trace still gets one line per write, in the order they were queued, not one for the
    // batch.
    std::vector<std::string> events;
    for (const auto& line : lines) events.push_back(line["event"]);
    EXPECT_EQ(events, (std::vector<std::string>{"store.set", "store.set", "store.set",
                                                "store.delete"}));
    KeyValueStore::Batch empty(store);
    // Committing nothing succeeds and opens no counted transaction, so callers need not check
    // Size() first.
    EXPECT_TRUE(empty.Commit());
    EXPECT_EQ(store.CommitCount(), commits + 1);
}

// One way for a batch to fail. The second write is the one that varies: NaN makes it invalid, and
// with a valid number the lock has to cause the failure.
struct FailedBatchCase {
    const char* name;
    bool lockTheFile;
    float volume;
    const char* error;  // expected in the one error line
};

// GoogleTest finds this through the namespace of the type and prints the case by name; otherwise
// it would dump the bytes of the struct.
void PrintTo(const FailedBatchCase& c, std::ostream* out) { *out << c.name; }

class KeyValueStoreFailedBatchTest : public ::testing::TestWithParam<FailedBatchCase> {
protected:
    ScratchFolder m_folder;
};

TEST_P(KeyValueStoreFailedBatchTest, ChangesNothingAndSaysSoOnce) {
    KeyValueStore store(m_folder.Path());
    ASSERT_TRUE(store.SetInt("coins", 1));
    ASSERT_TRUE(store.SetFloat("volume", 1.0f));
    // Empty unless the case locks the file. It lives outside the if so that the lock lasts until
    // after Commit().
    std::optional<RawDb> other;
    if (GetParam().lockTheFile) {
        other.emplace(store.Path());
        ASSERT_TRUE(other->Exec("BEGIN IMMEDIATE"));
    }
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    KeyValueStore::Batch batch(store);
    // The write that may be refused stands in the middle. The one before it (coins) would show a
    // missing rollback, and the one after it (gems) a batch that carried on.
    batch.SetInt("coins", 2).SetFloat("volume", GetParam().volume).SetInt("gems", 3);
    EXPECT_FALSE(batch.Commit());
    // Stopped before the lock is released and before any read, so the errors come from the commit
    // alone.
    const auto errors = trace.StopAndTakeErrors();
    if (other) {
        ASSERT_TRUE(other->Exec("ROLLBACK"));
    }

    ASSERT_EQ(errors.size(), 1u);
    // The line names the size of the batch, and there is one line for all three writes, not one
    // for each.
    EXPECT_NE(errors[0].find("batch of 3 writes"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().error), std::string::npos) << errors[0];
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_EQ(store.GetFloat("volume"), 1.0f);
    EXPECT_FALSE(store.HasKey("gems"));
    RawDb raw(store.Path());
    // Looks past the store at the committed rows themselves: coins and volume as set up, and no
    // row for gems.
    EXPECT_EQ(raw.Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"coins", "1"}, {"volume", "1.0"}}));
}

// The case names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreFailedBatchTest,
    ::testing::Values(FailedBatchCase{"FileLocked", true, 0.5f, "database is locked"},
                      FailedBatchCase{"NaNInTheMiddle", false,
                                      std::numeric_limits<float>::quiet_NaN(),
                                      "at set \"volume\" refused: NaN"}),
    [](const ::testing::TestParamInfo<FailedBatchCase>& info) { return info.param.name; });

// Set in a child process that is about to be killed: the first row a batch writes stops it.
std::atomic<bool> g_stopInsideBatch{false};

// SQLite calls this for each row that is written, while the transaction around it is still open.
// Stopping here leaves the process in the middle of the batch. Rows of other tables, such as the
// commit counter's, are let through.
void StopAtFirstPrefsRow(void*, int, const char*, const char* table, sqlite3_int64) {
    if (g_stopInsideBatch.load() && std::string_view(table) == "prefs") {
        testing::ReportAndWaitForKill("");
    }
}

// SQLite runs this entry point for each connection as it opens. Any result other than SQLITE_OK
// would make the opening fail.
int InstallStopHook(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_update_hook(db, StopAtFirstPrefsRow, nullptr);
    return SQLITE_OK;
}

TEST_F(KeyValueStoreTest, BatchKilledBetweenItsWritesLeavesNoneOfThem) {
    const std::string report = RunAndKill([&] {
        // Every connection the child opens gets the hook.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(InstallStopHook));
        // Has to come after the registration above, as a connection opened earlier would not have
        // the hook.
        KeyValueStore store(m_folder.Path());
        // The flag is still false here, so the hook lets these setup writes through and they
        // commit normally.
        if (!store.SetInt("coins", 1) || !store.SetInt("gems", 1)) {
            testing::ReportAndWaitForKill("a write failed");
        }
        KeyValueStore::Batch batch(store);
        batch.SetInt("coins", 2).SetInt("gems", 2);
        g_stopInsideBatch = true;
        [[maybe_unused]] const bool committed = batch.Commit();  // stopped inside
        // Reached only if Commit() returned, which means the hook did not fire. The text makes the
        // report non-empty, so the test fails instead of passing without having tested anything.
        testing::ReportAndWaitForKill("the batch was not stopped");
    });
    ASSERT_EQ(report, "");

    KeyValueStore store(m_folder.Path());
    // The first row of the batch was already written when the process died, but its transaction
    // never committed, so recovery drops it and both keys read 1.
    EXPECT_EQ(store.GetInt("coins"), 1);
    EXPECT_EQ(store.GetInt("gems"), 1);
}

// One kind of unusable file: make() leaves it at the given path before any store opens, and reason
// is the part of the error line that tells the cases apart.
struct BadFileCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    const char* reason;  // expected in the error line
};

void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class KeyValueStoreBadFileTest : public ::testing::TestWithParam<BadFileCase> {
protected:
    ScratchFolder m_folder;
};

// A file that cannot be used must cost the player a fresh start but no data: it is renamed
// together with its log, byte for byte, and a new file takes its place.
TEST_P(KeyValueStoreBadFileTest, IsReportedMovedAsideKeptIntactAndReplaced) {
    const fs::path file = m_folder.Path() / "prefs.sqlite3";
    GetParam().make(file);
    // Read before the store opens, to have something to compare the moved file with.
    const std::string originalBytes = ReadBytes(file);
    const fs::path wal = m_folder.Path() / "prefs.sqlite3-wal";
    const std::string walBytes = "stale log that must travel with its file";
    // Written only after make() has finished, so the connections used there do not see this log or
    // delete it.
    WriteBytes(wal, walBytes);

    std::vector<std::string> errors;
    {
        // Has to start before the store does, because the report is made while the store opens.
        TraceCapture trace(m_folder.Path() / "trace.jsonl");
        KeyValueStore store(m_folder.Path());
        errors = trace.StopAndTakeErrors();
        EXPECT_TRUE(store.IsPersistent());
        // The WrongColumns file holds a row named coins with 10, so -1 shows that the store is
        // reading the fresh file and not the old one.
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
    // SQLite looks for a log under the database's full name plus "-wal", so the moved pair only
    // belongs together if both names change alike. The += on a path appends text without a
    // separator, unlike /.
    asideWal += "-wal";
    EXPECT_EQ(ReadBytes(asideWal), walBytes);

    // Opens the replacement once more: it must pass the same checks that the bad file failed, or
    // each start would move another file aside.
    KeyValueStore reopened(m_folder.Path());
    EXPECT_EQ(reopened.GetInt("coins"), 5);
    EXPECT_EQ(AsideFiles(m_folder.Path()).size(), 1u) << "the fresh file was taken for bad";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreBadFileTest,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& file) {
                        std::string bytes;
                        // Fills two pages with a repeating pattern, 0, 37, 74 and so on, which
                        // does not begin with the header text of an SQLite file.
                        for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 37) % 251);
                        WriteBytes(file, bytes);
                    },
                    "file is not a database"},
        BadFileCase{"WrongColumns",
                    [](const fs::path& file) {
                        RawDb raw(file);
                        // A sound database whose prefs table has other columns. The file opens
                        // without an error, so only a comparison of the columns finds it.
                        raw.Exec("CREATE TABLE prefs(name TEXT PRIMARY KEY, data)");
                        raw.Exec("INSERT INTO prefs VALUES('coins', 10)");
                    },
                    "table prefs has columns (name, data) instead of (key, kind, value)"},
        BadFileCase{"DamagedPage",
                    [](const fs::path& file) {
                        {
                            // The inner scope closes this connection, so the whole database is in
                            // the file when its bytes are read below.
                            RawDb raw(file);
                            raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT "
                                     "NULL, value)");
                            // 200 rows of more than 100 bytes make over 20 KB, so the table needs
                            // several 4 KB pages.
                            for (int i = 0; i < 200; ++i) {
                                raw.Exec("INSERT INTO prefs VALUES('k" + std::to_string(i) +
                                         "', 'string', '" + std::string(100, 'v') + "')");
                            }
                        }
                        // Page 3 is a leaf of the table; the schema on page 1 stays readable.
                        std::string bytes = ReadBytes(file);
                        ASSERT_GT(bytes.size(), 3u * 4096u);
                        // Pages are numbered from 1, so page 3 starts at 2 * 4096 = 8192 and ends
                        // before 12288. The check above makes sure that the file goes on past that
                        // point.
                        std::fill_n(bytes.begin() + 2 * 4096, 4096, '\xff');
                        WriteBytes(file, bytes);
                    },
                    "fails quick_check"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return info.param.name; });

TEST_F(KeyValueStoreTest, FolderThatCannotBeCreatedFallsBackToMemory) {
    // An ordinary file stands where a parent folder would have to be, so creating "data" below it
    // fails for any user, root included.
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
    // Without a file there is nothing to sync, yet the request counts as done, so callers need no
    // special case for a store in memory.
    store.RequestSync(SyncPoint::Quit);
    EXPECT_TRUE(store.WaitForSync());
    // SQLite reports this mode for a database in memory, which cannot use a log; it shows that the
    // store did not open a file elsewhere.
    EXPECT_EQ(store.ReadDurability().journalMode, "memory");
    EXPECT_EQ(ReadBytes(blocker), "a file where the data folder should be");
}

TEST_F(KeyValueStoreTest, BadFileInReadOnlyFolderIsLeftAloneAndStoreRunsInMemory) {
    const fs::path data = m_folder.Path() / "data";
    fs::create_directories(data);
    // Not a database, and in a folder where it cannot be renamed, so the usual way of moving it
    // aside is closed.
    const std::string garbage(4096, '\x5a');
    WriteBytes(data / "prefs.sqlite3", garbage);
    // The trace goes where the unprivileged child may write.
    const fs::path traceFolder = m_folder.Path() / "trace";
    fs::create_directories(traceFolder);
    fs::permissions(traceFolder, fs::perms::all);
    testing::OpenFolderToOthers(data, false);

    // Runs as another user because root is not bound by permission bits. Checks made in the child
    // would not count in this process, so it returns its first problem as text, and an empty
    // string if there is none.
    const std::optional<std::string> report = RunUnprivileged([&]() -> std::string {
        TraceCapture trace(traceFolder / "trace.jsonl");
        KeyValueStore store(data);
        const auto lines = trace.Stop();
        if (store.IsPersistent()) return "store claims to be persistent";
        std::vector<std::string> problems;
        for (const auto& line : lines) {
            if (line["event"] == "log") problems.push_back(line["message"]);
        }
        // Two things are wrong, the folder and the file, but the player's log gets a single line
        // that covers both.
        if (problems.size() != 1) {
            return "expected one line, got " + std::to_string(problems.size());
        }
        if (problems[0].find("folder is read-only") == std::string::npos ||
            problems[0].find("nothing will be saved") == std::string::npos ||
            problems[0].find("the file cannot be read (file is not a database), starting empty") ==
                std::string::npos ||
            problems[0].find((data / "prefs.sqlite3").string()) == std::string::npos) {
            return "unexpected line: " + problems[0];
        }
        // The reason kept for callers is shorter than the logged line and names only the folder,
        // since that is what prevents saving.
        if (store.NotPersistentReason() != "its folder is read-only") {
            return "reason: " + store.NotPersistentReason();
        }
        if (!store.SetInt("coins", 3) || store.GetInt("coins") != 3) return "memory store broken";
        return "";
    });
    // No report at all means that the check could not run, which is a skip; an empty report means
    // that it ran and passed.
    if (!report) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*report, "");
    EXPECT_EQ(ReadBytes(data / "prefs.sqlite3"), garbage);
    EXPECT_TRUE(AsideFiles(data).empty());
}

// The opposite of the garbage case: the file is readable, so its values are loaded into memory and
// can be changed for this run, while the file keeps the old ones.
TEST_F(KeyValueStoreTest, SoundFileInReadOnlyFolderKeepsItsValuesInMemory) {
    const fs::path data = m_folder.Path() / "data";
    {
        // Also creates the folder, which does not exist yet; the scope closes the store before the
        // permissions change.
        KeyValueStore store(data);
        ASSERT_TRUE(store.SetInt("coins", 77));
    }
    const std::string bytes = ReadBytes(data / "prefs.sqlite3");
    fs::permissions(data / "prefs.sqlite3", fs::perms::owner_read | fs::perms::group_read |
                                                fs::perms::others_read);
    // The folder keeps its execute bits, without which the child could not reach the file inside;
    // only writing is taken away.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);

    const std::optional<std::string> report = RunUnprivileged([&]() -> std::string {
        KeyValueStore store(data);
        if (store.IsPersistent()) return "store claims to be persistent";
        // GetInt gives 0 for a lost key, so 77 can only have come from the file.
        if (store.GetInt("coins") != 77) {
            return "saved value lost: got " + std::to_string(store.GetInt("coins"));
        }
        if (!store.SetInt("coins", 78) || store.GetInt("coins") != 78) return "memory store broken";
        return "";
    });
    if (!report) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*report, "");
    // The child set 78, but only in memory; the file must still be the same byte for byte.
    EXPECT_EQ(ReadBytes(data / "prefs.sqlite3"), bytes);
    EXPECT_TRUE(AsideFiles(data).empty());
}

}  // namespace
}  // namespace hex
