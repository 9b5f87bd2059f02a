/*
 * Passes control between routines and the scheduler, and recycles coroutine frames. A routine that
 * waits hands its handle to the scheduler named in its promise. A child inherits its parent's
 * scheduler and slot, so its waits count for the root routine, and its end resumes the parent
 * directly. Only the end of a root is reported to the scheduler.
 */
#include "engine/core/routine.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/scheduler.h"

namespace hex {

// Coroutine frames are recycled through per-size free lists (sizes rounded to 64 bytes), so
// routines started in steady state reuse memory. Main thread only, like routines themselves.
namespace {
constexpr std::size_t kGranule = 64;
constexpr std::size_t kPooledClasses = 32;  // frames up to 2 KiB are pooled

struct FramePool {
    std::vector<void*> free[kPooledClasses];
    ~FramePool() {
        for (auto& list : free) {
            for (void* p : list) ::operator delete(p);
        }
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to a size class: 100 bytes give class 2, a 128-byte block. Blocks are allocated at
    // the full class size, so any frame of that class can reuse them. Frames above 1984 bytes
    // reach class 32 and bypass the pool.
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kPooledClasses) return ::operator new(size);
    auto& list = Pool().free[cls];
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls * kGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    // Must match the computation in operator new, or a block would enter a list of larger blocks.
    const std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kPooledClasses) {
        ::operator delete(p);
        return;
    }
    auto& list = Pool().free[cls];
    // The cap bounds the memory kept after a burst. When push_back throws, the block is simply
    // freed, since this function is noexcept.
    if (list.size() < 4096) {
        try {
            list.push_back(p);
            return;
        } catch (...) {
        }
    }
    ::operator delete(p);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // Returning the handle resumes the parent without nesting calls, so long chains of children do
    // not grow the stack.
    if (p.parent) return p.parent;  // the awaiting routine goes on; it destroys this frame
    if (p.scheduler) p.scheduler->OnRootFinished(p.slot);
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    c.scheduler = parent.promise().scheduler;
    c.slot = parent.promise().slot;
    c.parent = parent;
    return child;
}

void Routine::ChildAwaiter::await_resume() const {
    // The child stays suspended at its end, so its promise can still be read here.
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

bool RoutineHandle::IsRunning() const {
    const Scheduler* s = Scheduler::Current();
    return s && s->IsRunning(m_slot, m_generation);
}

// A routine that has ended, or an empty handle, does not suspend the awaiting routine at all.
bool RoutineHandle::Awaiter::await_ready() const noexcept {
    const Scheduler* s = Scheduler::Current();
    return !s || !s->IsRunning(slot, generation);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->SuspendOnRoutine(h, slot, generation);
}

namespace detail {
void TimedWait::await_suspend(Routine::Handle h) const { h.promise().scheduler->Suspend(h, kind, seconds); }

bool ConditionWait::await_ready() const {
    // An empty predicate counts as false: While goes on at once, Until suspends.
    return kind == WaitKind::Until ? (predicate && predicate()) : (!predicate || !predicate());
}

void ConditionWait::await_suspend(Routine::Handle h) {
    h.promise().scheduler->SuspendOnCondition(h, kind, std::move(predicate));
}
}  // namespace detail

}  // namespace hex
