#pragma once
// Main-thread dispatcher: outside SDKs call back on their own threads; their work is posted
// here and runs on the main thread in a later frame (the input phase), optionally after a
// delay of unscaled time. Post is safe from any thread; everything else is main-thread.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"

namespace hex {

class MainThreadDispatcher final : public Service {
public:
    explicit MainThreadDispatcher(Runtime& runtime);
    ~MainThreadDispatcher() override;

    // Any thread. Work posted on the main thread runs in the next frame or later; work from
    // another thread runs at the first input phase that sees it. Either way it waits at
    // least `delaySeconds` of unscaled time from that moment.
    void Post(std::function<void()> action, float delaySeconds = 0);
    // Main-thread shortcut to the running runtime's dispatcher.
    static void Enqueue(std::function<void()> action, float delaySeconds = 0);

    std::size_t pendingCount();
    static MainThreadDispatcher& Get();

private:
    struct Posted {
        std::function<void()> action;
        float delay;
    };
    struct Scheduled {
        std::function<void()> action;
        double due;
        std::int64_t frame;
    };
    void Run();

    Runtime& m_runtime;
    Runtime::HookId m_hook;
    std::thread::id m_mainThread;
    std::mutex m_mutex;
    std::vector<Posted> m_posted;    // guarded by m_mutex
    std::vector<Posted> m_incoming;  // main thread
    std::vector<Scheduled> m_scheduled;
};

}  // namespace hex
