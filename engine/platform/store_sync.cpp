#include "engine/platform/store_sync.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <system_error>
#include <utility>

namespace hex::store {
namespace {

// The worker may wait for a lock far longer than a setter: nothing waits for it but quit.
constexpr int k_workerBusyTimeoutMs = 5000;

// A checkpoint or a backup meets a busy file when it reads the log's index at the moment the
// main thread commits (the checkpoint does not wait on its own then), or while another process
// writes: try again for up to a second.
constexpr int k_busyRetries = 1000;
constexpr std::chrono::milliseconds k_busyRetryPause{1};

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// After the log starts over SQLite truncates it to this size, so one long stretch without a
// sync point does not keep a large file for the rest of the run. Same size as the space the
// main connection reserves for the log (key_value_store.cpp).
constexpr const char* k_logSizeLimit = "PRAGMA journal_size_limit=1048576";

// Makes every frame already in the log durable, for when the checkpoint could not copy them
// all; any descriptor of the file will do.
std::string SyncFile(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return path.filename().string() + ": " + std::strerror(errno);
    const int rc = ::fdatasync(fd);
    const int error = errno;
    ::close(fd);
    if (rc != 0) return path.filename().string() + ": fsync: " + std::strerror(error);
    return {};
}

// SCHED_BATCH: a woken worker does not preempt the thread that woke it; nice 10: it yields to
// the game's threads. Failures only cost that advantage.
void LowerThisThreadsPriority() {
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &param);
    setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

using Clock = std::chrono::steady_clock;

}  // namespace

SyncWorker::SyncWorker(const fs::path& file, const fs::path& snapshot)
    : m_file(file), m_snapshot(snapshot) {
    int rc = SQLITE_OK;
    m_db = OpenConnection(file.string(), SQLITE_OPEN_READWRITE, rc);
    std::string error;
    if (rc != SQLITE_OK || !Exec(m_db.get(), "PRAGMA synchronous=NORMAL", &error) ||
        !Exec(m_db.get(), "PRAGMA wal_autocheckpoint=0", &error) ||
        !Exec(m_db.get(), k_logSizeLimit, &error)) {
        m_openError = rc != SQLITE_OK ? ErrorMessage(m_db.get()) : error;
        m_db.reset();
    } else {
        sqlite3_busy_timeout(m_db.get(), k_workerBusyTimeoutMs);
    }
    m_thread = std::thread([this] { Run(); });
}

SyncWorker::~SyncWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SyncWorker::Request(bool last) {
    {
        std::lock_guard lock(m_mutex);
        ++m_requested;
        m_lastRequested = last;
    }
    m_wake.notify_all();
}

void SyncWorker::NoteWrite() {
    m_lastWrite.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

bool SyncWorker::Wait() {
    std::unique_lock lock(m_mutex);
    const std::uint64_t target = m_requested;
    ++m_waiters;
    m_done.wait(lock, [&] { return m_finished >= target; });
    --m_waiters;
    return m_lastSucceeded;
}

bool SyncWorker::IsBusy() const {
    std::lock_guard lock(m_mutex);
    return m_finished < m_requested;
}

std::vector<std::string> SyncWorker::TakeFailures() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_failures, {});
}

void SyncWorker::Run() {
    LowerThisThreadsPriority();
    std::unique_lock lock(m_mutex);
    auto requested = [&] { return m_stop || m_finished < m_requested; };
    for (;;) {
        if (m_finished < m_requested) {
            const std::uint64_t target = m_requested;
            const bool last = m_lastRequested;
            lock.unlock();
            bool logInFile = false;
            std::string failure = SyncOnce(logInFile);
            lock.lock();
            m_newLogDue = logInFile && !last;
            if (m_newLogDue && m_waiters > 0) {
                // The main thread is blocked waiting for this sync point: it cannot write now.
                m_newLogDue = false;
                lock.unlock();
                StartNewLog();
                lock.lock();
            }
            m_finished = target;
            m_lastSucceeded = failure.empty();
            if (!failure.empty()) m_failures.push_back(std::move(failure));
            m_done.notify_all();
            continue;
        }
        if (m_stop) return;
        if (!m_newLogDue) {
            m_wake.wait(lock, requested);
            continue;
        }
        const Clock::time_point quietFrom =
            Clock::time_point(Clock::duration(m_lastWrite.load(std::memory_order_relaxed))) +
            k_quietBeforeNewLog;
        if (Clock::now() < quietFrom) {
            m_wake.wait_until(lock, quietFrom, requested);
            continue;
        }
        m_newLogDue = false;
        lock.unlock();
        StartNewLog();
        lock.lock();
    }
}

