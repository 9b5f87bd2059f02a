/*
 * Runs coroutines and delayed calls against the runtime's clock. Start puts a coroutine into a
 * slot and runs it to its first suspension. Each wait then records its condition in the slot and
 * adds a (slot, generation) entry to a wait list, which RunFrame or RunFixedStep later walks to
 * resume what is due. Routines end through Release, which raises the slot's generation so that old
 * handles and entries no longer match. Delayed calls are a separate list of timers, fired by
 * RunInvokes. Resumed routines and fired calls may re-enter the scheduler, so references into its
 * vectors must not be kept across them.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace hex {

// Frame-time waits compare with a small tolerance: summed frame times drift (six frames of
// 1/60 s add up to slightly less than 0.1 s).
constexpr double kTimeTolerance = 1e-5;

Scheduler* Scheduler::Current() {
    Runtime* r = Runtime::TryCurrent();
    return r ? &r->scheduler() : nullptr;
}

// Executing slots are left alone, because destroying a coroutine that is not suspended is
// undefined behaviour.
Scheduler::~Scheduler() {
    for (Slot& s : m_slots) {
        if (s.live && s.root && !s.executing) s.root.destroy();
    }
}

// Takes over the coroutine frame and runs its first part before returning. The owner may be null;
// otherwise its routine count is raised here and lowered in Release.
RoutineHandle Scheduler::Start(Routine routine, Behaviour* owner) {
    Routine::Handle h = routine.Release();
    std::uint32_t index;
    if (!m_freeSlots.empty()) {
        index = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
        // Grows together with m_slots, so one index serves both.
        m_predicates.emplace_back();
    }
    Slot& s = m_slots[index];
    s.root = h;
    s.resume = h;
    s.owner = owner;
    s.live = true;
    s.finished = false;
    s.stopRequested = false;
    s.kind = detail::WaitKind::None;
    h.promise().scheduler = this;
    h.promise().slot = index;
    if (owner) ++owner->m_routineCount;
    ++m_liveCount;
    // Built before Resume, because a routine that ends without suspending has its slot released
    // there. The handle then holds the old generation and correctly reads as not running.
    const RoutineHandle handle(index, s.generation);
    Resume(index);
    return handle;
}

void Scheduler::Resume(std::uint32_t index) {
    std::coroutine_handle<> h;
    {
        Slot& s = m_slots[index];
        h = s.resume;
        s.resume = {};
        // Cleared before resuming: the routine may wait on a new condition at once, and clearing
        // afterwards would erase that predicate.
        if (s.kind == detail::WaitKind::Until || s.kind == detail::WaitKind::While) m_predicates[index] = nullptr;
        s.kind = detail::WaitKind::None;
        s.executing = true;
    }
    h.resume();  // may start routines and so move m_slots
    // Looked up again after the resume. A finished or stopped routine is released only here, once
    // control has left its frame. Its exception is logged and goes no further, so the other
    // routines of the pass still run.
    Slot& s = m_slots[index];
    s.executing = false;
    if (s.finished) {
        if (s.root.promise().exception) {
            try {
                std::rethrow_exception(s.root.promise().exception);
            } catch (const std::exception& e) {
                Log::Error("routine on '", s.owner ? s.owner->name() : std::string("?"), "' ended with an exception: ", e.what());
            } catch (...) {
                Log::Error("routine on '", s.owner ? s.owner->name() : std::string("?"), "' ended with an exception");
            }
        }
        Release(index);
    } else if (s.stopRequested) {
        Release(index);
    }
}

// Empties the slot and puts it up for reuse. The bookkeeping is complete before the frame is
// destroyed, so a local's destructor that starts a routine may already be given this same slot.
void Scheduler::Release(std::uint32_t index) {
    Slot& s = m_slots[index];
    Routine::Handle root = s.root;
    Behaviour* owner = s.owner;
    s.root = {};
    s.resume = {};
    m_predicates[index] = nullptr;
    s.owner = nullptr;
    s.live = false;
    s.finished = false;
    s.stopRequested = false;
    s.kind = detail::WaitKind::None;
    ++s.generation;
    // Zero marks consumed entries in RunFrame, so a wrapping generation goes from 4294967295 to 1.
    if (s.generation == 0) s.generation = 1;
    m_routineEnded = true;
    m_freeSlots.push_back(index);
    --m_liveCount;
    if (owner) --owner->m_routineCount;
    // Last, because destroying the frame runs destructors of its locals, which may call in.
    if (root) root.destroy();
}

// Only sets a flag, as the coroutine is still on the stack at this point; Resume frees it after
// control returns.
void Scheduler::OnRootFinished(std::uint32_t index) {
    if (index < m_slots.size()) m_slots[index].finished = true;
}

// A routine that has finished or been told to stop counts as ended even while its slot is still
// live, so a second Stop does nothing.
bool Scheduler::IsRunning(std::uint32_t slot, std::uint32_t generation) const {
    return slot < m_slots.size() && m_slots[slot].live && m_slots[slot].generation == generation &&
           !m_slots[slot].finished && !m_slots[slot].stopRequested;
}

void Scheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle.m_slot, handle.m_generation)) return;
    Slot& s = m_slots[handle.m_slot];
    if (s.executing) {
        s.stopRequested = true;  // released as soon as it suspends
        return;
    }
    Release(handle.m_slot);
}

void Scheduler::StopAll(const Behaviour& owner) {
    // Ends early once the owner has no routines left. The size is read anew each round because a
    // release can run destructors that start routines.
    for (std::uint32_t i = 0; i < m_slots.size() && owner.m_routineCount; ++i) {
        if (m_slots[i].live && m_slots[i].owner == &owner) Stop(RoutineHandle(i, m_slots[i].generation));
    }
}

void Scheduler::Suspend(Routine::Handle h, detail::WaitKind kind, float seconds) {
    const std::uint32_t index = h.promise().slot;
    Slot& s = m_slots[index];
    // May be a nested routine rather than the root, so execution continues at the innermost wait.
    s.resume = h;
    s.kind = kind;
    s.frame = m_time.frameCount;
    if (kind == detail::WaitKind::GameTime) {
        s.until = m_time.time + seconds;
    } else if (kind == detail::WaitKind::RealTime) {
        s.until = m_time.realtime + seconds;
    }
    Enlist(index, kind == detail::WaitKind::FixedStep);
}

void Scheduler::SuspendOnCondition(Routine::Handle h, detail::WaitKind kind, std::function<bool()> predicate) {
    const std::uint32_t index = h.promise().slot;
    Slot& s = m_slots[index];
    s.resume = h;
    s.kind = kind;
    s.frame = m_time.frameCount;
    m_predicates[index] = std::move(predicate);
    Enlist(index, false);
}

// Stores the awaited generation too, so if that slot is reused by another routine, the wait still
// counts as over.
void Scheduler::SuspendOnRoutine(Routine::Handle h, std::uint32_t slot, std::uint32_t generation) {
    const std::uint32_t index = h.promise().slot;
    Slot& s = m_slots[index];
    s.resume = h;
    s.kind = detail::WaitKind::Routine;
    s.frame = m_time.frameCount;
    s.awaitedSlot = slot;
    s.awaitedGeneration = generation;
    Enlist(index, false);
}

void Scheduler::Enlist(std::uint32_t index, bool fixed) {
    const Entry e{index, m_slots[index].generation};
    (fixed ? m_fixedWaits : m_frameWaits).push_back(e);
}

bool Scheduler::IsDue(std::uint32_t slot) const {
    const Slot& s = m_slots[slot];
    // A wait begun in frame 7 is due in frame 8 at the earliest, even one of zero seconds.
    if (m_time.frameCount <= s.frame) return false;  // never in the frame it started waiting
    switch (s.kind) {
        case detail::WaitKind::Frame: return true;
        // A wait until 2.5 is already due at 2.499995, since adding 0.00001 passes it.
        case detail::WaitKind::GameTime: return m_time.time + kTimeTolerance >= s.until;
        case detail::WaitKind::RealTime: return m_time.realtime + kTimeTolerance >= s.until;
        // An empty predicate never satisfies Until, but ends a While at the first check.
        case detail::WaitKind::Until: return m_predicates[slot] && m_predicates[slot]();
        case detail::WaitKind::While: return !m_predicates[slot] || !m_predicates[slot]();
        case detail::WaitKind::Routine: return !IsRunning(s.awaitedSlot, s.awaitedGeneration);
        default: return false;
    }
}

void Scheduler::RunFrame() {
    // The swap leaves m_frameWaits empty, so routines that suspend during the pass collect there
    // and are not visited again by this loop.
    m_frameScratch.swap(m_frameWaits);
    for (std::size_t i = 0; i < m_frameScratch.size(); ++i) {
        const Entry e = m_frameScratch[i];
        // Entries of stopped routines are dropped here, not at the time of the stop.
        if (m_slots[e.slot].generation != e.generation || !m_slots[e.slot].live) continue;
        if (m_slots[e.slot].executing || !m_slots[e.slot].resume) continue;
        if (IsDue(e.slot)) {
            Resume(e.slot);
        } else {
            m_frameKept.push_back(e);
        }
    }
    m_frameScratch.clear();
    // A routine waiting for another that ended in this pass goes on in this pass too.
    while (m_routineEnded) {
        m_routineEnded = false;
        for (std::size_t i = 0; i < m_frameKept.size(); ++i) {
            const Entry e = m_frameKept[i];
            Slot& s = m_slots[e.slot];
            if (s.generation != e.generation || !s.live || s.kind != detail::WaitKind::Routine) continue;
            if (!s.executing && s.resume && IsDue(e.slot)) {
                // Marked before resuming, because the routine may suspend again under the same
                // generation. The old entry would then match its new wait as a duplicate.
                m_frameKept[i].generation = 0;  // consumed; generations start at 1
                Resume(e.slot);
            }
        }
    }
    std::erase_if(m_frameKept, [](const Entry& e) { return e.generation == 0; });
    // Waiting routines keep their order; those that suspended during this pass follow.
    if (!m_frameKept.empty()) {
        m_frameKept.insert(m_frameKept.end(), m_frameWaits.begin(), m_frameWaits.end());
        m_frameWaits.swap(m_frameKept);
        m_frameKept.clear();
    }
}

// Being listed is enough to be resumed, with no check of frame or time. A routine that waits for
// another fixed step during the pass joins the swapped-in empty list and runs at the next step.
void Scheduler::RunFixedStep() {
    m_fixedScratch.swap(m_fixedWaits);
    for (std::size_t i = 0; i < m_fixedScratch.size(); ++i) {
        const Entry e = m_fixedScratch[i];
        const Slot& s = m_slots[e.slot];
        if (s.generation != e.generation || !s.live || s.executing || !s.resume) continue;
        Resume(e.slot);
    }
    m_fixedScratch.clear();
}

// A negative delay counts as zero, and the recorded frame keeps even a zero delay from firing in
// the current frame.
void Scheduler::Invoke(Behaviour& owner, std::string key, float delay, float interval, std::function<void()> call) {
    m_timers.push_back(Timer{&owner, std::move(key), m_time.time + std::max(0.0f, delay), interval, std::move(call),
                             true, m_time.frameCount});
    ++owner.m_invokeCount;
}

void Scheduler::RunInvokes() {
    if (m_timers.empty()) return;
    // While set, cancelling only marks timers dead, since erasing them would shift the indices
    // this loop uses.
    m_runningTimers = true;
    // Fixed up front, so timers added by the calls are left for a later pass.
    const std::size_t count = m_timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = m_timers[i];
        if (!t.live || m_time.frameCount <= t.frame || m_time.time + kTimeTolerance < t.due) continue;
        std::function<void()> call;
        if (t.interval < 0) {
            // Retired before the call, so inside it IsInvoking no longer reports this timer and a
            // cancel cannot lower the count twice.
            t.live = false;
            --t.owner->m_invokeCount;
            call = std::move(t.call);
        } else {
            // Counts from the old due time, not from now, which keeps the rhythm: due at 1.0 with
            // interval 0.5 and fired at 1.2, it is next due at 1.5. A late timer fires once per
            // pass.
            t.due += t.interval;
            // A copy, because the call may cancel its own timer, which clears t.call while it
            // would be running.
            call = t.call;
        }
        call();  // may add timers and so move m_timers
    }
    m_runningTimers = false;
    std::erase_if(m_timers, [](const Timer& t) { return !t.live; });
}

// Cancels every live timer of the owner with this key, duplicates included.
void Scheduler::CancelInvoke(Behaviour& owner, std::string_view key) {
    for (Timer& t : m_timers) {
        if (t.live && t.owner == &owner && t.key == key) {
            t.live = false;
            // Frees what the call captured right away, even if the timer itself is erased later.
            t.call = nullptr;
            --owner.m_invokeCount;
        }
    }
    if (!m_runningTimers) std::erase_if(m_timers, [](const Timer& t) { return !t.live; });
}

void Scheduler::CancelAllInvokes(Behaviour& owner) {
    for (Timer& t : m_timers) {
        if (t.live && t.owner == &owner) {
            t.live = false;
            t.call = nullptr;
            --owner.m_invokeCount;
        }
    }
    if (!m_runningTimers) std::erase_if(m_timers, [](const Timer& t) { return !t.live; });
}

bool Scheduler::IsInvoking(const Behaviour& owner, std::string_view key) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.live && t.owner == &owner && t.key == key; });
}

}  // namespace hex
