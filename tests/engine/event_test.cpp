// Event semantics: snapshot raise, subscription order, removal, scoped subscriptions,
// add/remove from other threads, and tracing of named events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "engine/core/event.h"
#include "engine/core/runtime.h"
#include "engine/core/static_state.h"
#include "engine/core/trace.h"

namespace hex {
namespace {

using ::testing::ElementsAre;

TEST(EventTest, RaiseCallsHandlersInSubscriptionOrderWithArguments) {
    Event<int, const std::string&> e;
    std::vector<std::string> calls;
    e.Add([&](int n, const std::string& s) { calls.push_back("a" + std::to_string(n) + s); });
    e.Add([&](int n, const std::string& s) { calls.push_back("b" + std::to_string(n) + s); });
    e.Raise(7, "x");
    EXPECT_THAT(calls, ElementsAre("a7x", "b7x"));
}

TEST(EventTest, RaiseUsesTheHandlersSubscribedWhenItBegan) {
    Event<> e;
    std::vector<std::string> calls;
    // Declared before the first handler so that handler can capture it by reference. The real
    // token is assigned below, before the raise that reads it.
    SubscriptionToken second = kNoSubscription;
    e.Add([&] {
        calls.push_back("first");
        e.Add([&] { calls.push_back("added during raise"); });
        e.Remove(second);
    });
    second = e.Add([&] { calls.push_back("second"); });
    e.Raise();
    // The handler added during the raise waits for the next one; the removed one still ran.
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    calls.clear();
    // By now the list holds the first handler and the one it added. Both must go, or the next
    // raise would record something.
    e.RemoveAll();
    e.Raise();
    EXPECT_TRUE(calls.empty());
}

TEST(EventTest, RemoveTakesOnlyItsOwnHandlerAndIsIdempotent) {
    Event<> e;
    int a = 0, b = 0;
    const auto ta = e.Add([&] { ++a; });
    e.Add([&] { ++b; });
    EXPECT_TRUE(e.Remove(ta));
    // A token already used reports false and must not take the remaining handler with it, which b
    // == 1 confirms below.
    EXPECT_FALSE(e.Remove(ta));
    e.Raise();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}

TEST(EventTest, ScopedSubscriptionRemovesItselfAndMayOutliveTheEvent) {
    int calls = 0;
    // Lives outside the event's block, so it still holds its subscription after the event is
    // destroyed.
    ScopedSubscription outer;
    {
        Event<> e;
        {
            auto sub = e.AddScoped([&] { ++calls; });
            e.Raise();
        }
        // The inner subscription left its scope just before this raise, so calls stays at 1.
        e.Raise();
        outer = e.AddScoped([&] { ++calls; });
    }
    outer.Reset();  // the event is gone: nothing to do, nothing to crash
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, AddAndRemoveFromManyThreadsLoseNothing) {
    Event<> e;
    std::atomic<int> calls{0};
    constexpr int kThreads = 8, kPerThread = 200;
    std::vector<std::thread> threads;
    // Sized up front, and each thread touches only its own inner vector, so the tokens need no
    // lock.
    std::vector<std::vector<SubscriptionToken>> tokens(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) tokens[t].push_back(e.Add([&] { ++calls; }));
            // Remove every other one again.
            for (int i = 0; i < kPerThread; i += 2) e.Remove(tokens[t][i]);
        });
    }
    // The main thread keeps raising while the list changes under it.
    for (int i = 0; i < 200; ++i) e.Raise();
    for (auto& th : threads) th.join();
    EXPECT_EQ(e.HandlerCount(), static_cast<std::size_t>(kThreads * kPerThread / 2));
    // How many calls the concurrent raises made depends on timing, so that count is thrown away.
    // After the join, one raise must reach exactly the 800 remaining handlers.
    calls = 0;
    e.Raise();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

TEST(EventTest, StaticEventDropsItsHandlersAtBothRuntimeBoundariesAndMayDieFirst) {
    int calls = 0;
    {
        StaticEvent<int> e;
        // Subscribed before any runtime exists. Constructing the runtime below must drop it, so it
        // never sees the 1.
        e.Add([&](int n) { calls += n; });
        {
            Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
            EXPECT_EQ(e.HandlerCount(), 0u);
            e.Add([&](int n) { calls += n; });
            e.Raise(1);
        }
        // The runtime's destruction dropped the second handler too. Had it stayed, calls would be
        // 11 instead of 1.
        e.Raise(10);
        EXPECT_EQ(e.HandlerCount(), 0u);
    }
    // The event is gone and took its reset along: the next boundary does not touch it.
    Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, NamedEventWritesOneTraceLinePerRaiseWithItsArguments) {
    // The process id keeps test processes running at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("hexdrop-event-trace-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(Trace::Open(path.string()));
    Event<int, float, bool> named("OnSomething");
    Event<int> anonymous;
    named.Raise(3, 0.5f, true);
    anonymous.Raise(4);
    named.Raise(5, 1.0f, false);
    // Closed before reading, so the file is complete.
    Trace::Close();
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    // The unnamed event's 4 leaves no line. No runtime ticks here, so time and frame are both 0,
    // and 1.0f is written as 1.
    EXPECT_THAT(lines, ElementsAre(R"({"t":0,"frame":0,"event":"OnSomething","args":[3,0.5,true]})",
                                   R"({"t":0,"frame":0,"event":"OnSomething","args":[5,1,false]})"));
}

}  // namespace
}  // namespace hex
