#pragma once
// SyncWorker: the key-value store's sync points, run on a thread of their own so that the main
// thread never waits for the disk. Internal to engine/platform (see key_value_store.h).
//
// One sync point, on the worker's own connection to the store's file:
//   1. a passive checkpoint: syncs the write-ahead log, copies it into the main file and syncs
//      that (it never waits for, or blocks, the main thread's writes; when a write races it,
//      the log is synced directly so that every commit made before the request is durable);
//   2. a snapshot: SQLite's backup of the whole store into `<file>.snapshot-new`, synced, then
//      renamed over `<file>.snapshot` and the folder synced, so a snapshot is always complete;
//   3. when the log is wholly in the main file: a one-row commit that starts the log over, so
//      the log stays within its reserved size instead of growing all session. The first commit
//      of a new log syncs the log's header; doing it here keeps that fsync off the main thread.
//      A setter arriving meanwhile would wait for that one commit, so it runs at once only when
//      the main thread is blocked in Wait(), and otherwise once the main thread has made no
//      write for k_quietBeforeNewLog. Not done after the quit's sync point: closing the store
//      removes the log anyway.
//
// Requests coalesce: one sync point serves every request made before it started. The thread
// runs at a low priority so that waking it does not take the CPU from the thread that asked.
// Failures are kept as one-line messages for the main thread to log (the worker never logs or
// traces, so the trace of a seeded run stays the same from run to run).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/store_sqlite.h"

namespace hex::store {

class SyncWorker {
public:
    // Opens the worker's connection to `file` (which must exist) and starts the thread.
    SyncWorker(const fs::path& file, const fs::path& snapshot);
    // Runs every sync point still requested, then stops.
    ~SyncWorker();

    SyncWorker(const SyncWorker&) = delete;
    SyncWorker& operator=(const SyncWorker&) = delete;

    static constexpr std::chrono::milliseconds k_quietBeforeNewLog{200};

    // Returns at once; the sync point runs on the worker. `last` (quit): the log is not
    // started over afterwards.
    void Request(bool last = false);
    // The main thread has just written (or tried to): the log is not started over for a while.
    void NoteWrite();
    // Blocks until every sync point requested so far has finished. True when the last one
    // succeeded.
    bool Wait();
    // A requested sync point has not finished yet.
    bool IsBusy() const;
    // Failure messages not yet taken, oldest first.
    std::vector<std::string> TakeFailures();

private:
    void Run();
    // Returns a failure message, or "" with `logInFile` telling whether the whole log is in the
    // main file.
    std::string SyncOnce(bool& logInFile);
    std::string WriteSnapshot();
    void StartNewLog();

    fs::path m_file;
    fs::path m_snapshot;
    DbHandle m_db;  // used by the worker thread only, once it runs
    std::string m_openError;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::uint64_t m_requested = 0;
    std::uint64_t m_finished = 0;
    bool m_lastSucceeded = true;
    bool m_lastRequested = false;
    int m_waiters = 0;
    bool m_newLogDue = false;
    bool m_stop = false;
    std::atomic<std::chrono::steady_clock::rep> m_lastWrite{0};
    std::vector<std::string> m_failures;
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace hex::store
