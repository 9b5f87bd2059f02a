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
//   3. when the log is wholly in the main file, a one-row commit that starts the log over.
//      The first commit of a new log syncs the log's header; doing it here keeps that fsync off
//      the main thread. A setter that arrives meanwhile waits for that one commit.
//
// Requests coalesce: one sync point serves every request made before it started. Failures are
// kept as one-line messages for the main thread to log (the worker never logs or traces, so
// the trace of a seeded run stays the same from run to run).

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

    // Returns at once; the sync point runs on the worker.
    void Request();
    // Blocks until every sync point requested so far has finished. True when the last one
    // succeeded.
    bool Wait();
    // A requested sync point has not finished yet.
    bool IsBusy() const;
    // Sync points finished so far, successful or not.
    std::uint64_t Finished() const;
    // Failure messages not yet taken, oldest first.
    std::vector<std::string> TakeFailures();

private:
    void Run();
    std::string SyncOnce();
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
    bool m_stop = false;
    std::vector<std::string> m_failures;
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace hex::store
