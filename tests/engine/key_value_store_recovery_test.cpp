// The key-value store keeps what it was given, or says it did not: files damaged or lost the way
// a power cut or a user loses them, read-only files, and values that do not match their kind.

#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
using testing::WithSuffix;
using testing::WriteBytes;

// What a killed run leaves: "a" was 0 at a first sync point (the main file is copied aside
// then, as `main-at-first-sync`), 1 at the last one, then 2 along with a new "b" that only the
// log holds.
void LeaveAKilledRun(const fs::path& folder) {
    const std::string report = RunAndKill([&] {
        KeyValueStore store(folder);
        bool ok = store.SetInt("a", 0);
        store.RequestSync(SyncPoint::LevelEnd);
        ok = ok && store.WaitForSync();
        // Copied only after the wait, when the main file has a = 0. One loss case later puts this
        // copy back as an outdated main file.
        fs::copy_file(store.Path(), folder / "main-at-first-sync");
        ok = ok && store.SetInt("a", 1);
        store.RequestSync(SyncPoint::Pause);
        ok = ok && store.WaitForSync() && store.SetInt("a", 2) && store.SetInt("b", 2);
        // Called while the store is still in scope, so the kill comes before its destructor can
        // run and the last two writes get no orderly close.
        testing::ReportAndWaitForKill(ok ? "" : "a write or a sync point failed");
    });
    // ASSERT macros return from the function they are in, so this helper has to return void.
    ASSERT_EQ(report, "");
}

