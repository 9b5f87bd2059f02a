/*
 * Collects callbacks from any thread and runs them from a hook in the input phase. Posts from
 * other threads wait in a locked list until Run moves them to the schedule, while main-thread
 * posts go there directly. An entry runs once both its frame and its time condition hold.
 */
#include "engine/platform/dispatcher.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/phase_order.h"

namespace hex {

MainThreadDispatcher::MainThreadDispatcher(Runtime& runtime)
    : m_runtime(runtime), m_mainThread(std::this_thread::get_id()) {
    m_hook = runtime.AddHook(Phase::Input, phase_order::k_dispatcher, [this] { Run(); });
}

MainThreadDispatcher::~MainThreadDispatcher() { m_runtime.RemoveHook(m_hook); }

MainThreadDispatcher& MainThreadDispatcher::Get() { return Runtime::Current().GetService<MainThreadDispatcher>(); }

void MainThreadDispatcher::Post(std::function<void()> action, float delaySeconds) {
    if (std::this_thread::get_id() == m_mainThread) {
        const TimeState& t = m_runtime.time();
        // The current frame is stored and Run needs an earlier one: work posted in frame 10 runs
        // in frame 11 at the soonest, even with no delay.
        m_scheduled.push_back({std::move(action), t.realtime + delaySeconds, t.frameCount});
        return;
    }
    std::lock_guard lock(m_mutex);
    m_posted.push_back({std::move(action), delaySeconds});
}

void MainThreadDispatcher::Enqueue(std::function<void()> action, float delaySeconds) {
    Get().Post(std::move(action), delaySeconds);
}

std::size_t MainThreadDispatcher::pendingCount() {
    std::lock_guard lock(m_mutex);
    return m_posted.size() + m_scheduled.size();
}

void MainThreadDispatcher::Run() {
    const TimeState& t = m_runtime.time();
    {
        // The lock covers only the swap, so posting threads never wait while actions run.
        std::lock_guard lock(m_mutex);
        m_incoming.swap(m_posted);
    }
    // Work from other threads is stamped when the main thread first sees it, so headless
    // runs, whose clock is simulated, stay reproducible whatever the posting thread's timing.
    for (Posted& p : m_incoming) m_scheduled.push_back({std::move(p.action), t.realtime + p.delay, t.frameCount - 1});
    m_incoming.clear();

    // Due work leaves m_scheduled before any of it runs, because an action may call Post and grow
    // that vector.
    std::vector<Scheduled> due;
    for (std::size_t i = 0; i < m_scheduled.size();) {
        const Scheduled& s = m_scheduled[i];
        // The small tolerance keeps rounding in the clock sum from pushing work back a frame.
        if (s.frame < t.frameCount && t.realtime + 1e-5 >= s.due) {
            due.push_back(std::move(m_scheduled[i]));
            m_scheduled.erase(m_scheduled.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (Scheduled& s : due) {
        try {
            s.action();
        } catch (const std::exception& e) {
            Log::Error("dispatcher: posted work threw: ", e.what());
        }
    }
}

}  // namespace hex
