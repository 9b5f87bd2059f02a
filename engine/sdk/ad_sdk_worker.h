#pragma once
// AdSdkWorker: the ad SDK stand-in's callback thread. The main thread hands it a batch of
// jobs and waits until every job ran, in order, on the worker. So callbacks arrive on a
// thread of their own, as a real SDK's do, while what they do (posting to the main-thread
// dispatcher) happens at the same point of the frame on every run.
//
// A job must not wait for the main thread: the main thread is waiting for the batch. What a
// job throws is caught on the worker and returned to the caller as one line each (the worker
// writes no log or trace line itself).
//
// Owned by the stand-in's runtime service; the thread starts with the worker and is joined
// when it dies.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace hex {

class AdSdkWorker {
public:
    AdSdkWorker();
    ~AdSdkWorker();
    AdSdkWorker(const AdSdkWorker&) = delete;
    AdSdkWorker& operator=(const AdSdkWorker&) = delete;

    // Runs the jobs on the worker thread, in order, and returns once all of them ran, with the
    // messages of those that threw. Main thread.
    std::vector<std::string> RunAll(std::vector<std::function<void()>> jobs);

    std::thread::id threadId() const { return m_thread.get_id(); }

private:
    void Loop(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_wake;    // the worker waits here for a batch (or the stop)
    std::condition_variable m_finished;    // the main thread waits here for the batch's end
    std::vector<std::function<void()>> m_jobs;  // guarded by m_mutex
    std::vector<std::string> m_errors;          // guarded by m_mutex
    bool m_hasBatch = false;                    // guarded by m_mutex
    // Last: the thread stops and is joined before the members it uses go.
    std::jthread m_thread;
};

}  // namespace hex