// One way to damage the files of a killed run, with what the next open should report and leave
// behind.
struct LossCase {
    const char* name;
    // Gets the folder as well as the main file because one case needs the older copy kept beside
    // it.
    std::function<void(const fs::path& folder, const fs::path& file)> damage;
    const char* report;  // expected in the one error line; nullptr: no error line
    // Whether the damaged main file should be found set aside after the open. False where there
    // was no file to move, or where the file was not kept.
    bool movedAside;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class KeyValueStoreLossTest : public ::testing::TestWithParam<LossCase> {
protected:
    ScratchFolder m_folder;
};

TEST_P(KeyValueStoreLossTest, LosesAtMostWhatCameAfterTheLastSyncPointAndSaysSo) {
    LeaveAKilledRun(m_folder.Path());
    const fs::path file = m_folder.Path() / "prefs.sqlite3";
    GetParam().damage(m_folder.Path(), file);

    // Capturing starts before the store is built, since the damage is met and reported in the
    // constructor.
    TraceCapture trace(m_folder.Path() / "trace.jsonl");
    // Held in an optional so reset() can close it before the same folder is opened again further
    // down.
    std::optional<KeyValueStore> store(std::in_place, m_folder.Path());
    const auto errors = trace.StopAndTakeErrors();
    if (GetParam().report) {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(GetParam().report), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("restored the snapshot"), std::string::npos) << errors[0];
    } else {
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    EXPECT_TRUE(store->IsPersistent());
    // 1 was the value at the last sync point. The later 2 is gone in each case, and b was never
    // synced, so it reads as the default -1.
    EXPECT_EQ(store->GetInt("a", -1), 1);
    EXPECT_EQ(store->GetInt("b", -1), -1);
    EXPECT_EQ(AsideFiles(m_folder.Path()).size(), GetParam().movedAside ? 1u : 0u);

    // The restored store is a store like any other, and the next run finds nothing wrong.
    EXPECT_TRUE(store->SetInt("b", 3));
    store.reset();
    // A second trace file keeps the first open's errors out of this check. The repair must hold,
    // so reopening reports none.
    TraceCapture again(m_folder.Path() / "trace-again.jsonl");
    KeyValueStore reopened(m_folder.Path());
    EXPECT_TRUE(again.StopAndTakeErrors().empty());
    EXPECT_EQ(reopened.GetInt("a"), 1);
    EXPECT_EQ(reopened.GetInt("b"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyValueStoreLossTest,
    ::testing::Values(
        // The log only holds what came after the last sync point, which folded the rest into
        // the main file: losing or damaging it loses no more than the promise allows.
        LossCase{"LogLost",
                 [](const fs::path&, const fs::path& file) {
                     fs::remove(WithSuffix(file, "-wal"));
                     // The index describes the log, so it goes together with it.
                     fs::remove(WithSuffix(file, "-shm"));
                 },
                 nullptr, false},
        LossCase{"LogDamaged",
                 [](const fs::path&, const fs::path& file) {
                     std::string log = ReadBytes(WithSuffix(file, "-wal"));
                     // Ensures there is something to damage. With an empty log the loop below
                     // would do nothing and the case would prove nothing.
                     ASSERT_GT(log.size(), 100u);
                     // Flips every seventh byte. Starting at 40 skips SQLite's 32-byte log header
                     // and lands in the first frame's header, so that frame no longer validates
                     // and the log's contents are ignored.
                     for (std::size_t i = 40; i < log.size(); i += 7) log[i] = static_cast<char>(~log[i]);
                     WriteBytes(WithSuffix(file, "-wal"), log);
                     // Without the index, SQLite has to rebuild it from the log and so meets the
                     // damage.
                     fs::remove(WithSuffix(file, "-shm"));
                 },
                 nullptr, false},
        // Everything below loses the main file's contents: only the snapshot has them.
        LossCase{"MainFileEmptiedLogKept",
                 [](const fs::path&, const fs::path& file) { fs::resize_file(file, 0); },
                 "the file is empty but its write-ahead log holds", true},
        LossCase{"MainFileAndLogMissing",
                 [](const fs::path&, const fs::path& file) {
                     // Takes the main file, its log and its index but leaves the snapshot, the one
                     // remaining source for a = 1.
                     for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(WithSuffix(file, suffix));
                 },
                 "the file was missing", false},
        LossCase{"MainFileFromBeforeTheLastSyncPoint",
                 [](const fs::path& folder, const fs::path& file) {
                     fs::remove(WithSuffix(file, "-wal"));
                     fs::remove(WithSuffix(file, "-shm"));
                     // The file put back is a valid database with a = 0. Only comparing it with
                     // the snapshot can show that it is out of date. The target still exists,
                     // hence the overwrite option.
                     fs::copy_file(folder / "main-at-first-sync", file,
                                   fs::copy_options::overwrite_existing);
                 },
                 "older than its snapshot", false},
        LossCase{"MainFileDamaged",
                 [](const fs::path&, const fs::path& file) {
                     // With the log gone, SQLite cannot take an intact copy of the page from
                     // there.
                     fs::remove(WithSuffix(file, "-wal"));
                     fs::remove(WithSuffix(file, "-shm"));
                     std::string bytes = ReadBytes(file);
                     ASSERT_GE(bytes.size(), 2u * 4096u);
                     // Overwrites bytes 4096 to 8191, the second page. The first page keeps the
                     // SQLite header, so the file still looks like a database until its contents
                     // are read.
                     std::fill_n(bytes.begin() + 4096, 4096, '\xff');  // the prefs table's page
                     WriteBytes(file, bytes);
                 },
                 "moved it aside", true}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return info.param.name; });

TEST(KeyValueStoreSnapshotTest, UnusableSnapshotIsReportedAndWrittenAgain) {
    ScratchFolder folder;
    {
        KeyValueStore store(folder.Path());
        ASSERT_TRUE(store.SetInt("coins", 4));
    }
    const fs::path snapshot = folder.Path() / "prefs.sqlite3.snapshot";
    // The store above is closed by now, so nothing rewrites the snapshot after this.
    WriteBytes(snapshot, "not a database at all, but long enough to look like a header......");

    TraceCapture trace(folder.Path() / "trace.jsonl");
    KeyValueStore store(folder.Path());
    // A warning and not an error, because the main file is intact and no value is lost.
    const auto warnings = trace.StopAndTakeLog("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("snapshot prefs.sqlite3.snapshot is unusable"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(store.GetInt("coins"), 4);
    store.RequestSync(SyncPoint::Quit);
    EXPECT_TRUE(store.WaitForSync());
    // Reads the snapshot by itself, so the value cannot come from the main file. The helper gives
    // values as text.
    EXPECT_EQ(testing::ValueInFileAlone(snapshot, "coins"), "4");
}

// A read-only prefs.sqlite3 in a folder the player may write: read in memory with one warning,
// nothing left beside it, and a normal store again once the file may be written.
TEST(KeyValueStoreReadOnlyTest, ReadOnlyFileIsReadInMemoryAndLeavesNothingBehind) {
    ScratchFolder scratch;
    const fs::path data = scratch.Path() / "data";
    {
        KeyValueStore store(data);
        ASSERT_TRUE(store.SetInt("coins", 77));
        store.RequestSync(SyncPoint::LevelEnd);
        ASSERT_TRUE(store.WaitForSync());
        // Written after the sync point, so the read-only run must find 78, the newest value, and
        // not the synced 77.
        ASSERT_TRUE(store.SetInt("coins", 78));
    }
    // The runs below use another user. The folder stays writable for that user, so only the file's
    // own mode refuses writes.
    testing::OpenFolderToOthers(data, true);
    const fs::path file = data / "prefs.sqlite3";
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data / "prefs.sqlite3.snapshot", fs::perms::all);
    // Kept to prove afterwards that the read-only run changed no byte of the file.
    const std::string bytes = ReadBytes(file);

    // Runs as an unprivileged user because root ignores file modes. The callback reports its first
    // failure as text, and a missing result means the user could not be switched.
    const std::optional<std::string> readOnly = RunUnprivileged([&]() -> std::string {
        TraceCapture trace(data / "trace.jsonl");
        std::vector<nlohmann::json> lines;
        {
            KeyValueStore store(data);
            if (store.IsPersistent()) return "store claims to be persistent";
            if (store.GetInt("coins") != 78) return "got " + std::to_string(store.GetInt("coins"));
            if (!store.SetInt("coins", 79) || store.GetInt("coins") != 79) return "memory store broken";
            store.RequestSync(SyncPoint::Quit);
            if (!store.WaitForSync()) return "a sync point in memory failed";
            // Checked while the store is still open, when SQLite's side files would exist if it
            // had made them.
            for (const char* suffix : {"-wal", "-shm", ".snapshot-new"}) {
                if (fs::exists(WithSuffix(file, suffix))) return std::string("created ") + suffix;
            }
        }
        // Stopped after the store has closed, so messages from closing it count towards the one
        // allowed warning too.
        lines = trace.Stop();
        // The trace belongs to the test, and the folder check below accepts only the database and
        // its snapshot.
        fs::remove(data / "trace.jsonl");
        std::vector<std::string> messages;
        for (const auto& line : lines) {
            if (line["event"] == "log") messages.push_back(line["level"].get<std::string>() + ": " + line["message"].get<std::string>());
        }
        if (messages.size() != 1 || messages[0].find("warning: ") != 0 ||
            messages[0].find("the file is read-only: using its values in memory, nothing will be "
                             "saved this run") == std::string::npos) {
            return "expected one warning, got " + std::to_string(messages.size()) + ": " +
                   (messages.empty() ? "" : messages[0]);
        }
        return "";
    });
    if (!readOnly) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*readOnly, "");
    EXPECT_EQ(ReadBytes(file), bytes);
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "prefs.sqlite3" || name == "prefs.sqlite3.snapshot") << name;
    }

