// Core engine costs: raising events, resuming routines and dispatching Update.
//
// Targets on this machine (one core): an event raise with 10 handlers <= 100 ns; a routine
// resume <= 20 ns each; 10,000 Updates <= 0.3 ms.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace hex {
namespace {

void BM_EventRaiseTenHandlers(benchmark::State& state) {
    Event<int> e;
    int sink = 0;
    for (int i = 0; i < 10; ++i) e.Add([&sink](int v) { sink += v; });
    for (auto _ : state) {
        e.Raise(1);
        benchmark::DoNotOptimize(sink);
    }
}
BENCHMARK(BM_EventRaiseTenHandlers);

class Waiter : public Behaviour {
public:
    Routine Loop() {
        while (true) {
            ++ticks;
            co_await NextFrame();
        }
    }
    std::int64_t ticks = 0;
};

// One frame's routine pass over 10,000 routines waiting one frame each; reported per resume.
void BM_RoutineResumeNextFrame(benchmark::State& state) {
    Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
    auto& go = GameObject::Create("waiters");
    auto& waiter = go.AddComponent<Waiter>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) waiter.StartRoutine(waiter.Loop());
    TimeState& time = runtime.time();
    for (auto _ : state) {
        ++time.frameCount;  // what Tick does before the routine pass
        runtime.scheduler().RunFrame();
    }
    benchmark::DoNotOptimize(waiter.ticks);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["time_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumeNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Ticker : public Behaviour {
public:
    std::int64_t updates = 0;

protected:
    void Update() override { ++updates; }
};

// A whole frame of an otherwise empty runtime with N ticking behaviours (FixedUpdate and
// LateUpdate pass over the same list too, so this is the upper bound for Update alone).
void BM_UpdateDispatch(benchmark::State& state) {
    Runtime runtime(RuntimeConfig{.seed = 1, .seeded = true});
    const int count = static_cast<int>(state.range(0));
    std::vector<Ticker*> tickers;
    for (int i = 0; i < count; ++i) tickers.push_back(&GameObject::Create("t").AddComponent<Ticker>());
    runtime.Tick(1.0f / 60.0f);  // runs the Starts
    for (auto _ : state) runtime.Tick(0.001f);  // short frames: no fixed steps
    benchmark::DoNotOptimize(tickers.front()->updates);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hex
