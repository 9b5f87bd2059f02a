/*
 * Keeps typed key-value pairs in SQLite with a full copy in memory. Getters read only the cache;
 * setters and batches all go through Apply, which runs one transaction and updates the cache after
 * the commit succeeds. In a persistent store a worker handles sync requests, and its failures are
 * logged at the next write, sync request or wait. Commit counters tell the destructor whether a
 * last sync is still needed.
 */
#include "engine/platform/key_value_store.h"

#include <sqlite3.h>

#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/platform/store_sqlite.h"
#include "engine/platform/store_sync.h"

namespace hex {
namespace {

// Serves the statements that bind nothing. Those with parameters are stepped directly in Apply,
// where one StatementUse spans both the binding and the step.
int Step(sqlite3_stmt* statement) {
    store::StatementUse use(statement);
    return sqlite3_step(statement);
}

// Binds answer SQLITE_OK, while steps answer SQLITE_DONE or SQLITE_ROW, so one check fits every
// call in Apply.
bool Succeeded(int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW; }

}  // namespace

const char* ToString(SyncPoint point) {
    switch (point) {
        case SyncPoint::LevelEnd: return "level_end";
        case SyncPoint::Pause: return "pause";
        case SyncPoint::Quit: return "quit";
    }
    return "?";
}

// sqlite3_close_v2 accepts a connection that still has unfinalized statements and puts off the
// real close until they are gone.
void KeyValueStore::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void KeyValueStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// m_snapshotPath and m_where are built from m_path, so m_path must be declared before them in the
// class.
KeyValueStore::KeyValueStore(const std::filesystem::path& directory)
    : m_path(directory / k_fileName),
      m_snapshotPath(store::WithSuffix(m_path, k_snapshotSuffix)),
      m_where("key-value store: " + m_path.string() + ": ") {
    Open(directory);
    LoadCache();
    // Taken after opening and loading, so that only later commits make the destructor ask for
    // another sync.
    m_commitsAtLastSync = m_commits;
    if (m_persistent) {
        m_worker = std::make_unique<store::SyncWorker>(m_path, m_snapshotPath);
        // A log left by a run that did not close, or a restored snapshot, is not yet safe
        // from a power cut.
        if (m_syncAfterOpen) m_worker->Request();
    }
}

// The worker finishes first, so its last failures can still be logged. Statements then go before
// the connection they belong to.
KeyValueStore::~KeyValueStore() {
    if (m_worker) {
        if (m_commits != m_commitsAtLastSync) m_worker->Request(true);
        m_worker->Wait();
        ReportSyncFailures();
        m_worker.reset();
    }
    ResetStatements();
    m_db.reset();
}

// The stored type must match exactly, as nothing is converted: after SetFloat("a", 3), GetInt("a",
// 7) returns 7. The other getters follow the same rule.
int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return defaultValue;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_cache.find(key);
    if (it == m_cache.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = m_cache.find(key);
    if (it != m_cache.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const { return m_cache.contains(key); }

// The view borrows the key, which is enough because Apply has finished with it on return. The
// other single setters work the same way.
bool KeyValueStore::SetInt(std::string_view key, int value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const WriteView write{WriteView::Op::Set, key, value};
    return Apply({&write, 1});
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    // The 0 only fills the value slot; a delete never stores it.
    const WriteView write{WriteView::Op::Delete, key, 0};
    return Apply({&write, 1});
}

bool KeyValueStore::DeleteAll() {
    // This key text appears only in error messages, since deleting everything looks up no key.
    const WriteView write{WriteView::Op::DeleteAll, "(all keys)", 0};
    return Apply({&write, 1});
}

namespace {

template <class WriteView>
std::string Describe(const WriteView& write) {
    const char* action = write.op == WriteView::Op::Set ? "set " : "delete ";
    return action + store::Quoted(write.key);
}

template <class WriteView>
std::string_view KindOf(const WriteView& write) {
    // Depends on the order of the alternatives in the variant: int first, float second, text last.
    // Reordering them would label rows with the wrong kind.
    switch (write.value.index()) {
        case 0: return store::k_kindInt;
        case 1: return store::k_kindFloat;
        default: return store::k_kindString;
    }
}

}  // namespace

// Saves all the writes or none, and returns true only if they are committed or there were none to
// make. The checks come before the transaction, then the writes run in order, then the commit, and
// last the cache and trace.
bool KeyValueStore::Apply(std::span<const WriteView> writes) {
    ReportSyncFailures();
    if (writes.empty()) return true;
    // One line names the write, or the batch and its first write.
    auto what = [&](const WriteView* failed) {
        if (writes.size() == 1) return Describe(writes[0]);
        std::string text = "batch of " + std::to_string(writes.size()) + " writes";
        text += failed ? " at " + Describe(*failed) : " starting with " + Describe(writes[0]);
        return text;
    };
    // One NaN refuses the whole batch before anything is written. SQLite would turn a bound NaN
    // into NULL.
    for (const WriteView& write : writes) {
        const float* number = std::get_if<float>(&write.value);
        if (write.op == WriteView::Op::Set && number && std::isnan(*number)) {
            Log::Error(m_where, what(&write),
                       " refused: NaN cannot be stored; the old value is kept");
            return false;
        }
    }
    if (!m_begin) {
        Log::Error("key-value store: ", what(nullptr), " failed: no database");
        return false;
    }

    if (m_worker) m_worker->NoteWrite();
    int rc = Step(m_begin.get());
    // Stays null when begin, the commit count or the commit itself fails, and the message then
    // names the first write instead of a culprit.
    const WriteView* failed = nullptr;
    for (const WriteView& write : writes) {
        // Also catches a failed begin, so no write can run outside the transaction.
        if (!Succeeded(rc)) break;
        if (write.op == WriteView::Op::DeleteAll) {
            rc = Step(m_deleteAll.get());
        } else if (write.op == WriteView::Op::Delete) {
            store::StatementUse use(m_delete.get());
            rc = store::BindText(m_delete.get(), 1, write.key);
            if (rc == SQLITE_OK) rc = sqlite3_step(m_delete.get());
        } else {
            store::StatementUse use(m_upsert.get());
            rc = store::BindText(m_upsert.get(), 1, write.key);
            if (rc == SQLITE_OK) rc = store::BindText(m_upsert.get(), 2, KindOf(write));
            if (rc == SQLITE_OK) {
                if (const int* i = std::get_if<int>(&write.value)) {
                    rc = sqlite3_bind_int(m_upsert.get(), 3, *i);
                } else if (const float* f = std::get_if<float>(&write.value)) {
                    // Every float widens to double exactly, so narrowing the stored number gives
                    // the same float back.
                    rc = sqlite3_bind_double(m_upsert.get(), 3, static_cast<double>(*f));
                } else {
                    rc = store::BindText(m_upsert.get(), 3, std::get<std::string_view>(write.value));
                }
            }
            if (rc == SQLITE_OK) rc = sqlite3_step(m_upsert.get());
        }
        if (!Succeeded(rc)) failed = &write;
    }
    // Runs inside the transaction, so it is committed or rolled back together with the writes.
    if (Succeeded(rc)) rc = Step(m_countCommit.get());
    if (Succeeded(rc)) rc = Step(m_commit.get());
    if (!Succeeded(rc)) {
        // The message is read before the rollback, which would replace the connection's last
        // error.
        Log::Error(m_where, what(failed), " failed: ", store::ErrorMessage(m_db.get()),
                   writes.size() > 1 ? "; none of them was saved" : "");
        // A failed statement or commit can leave the transaction open; the next setter must
        // not silently join it.
        if (!sqlite3_get_autocommit(m_db.get())) Step(m_rollback.get());
        return false;
    }
    ++m_commits;
    // Reached only after the commit, so the cache never shows a value that was refused. Order
    // matters here as in the database: DeleteAll followed by a set of "a" leaves just "a", and of
    // two sets of one key the later wins.
    for (const WriteView& write : writes) {
        ApplyToCache(write);
        TraceWrite(write);
    }
    return true;
}

void KeyValueStore::ApplyToCache(const WriteView& write) {
    if (write.op == WriteView::Op::DeleteAll) {
        m_cache.clear();
        return;
    }
    const auto it = m_cache.find(write.key);
    if (write.op == WriteView::Op::Delete) {
        if (it != m_cache.end()) m_cache.erase(it);
        return;
    }
    // Text is copied into an owned string, because the view may point at memory the caller frees
    // after the call.
    Value value = std::visit(
        [](const auto& v) -> Value {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
                return std::string(v);
            } else {
                return v;
            }
        },
        write.value);
    if (it != m_cache.end()) {
        // Replaces the whole variant, so a key may change type from one set to the next.
        it->second = std::move(value);
    } else {
        m_cache.emplace(std::string(write.key), std::move(value));
    }
}

void KeyValueStore::TraceWrite(const WriteView& write) const {
    if (!Trace::IsOn()) return;
    switch (write.op) {
        case WriteView::Op::DeleteAll: Trace::Line("store.delete_all"); return;
        case WriteView::Op::Delete: Trace::Line("store.delete").Field("key", write.key); return;
        case WriteView::Op::Set: break;
    }
    auto line = Trace::Line("store.set");
    line.Field("key", write.key).Field("kind", KindOf(write));
    std::visit([&](const auto& v) { line.Field("value", v); }, write.value);
}

// Batch setters copy keys and text, since the arguments may be gone by the time Commit runs.
// Nothing reaches the database or the cache before then.
KeyValueStore::Batch& KeyValueStore::Batch::SetInt(std::string_view key, int value) {
    m_writes.push_back({Write::Op::Set, std::string(key), value});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::SetFloat(std::string_view key, float value) {
    m_writes.push_back({Write::Op::Set, std::string(key), value});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::SetString(std::string_view key, std::string_view value) {
    m_writes.push_back({Write::Op::Set, std::string(key), std::string(value)});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::DeleteKey(std::string_view key) {
    m_writes.push_back({Write::Op::Delete, std::string(key), 0});
    return *this;
}

KeyValueStore::Batch& KeyValueStore::Batch::DeleteAll() {
    m_writes.push_back({Write::Op::DeleteAll, "(all keys)", 0});
    return *this;
}

// The views point into m_writes, so that list must stay unchanged until Apply returns. It is
// cleared even on failure: a second Commit has nothing to do and returns true, and a retry must
// add the writes again.
bool KeyValueStore::Batch::Commit() {
    std::vector<WriteView> views;
    views.reserve(m_writes.size());
    for (const Write& write : m_writes) {
        // The cast carries the operation over by number, so both Op types must number Set, Delete
        // and DeleteAll alike.
        WriteView view{static_cast<WriteView::Op>(write.op), write.key, 0};
        if (const int* i = std::get_if<int>(&write.value)) {
            view.value = *i;
        } else if (const float* f = std::get_if<float>(&write.value)) {
            view.value = *f;
        } else {
            view.value = std::string_view(std::get<std::string>(write.value));
        }
        views.push_back(view);
    }
    const bool ok = m_store->Apply(views);
    m_writes.clear();
    return ok;
}

// Asks for a sync without waiting for it; WaitForSync does the waiting. Quit passes the same flag
// as the destructor's request.
void KeyValueStore::RequestSync(SyncPoint point) {
    ReportSyncFailures();
    if (Trace::IsOn()) Trace::Line("store.sync").Field("point", ToString(point));
    if (!m_worker) return;
    m_worker->Request(point == SyncPoint::Quit);
    // If this records 5 commits and no more follow, the destructor makes no new request and only
    // waits.
    m_commitsAtLastSync = m_commits;
}

// Without a worker there is nothing to wait for, which counts as success. Reporting after the wait
// logs this sync's failures now instead of at the next write.
bool KeyValueStore::WaitForSync() {
    if (!m_worker) return true;
    const bool ok = m_worker->Wait();
    ReportSyncFailures();
    return ok;
}

bool KeyValueStore::IsSyncing() const { return m_worker && m_worker->IsBusy(); }

void KeyValueStore::ReportSyncFailures() {
    if (!m_worker) return;
    for (const std::string& failure : m_worker->TakeFailures()) {
        Log::Error(m_where, "sync point failed: ", failure,
                   "; the values are safe from a crash but not yet from a power cut");
    }
}

// Asks the open connection for its actual settings. A number that cannot be read becomes -1, and
// without a database the defaults of Durability are returned.
KeyValueStore::Durability KeyValueStore::ReadDurability() const {
    Durability out;
    if (!m_db) return out;
    store::QueryText(m_db.get(), "PRAGMA journal_mode", out.journalMode);
    out.synchronous = static_cast<int>(store::QueryInt(m_db.get(), "PRAGMA synchronous").value_or(-1));
    out.walAutoCheckpoint =
        static_cast<int>(store::QueryInt(m_db.get(), "PRAGMA wal_autocheckpoint").value_or(-1));
    return out;
}

}  // namespace hex