    fs::permissions(file, fs::perms::all);
    const std::optional<std::string> writable = RunUnprivileged([&]() -> std::string {
        KeyValueStore store(data);
        if (!store.IsPersistent()) return "not persistent: " + store.NotPersistentReason();
        // 78 again: the 79 set in the read-only run lived in memory only.
        if (store.GetInt("coins") != 78) return "got " + std::to_string(store.GetInt("coins"));
        if (!store.SetInt("coins", 80)) return "setter failed";
        return "";
    });
    // Asserts instead of skipping, since the earlier run already showed that switching users works
    // here.
    ASSERT_TRUE(writable);
    EXPECT_EQ(*writable, "");
    KeyValueStore store(data);
    EXPECT_EQ(store.GetInt("coins"), 80);
}

TEST(KeyValueStoreReadOnlyTest, ReadOnlyLogAndIndexLeftByAnEarlierRunAreMadeWritable) {
    ScratchFolder scratch;
    const fs::path data = scratch.Path() / "data";
    {
        KeyValueStore store(data);
        ASSERT_TRUE(store.SetInt("coins", 5));
    }
    testing::OpenFolderToOthers(data, true);
    const fs::path file = data / "prefs.sqlite3";
    fs::permissions(file, fs::perms::all);

    // The side files are created inside this run so that the unprivileged user owns them. Only a
    // file's owner, or root, may change its mode.
    const std::optional<std::string> report = RunUnprivileged([&]() -> std::string {
        // What an earlier version left after meeting a read-only file: an empty log and a
        // 32 KB index, both read-only.
        for (const char* suffix : {"-wal", "-shm"}) {
            // The suffix is compared as a std::string because comparing two char pointers would
            // compare addresses.
            WriteBytes(WithSuffix(file, suffix), std::string(suffix == std::string("-shm") ? 32768 : 0, '\0'));
            fs::permissions(WithSuffix(file, suffix), fs::perms::owner_read | fs::perms::group_read |
                                                          fs::perms::others_read);
        }
        KeyValueStore store(data);
        if (!store.IsPersistent()) return "not persistent: " + store.NotPersistentReason();
        if (store.GetInt("coins") != 5) return "got " + std::to_string(store.GetInt("coins"));
        if (!store.SetInt("coins", 6)) return "setter failed";
        return "";
    });
    if (!report) GTEST_SKIP() << "running as root and cannot switch to an unprivileged user";
    EXPECT_EQ(*report, "");
    KeyValueStore store(data);
    EXPECT_EQ(store.GetInt("coins"), 6);
}

