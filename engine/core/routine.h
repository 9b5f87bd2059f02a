#pragma once
// Routines: C++20 coroutines owned by the behaviour that started them.
//
//   Routine Blink(float period) {            // a member function or a free function;
//       while (true) {                       // never a capturing lambda: its captures die
//           co_await Wait(period);           // with the closure while the routine sleeps
//           Toggle();
//       }
//   }
//   m_blink = StartRoutine(Blink(0.5f));     // runs at once up to its first wait
//
// Awaitables: Wait(s) (game time, scaled), WaitRealtime(s) (unscaled), WaitUntil(pred),
// WaitWhile(pred), NextFrame(), NextFixedStep(), another Routine (run inline as a child; its
// exception propagates to the awaiting routine) and a RoutineHandle (wait until that routine
// ends). Frame waits resume after Update; fixed-step waits after the physics step.
// Deactivating the owner's object or destroying the owner stops its routines; disabling the
// owner does not.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <utility>

namespace hex {

class Scheduler;

inline constexpr std::uint32_t kNoRoutineSlot = std::numeric_limits<std::uint32_t>::max();

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint32_t slot = kNoRoutineSlot;
        std::coroutine_handle<> parent;  // set while running as an awaited child
        std::exception_ptr exception;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        // Frames come from a free list, so starting routines in steady state does not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it inline; the awaiting routine goes on when it returns.
    ChildAwaiter operator co_await() const& noexcept { return ChildAwaiter{m_handle}; }

private:
    friend class Scheduler;
    explicit Routine(Handle h) : m_handle(h) {}
    Handle Release() { return std::exchange(m_handle, {}); }
    Handle m_handle;
};

// Identifies a started routine; stale once the routine ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle&) const = default;

    struct Awaiter {
        std::uint32_t slot, generation;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const noexcept { return Awaiter{m_slot, m_generation}; }

private:
    friend class Scheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : m_slot(slot), m_generation(generation) {}
    std::uint32_t m_slot = kNoRoutineSlot;
    std::uint32_t m_generation = 0;
};

namespace detail {
enum class WaitKind : std::uint8_t { None, Frame, GameTime, RealTime, Until, While, Routine, FixedStep };

// Waits on the frame, a clock or the fixed step: small, no allocation.
struct TimedWait {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits on a condition checked after each Update.
struct ConditionWait {
    WaitKind kind;
    std::function<bool()> predicate;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes after at least `seconds` of game (scaled) time; zero or less waits one frame.
inline detail::TimedWait Wait(float seconds) {
    return seconds > 0 ? detail::TimedWait{detail::WaitKind::GameTime, seconds} : detail::TimedWait{detail::WaitKind::Frame, 0};
}
// Resumes after at least `seconds` of unscaled time; zero or less waits one frame.
inline detail::TimedWait WaitRealtime(float seconds) {
    return seconds > 0 ? detail::TimedWait{detail::WaitKind::RealTime, seconds} : detail::TimedWait{detail::WaitKind::Frame, 0};
}
// Resumes in the next frame, after Update.
inline detail::TimedWait NextFrame() { return {detail::WaitKind::Frame, 0}; }
// Resumes after the next fixed step's physics.
inline detail::TimedWait NextFixedStep() { return {detail::WaitKind::FixedStep, 0}; }
// Resumes once `predicate` is true, checked after each Update; goes on at once when it
// already holds.
inline detail::ConditionWait WaitUntil(std::function<bool()> predicate) {
    return {detail::WaitKind::Until, std::move(predicate)};
}
// Resumes once `predicate` is false (the opposite of WaitUntil).
inline detail::ConditionWait WaitWhile(std::function<bool()> predicate) {
    return {detail::WaitKind::While, std::move(predicate)};
}

}  // namespace hex
