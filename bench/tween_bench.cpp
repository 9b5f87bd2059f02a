// Tween creation and update at scale, with a count of heap allocations per iteration.
//
// Allocations are counted by bench/allocation_counter.h.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/allocation_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"


namespace {

constexpr int k_tweens = 64000;
constexpr float k_frame = 1.0f / 60.0f;

struct World {
    hex::Runtime runtime{hex::RuntimeConfig{.seed = 7, .seeded = true}};
    hex::TweenManager& tweens = runtime.AddService<hex::TweenManager>(runtime);
    World() { tweens.Reserve(k_tweens); }
    ~World() { runtime.scenes().UnloadAll(); }
};

hex::Tween FloatTween(float* p, hex::Object* target) {
    return hex::Tweens::To(target, [p] { return *p; }, [p](float v) { *p = v; }, 1.0f, 1000.0f);
}

void CreateFloats(benchmark::State& state) {
    World world;
    std::vector<float> values(k_tweens, 0.0f);
    hex::Object* target = state.range(0) ? &hex::GameObject::Create("target").transform() : nullptr;
    // Warm the pool: every slot used once, then killed.
    for (int i = 0; i < k_tweens; ++i) FloatTween(&values[static_cast<std::size_t>(i)], target);
    hex::Tweens::KillAll();
    world.tweens.Update(hex::UpdateType::Normal, k_frame, k_frame);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = hexbench::Allocations();
        for (int i = 0; i < k_tweens; ++i) FloatTween(&values[static_cast<std::size_t>(i)], target);
        allocations += hexbench::Allocations() - before;
        state.PauseTiming();
        // Let the lists drop the dead entries, as a frame would.
        hex::Tweens::KillAll();
        world.tweens.Update(hex::UpdateType::Normal, k_frame, k_frame);
        state.ResumeTiming();
    }
    if (allocations) state.SkipWithError("creating tweens in a warm pool allocated");
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * k_tweens);
}
BENCHMARK(CreateFloats)->ArgName("target")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first level's tweens on a fresh manager, as a freshly started program makes them:
// `warm` 0 is a bare manager (the pool grows chunk by chunk as tweens are made), 1 the
// manager as the engine installs it (WarmUp at start). Each iteration builds a new runtime,
// untimed. Without a target, and on a target: the target index grows too.
void CreateFloatsCold(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const bool warm = state.range(1) != 0;
    const bool withTarget = state.range(2) != 0;
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<hex::Runtime>(hex::RuntimeConfig{.seed = 7, .seeded = true});
        auto& tweens = runtime->AddService<hex::TweenManager>(*runtime);
        if (warm) tweens.WarmUp();
        hex::Object* target = withTarget ? &hex::GameObject::Create("target").transform() : nullptr;
        const std::uint64_t before = hexbench::Allocations();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) FloatTween(&values[static_cast<std::size_t>(i)], target);
        state.PauseTiming();
        allocations += hexbench::Allocations() - before;
        runtime->scenes().UnloadAll();
        runtime.reset();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(CreateFloatsCold)
    ->ArgNames({"tweens", "warm", "target"})
    ->Args({4000, 0, 0})
    ->Args({4000, 1, 0})
    ->Args({4000, 0, 1})
    ->Args({4000, 1, 1})
    ->Args({k_tweens, 0, 0})
    ->Args({k_tweens, 1, 0})
    ->Unit(benchmark::kMillisecond);

// What warming the pool adds to the engine's start: a manager with WarmUp against a bare one.
void StartTweenManager(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    hex::Runtime runtime(hex::RuntimeConfig{.seed = 7, .seeded = true});
    for (auto _ : state) {
        auto manager = std::make_unique<hex::TweenManager>(runtime);
        if (warm) manager->WarmUp();
        benchmark::DoNotOptimize(manager->Capacity());
        state.PauseTiming();
        manager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartTweenManager)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void UpdateFloats(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) FloatTween(&values[static_cast<std::size_t>(i)], nullptr);
    world.tweens.Update(hex::UpdateType::Normal, k_frame, k_frame);  // starts them
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = hexbench::Allocations();
        world.tweens.Update(hex::UpdateType::Normal, 1e-6f, 1e-6f);
        allocations += hexbench::Allocations() - before;
    }
    benchmark::DoNotOptimize(values.data());
    if (allocations) state.SkipWithError("updating tweens allocated");
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["playing"] = world.tweens.PlayingCount();
    state.SetItemsProcessed(state.iterations() * count);
}
// 64,000 is the budgeted case; 4,000 fits in the L2 cache and shows the cost without memory.
BENCHMARK(UpdateFloats)->ArgName("tweens")->Arg(k_tweens)->Arg(4000)->Unit(benchmark::kMillisecond);

// Whole frames (runtime.Tick) with the tweens in them, to see the cost in place.
void TickFloats(benchmark::State& state) {
    World world;
    std::vector<float> values(k_tweens, 0.0f);
    for (int i = 0; i < k_tweens; ++i) FloatTween(&values[static_cast<std::size_t>(i)], nullptr);
    world.runtime.Tick(k_frame);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = hexbench::Allocations();
        world.runtime.Tick(1e-6f);
        allocations += hexbench::Allocations() - before;
    }
    benchmark::DoNotOptimize(values.data());
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * k_tweens);
}
BENCHMARK(TickFloats)->Unit(benchmark::kMillisecond);

void UpdateTransformMoves(benchmark::State& state) {
    World world;
    std::vector<hex::Transform*> transforms;
    transforms.reserve(k_tweens);
    for (int i = 0; i < k_tweens; ++i) {
        hex::Transform& t = hex::GameObject::Create("mover").transform();
        transforms.push_back(&t);
        hex::Tweens::Move(t, glm::vec3(static_cast<float>(i), 1, 2), 1000.0f);
    }
    world.tweens.Update(hex::UpdateType::Normal, k_frame, k_frame);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = hexbench::Allocations();
        world.tweens.Update(hex::UpdateType::Normal, 1e-6f, 1e-6f);
        allocations += hexbench::Allocations() - before;
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * k_tweens);
}
BENCHMARK(UpdateTransformMoves)->Unit(benchmark::kMillisecond);

}  // namespace
