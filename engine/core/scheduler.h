#pragma once
// The runtime's routine and delayed-call scheduler. Routines live in slots with generations;
// waits are lists of (slot, generation) entries, so stopping a routine just frees its slot
// and stale entries are skipped. Nothing here allocates per frame once the lists are warm.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace hex {

class Behaviour;
struct TimeState;

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : m_time(time) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    RoutineHandle Start(Routine routine, Behaviour* owner);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour& owner);
    bool IsRunning(std::uint32_t slot, std::uint32_t generation) const;
    std::size_t RunningCount() const { return m_liveCount; }

    // Resumes routines waiting for a frame, for time or for a condition (after Update).
    void RunFrame();
    // Resumes routines waiting for a fixed step (after the physics step).
    void RunFixedStep();
    // Fires due delayed calls (after the frame's routines).
    void RunInvokes();

    void Invoke(Behaviour& owner, std::string key, float delay, float interval, std::function<void()> call);
    void CancelInvoke(Behaviour& owner, std::string_view key);
    void CancelAllInvokes(Behaviour& owner);
    bool IsInvoking(const Behaviour& owner, std::string_view key) const;

    // Called by the awaitables from inside a suspending routine.
    void Suspend(Routine::Handle h, detail::WaitKind kind, float seconds);
    void SuspendOnCondition(Routine::Handle h, detail::WaitKind kind, std::function<bool()> predicate);
    void SuspendOnRoutine(Routine::Handle h, std::uint32_t slot, std::uint32_t generation);
    void OnRootFinished(std::uint32_t slot);

    // The scheduler of the running runtime, if any.
    static Scheduler* Current();

private:
    // Hot per-routine state; condition predicates live beside it in m_predicates.
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> resume;  // innermost suspended routine
        Behaviour* owner = nullptr;
        double until = 0;
        std::int64_t frame = 0;
        std::uint32_t generation = 1;
        std::uint32_t awaitedSlot = kNoRoutineSlot;
        std::uint32_t awaitedGeneration = 0;
        detail::WaitKind kind = detail::WaitKind::None;
        bool live = false;
        bool executing = false;
        bool finished = false;
        bool stopRequested = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };
    struct Timer {
        Behaviour* owner;
        std::string key;
        double due;
        float interval;  // < 0: once
        std::function<void()> call;
        bool live;
        std::int64_t frame;  // due no earlier than the next frame
    };

    void Resume(std::uint32_t slot);
    void Release(std::uint32_t slot);
    bool IsDue(std::uint32_t slot) const;
    void Enlist(std::uint32_t slot, bool fixed);

    const TimeState& m_time;
    std::vector<Slot> m_slots;
    std::vector<std::function<bool()>> m_predicates;  // by slot
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<Entry> m_frameWaits, m_frameScratch, m_frameKept;
    std::vector<Entry> m_fixedWaits, m_fixedScratch;
    std::vector<Timer> m_timers;
    std::size_t m_liveCount = 0;
    bool m_runningTimers = false;
    bool m_routineEnded = false;
};

}  // namespace hex
