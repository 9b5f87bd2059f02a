// The Prefs service: the runtime's store, with sync points at pause (or focus loss) and quit
// taken from the Application by itself.

#include "engine/platform/prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "support/game_fixture.h"
#include "support/store_support.h"

namespace hex {
namespace {

// Changes the Application's state and checks which sync points the store traces, then reads the
// snapshot file by itself to see whether the value got there. Pausing only starts a sync, so a
// test must wait before it reads the file, while quitting returns with the sync done.
class PrefsTest : public testing::GameTest {
protected:
    // The sync points requested while `action` runs, by their trace lines.
    template <class Action>
    std::vector<std::string> SyncPointsDuring(Action&& action) {
        // The trace file lies beside the data folder, not in it, so it stays out of the store's
        // files.
        testing::TraceCapture trace(m_dataDir.parent_path() / (m_dataDir.filename().string() + ".trace"));
        action();
        std::vector<std::string> points;
        for (const auto& line : trace.Stop()) {
            if (line["event"] == "store.sync") points.push_back(line["point"]);
        }
        return points;
    }
    std::optional<std::string> InSnapshot(const std::string& key) {
        return testing::ValueInFileAlone(Prefs::Store().SnapshotPath(), key);
    }
};

TEST_F(PrefsTest, PauseAndFocusLossStartASyncPointThatRunsOffTheFrame) {
    ASSERT_TRUE(Prefs::SetInt("coins", 3));
    EXPECT_EQ(SyncPointsDuring([] { Application::Get().SetPaused(true); }),
              std::vector<std::string>{"pause"});
    // Without this wait the snapshot might be read before the sync has written it.
    EXPECT_TRUE(Prefs::Store().WaitForSync());
    EXPECT_EQ(InSnapshot("coins"), "3");
    EXPECT_TRUE(SyncPointsDuring([] { Application::Get().SetPaused(false); }).empty());
}

TEST_F(PrefsTest, QuitWaitsForItsSyncPoint) {
    ASSERT_TRUE(Prefs::SetInt("coins", 4));
    EXPECT_EQ(SyncPointsDuring([] { Application::Get().NotifyQuit(); }),
              std::vector<std::string>{"quit"});
    // No wait comes first here, since NotifyQuit itself must block until the sync is over.
    EXPECT_FALSE(Prefs::Store().IsSyncing());
    EXPECT_EQ(InSnapshot("coins"), "4");
}

TEST_F(PrefsTest, BatchGoesToTheRuntimesStore) {
    Prefs::Batch batch;
    batch.SetInt("CurrentLevelAttempts", 1).SetInt("TotalAttempts", 9);
    EXPECT_TRUE(batch.Commit());
    EXPECT_EQ(Prefs::GetInt("TotalAttempts"), 9);
    // After the restart the values can only come from disk.
    Restart();
    EXPECT_EQ(Prefs::GetInt("CurrentLevelAttempts"), 1);
    EXPECT_EQ(Prefs::GetInt("TotalAttempts"), 9);
}

}  // namespace
}  // namespace hex