// Rows an outside edit (or an older version) left that do not match their kind.
struct MismatchCase {
    // Must differ between cases, because each warning is matched to its case by key.
    const char* key;
    const char* kind;
    // Pasted into the statement as it stands, so a text value brings its own quotes while NULL and
    // x'01' stay bare.
    const char* value;  // SQL
    const char* found;  // expected in the warning
};

TEST(KeyValueStoreMismatchTest, EveryMismatchReadsAsTheDefaultAndIsReportedOncePerKey) {
    // The "too wide" rows fit SQLite's 64-bit storage but not the C++ type: 4294967296 is 2^32,
    // and 1e300 is far above the largest float, about 3.4e38. A whole real such as 3.0 is still no
    // int.
    const std::vector<MismatchCase> cases = {
        {"int null", "int", "NULL", "is of kind int but holds NULL"},
        {"int text", "int", "'abc'", "is of kind int but holds the text \"abc\""},
        {"int real", "int", "3.9", "is of kind int but holds the real 3.9"},
        {"int whole real", "int", "3.0", "is of kind int but holds the real 3.0"},
        {"int too wide", "int", "4294967296", "is of kind int but holds the integer 4294967296"},
        {"int blob", "int", "x'01'", "is of kind int but holds a blob of 1 bytes"},
        {"float text", "float", "'1.5xyz'", "is of kind float but holds the text \"1.5xyz\""},
        {"float null", "float", "NULL", "is of kind float but holds NULL"},
        {"float too wide", "float", "1e300", "is of kind float but holds the real 1.0e+300"},
        {"string null", "string", "NULL", "is of kind string but holds NULL"},
        {"string int", "string", "5", "is of kind string but holds the integer 5"},
        {"unknown kind", "bool", "1", "has the unknown kind \"bool\""},
    };
    ScratchFolder folder;
    { KeyValueStore store(folder.Path()); }
    {
        // Edits the table the store has just created. The block closes this connection before the
        // store opens the file again.
        RawDb raw(folder.Path() / "prefs.sqlite3");
        for (const MismatchCase& c : cases) {
            ASSERT_TRUE(raw.Exec(std::string("INSERT INTO prefs VALUES('") + c.key + "', '" + c.kind +
                                 "', " + c.value + ")"));
        }
        // Rows that do match their kind, stored as other writers store them.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES('whole float', 'float', 2)"));
        // 9e999 overflows a double, so SQLite stores infinity. A float can hold that, unlike the
        // finite 1e300 above, so it is no mismatch.
        ASSERT_TRUE(raw.Exec("INSERT INTO prefs VALUES('infinite', 'float', 9e999)"));
    }

    TraceCapture trace(folder.Path() / "trace.jsonl");
    KeyValueStore store(folder.Path());
    // Twelve keys read by three getters in two passes make 72 reads, yet each key may warn only
    // once.
    for (int pass = 0; pass < 2; ++pass) {
        for (const MismatchCase& c : cases) {
            // No row holds -7, so getting it back can only mean the default was used.
            EXPECT_EQ(store.GetInt(c.key, -7), -7) << c.key;
            EXPECT_EQ(store.GetFloat(c.key, -7.0f), -7.0f) << c.key;
            EXPECT_EQ(store.GetString(c.key, "default"), "default") << c.key;
            // A mismatched row still counts as present, although no getter returns its value.
            EXPECT_TRUE(store.HasKey(c.key)) << c.key;
        }
    }
    EXPECT_EQ(store.GetFloat("whole float"), 2.0f);
    EXPECT_EQ(store.GetFloat("infinite"), std::numeric_limits<float>::infinity());
    const auto warnings = trace.StopAndTakeLog("warning");
    // An equal count also shows that the two matching rows caused no warning.
    ASSERT_EQ(warnings.size(), cases.size());
    for (const MismatchCase& c : cases) {
        // The quotes and the trailing space make the search match a whole key, not part of another
        // key or of a quoted value.
        std::string quoted = "\"";
        quoted += c.key;
        quoted += "\" ";
        int lines = 0;
        for (const std::string& warning : warnings) {
            if (warning.find(quoted) == std::string::npos) continue;
            ++lines;
            EXPECT_NE(warning.find(c.found), std::string::npos) << warning;
            EXPECT_NE(warning.find("it reads as the default"), std::string::npos) << warning;
        }
        EXPECT_EQ(lines, 1) << c.key;
    }

    // Setting the key again mends it.
    EXPECT_TRUE(store.SetInt("int text", 12));
    // The setter replaced the text 'abc' with a real integer, so the stored value is returned
    // again instead of the default.
    EXPECT_EQ(store.GetInt("int text"), 12);
}

}  // namespace
}  // namespace hex
