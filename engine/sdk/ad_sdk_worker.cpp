#include "engine/sdk/ad_sdk_worker.h"

#include <exception>

namespace hex {

AdSdkWorker::AdSdkWorker() : m_thread([this](std::stop_token stop) { Loop(stop); }) {}

AdSdkWorker::~AdSdkWorker() {
    // The stop request wakes the waiting worker (condition_variable_any observes the token).
    m_thread.request_stop();
    m_thread.join();
}

std::vector<std::string> AdSdkWorker::RunAll(std::vector<std::function<void()>> jobs) {
    if (jobs.empty()) return {};
    std::unique_lock lock(m_mutex);
    m_jobs = std::move(jobs);
    m_errors.clear();
    m_hasBatch = true;
    m_wake.notify_one();
    m_finished.wait(lock, [this] { return !m_hasBatch; });
    m_jobs.clear();
    return std::move(m_errors);
}

void AdSdkWorker::Loop(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_wake.wait(lock, stop, [this] { return m_hasBatch; })) {
        std::vector<std::function<void()>> jobs = std::move(m_jobs);
        std::vector<std::string> errors;
        // The main thread waits meanwhile. Taking the lock again below publishes what the
        // jobs wrote to the main thread, as taking it above published the main thread's
        // writes to them.
        lock.unlock();
        for (auto& job : jobs) {
            try {
                job();
            } catch (const std::exception& e) {
                errors.emplace_back(e.what());
            } catch (...) {
                errors.emplace_back("unknown exception");
            }
        }
        jobs.clear();  // closures die on the worker, before the main thread goes on
        lock.lock();
        m_errors = std::move(errors);
        m_hasBatch = false;
        m_finished.notify_one();
    }
}

}  // namespace hex