std::string SyncWorker::SyncOnce(bool& logInFile) {
    if (!m_db) return "cannot open a second connection: " + m_openError;
    int logFrames = 0;
    int copiedFrames = 0;
    int rc = SQLITE_BUSY;
    for (int attempt = 0; attempt < k_busyRetries && IsBusyCode(rc); ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(k_busyRetryPause);
        rc = sqlite3_wal_checkpoint_v2(m_db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames,
                                       &copiedFrames);
    }
    if (rc != SQLITE_OK) return "checkpoint failed: " + ErrorMessage(m_db.get());
    if (copiedFrames < logFrames) {
        if (std::string failure = SyncFile(WithSuffix(m_file, "-wal")); !failure.empty()) {
            return "cannot sync the log: " + failure;
        }
    }
    if (std::string failure = WriteSnapshot(); !failure.empty()) return failure;
    logInFile = logFrames > 0 && copiedFrames == logFrames;
    return {};
}

std::string SyncWorker::WriteSnapshot() {
    const fs::path temp = WithSuffix(m_snapshot, "-new");
    std::error_code ec;
    fs::remove(temp, ec);
    std::string failure;
    {
        int rc = SQLITE_OK;
        DbHandle dest =
            OpenConnection(temp.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
        // No journal: a half-written temporary file is simply written again next time.
        if (rc != SQLITE_OK || !Exec(dest.get(), "PRAGMA journal_mode=OFF", &failure) ||
            !Exec(dest.get(), "PRAGMA synchronous=FULL", &failure)) {
            if (failure.empty()) failure = ErrorMessage(dest.get());
        } else if (sqlite3_backup* backup =
                       sqlite3_backup_init(dest.get(), "main", m_db.get(), "main")) {
            int step = SQLITE_BUSY;
            for (int attempt = 0; attempt < k_busyRetries && IsBusyCode(step); ++attempt) {
                if (attempt > 0) std::this_thread::sleep_for(k_busyRetryPause);
                step = sqlite3_backup_step(backup, -1);
            }
            const int finish = sqlite3_backup_finish(backup);
            if (step != SQLITE_DONE || finish != SQLITE_OK) failure = ErrorMessage(dest.get());
        } else {
            failure = ErrorMessage(dest.get());
        }
    }
    if (failure.empty()) {
        fs::rename(temp, m_snapshot, ec);
        if (ec) failure = "cannot rename it: " + ec.message();
    }
    if (!failure.empty()) {
        fs::remove(temp, ec);
        return "cannot write the snapshot " + m_snapshot.filename().string() + ": " + failure;
    }
    SyncDirectory(m_snapshot.parent_path());
    return {};
}

void SyncWorker::StartNewLog() {
    // Only a saving: when it fails (another process holds the file) the next setter starts
    // the log over itself, or the next sync point tries again.
    if (!Exec(m_db.get(), "BEGIN IMMEDIATE", nullptr)) return;
    if (!Exec(m_db.get(), "UPDATE prefs_meta SET generation = generation + 1 WHERE id = 1",
              nullptr) ||
        !Exec(m_db.get(), "COMMIT", nullptr)) {
        Exec(m_db.get(), "ROLLBACK", nullptr);
    }
}

}  // namespace hex::store
