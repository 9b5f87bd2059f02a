// The main-thread dispatcher under real concurrency: worker threads post while the main thread
// runs frames. Every posted action runs exactly once, on the main thread, inside a frame's
// input phase, and each worker's actions run in the order it posted them. Suites named
// *ThreadTest also run under the thread sanitizer (the `tsan` preset).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/platform/dispatcher.h"
#include "support/engine_fixture.h"

namespace hex::testing {
namespace {

class DispatcherThreadTest : public EngineTest {
protected:
    MainThreadDispatcher& dispatcher = runtime.AddService<MainThreadDispatcher>(runtime);
};

TEST_F(DispatcherThreadTest, WorkPostedFromOtherThreadsWhileFramesRunRunsOnceOnTheMainThreadInOrder) {
    constexpr int kWorkers = 4, kPerWorker = 500;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::vector<int>> ran(kWorkers);  // main thread only
    int offMainThread = 0, outsideFrames = 0;
    std::atomic<int> started{0};
    std::atomic<bool> go{false};

    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            ++started;
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kPerWorker; ++i) {
                dispatcher.Post([&, w, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    if (!runtime.InFrame()) ++outsideFrames;
                    ran[static_cast<std::size_t>(w)].push_back(i);
                });
                if (i % 64 == 0) std::this_thread::yield();
            }
        });
    }
    while (started.load() < kWorkers) std::this_thread::yield();
    go = true;
    // Frames run while the workers post; a few more pick up the last of it.
    int frames = 0;
    auto total = [&] {
        std::size_t n = 0;
        for (const auto& r : ran) n += r.size();
        return n;
    };
    while (total() < std::size_t{kWorkers} * kPerWorker && frames < 100000) {
        runtime.Tick(kFrame);
        ++frames;
    }
    for (auto& t : workers) t.join();
    Frames(2);

    EXPECT_EQ(offMainThread, 0);
    EXPECT_EQ(outsideFrames, 0);
    EXPECT_EQ(dispatcher.pendingCount(), 0u);
    for (int w = 0; w < kWorkers; ++w) {
        const auto& r = ran[static_cast<std::size_t>(w)];
        ASSERT_EQ(r.size(), static_cast<std::size_t>(kPerWorker)) << "worker " << w;
        for (int i = 0; i < kPerWorker; ++i) ASSERT_EQ(r[static_cast<std::size_t>(i)], i) << "worker " << w;
    }
}

}  // namespace
}  // namespace hex::testing
