// Tween creation and update at scale, with a count of heap allocations per iteration.
//
// The allocation counter replaces the global operator new of this (benchmark) binary; it
// only counts, and each benchmark reads it before and after its timed loop, so the figure
// belongs to that benchmark alone.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

// GCC takes free() after operator new for a mismatch; here both sides are malloc and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < k_tweens; ++i) FloatTween(&values[static_cast<std::size_t>(i)], target);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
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

void UpdateFloats(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) FloatTween(&values[static_cast<std::size_t>(i)], nullptr);
    world.tweens.Update(hex::UpdateType::Normal, k_frame, k_frame);  // starts them
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        world.tweens.Update(hex::UpdateType::Normal, 1e-6f, 1e-6f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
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
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        world.runtime.Tick(1e-6f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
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
        const std::uint64_t before = g_allocations.load(std::memory_order_relaxed);
        world.tweens.Update(hex::UpdateType::Normal, 1e-6f, 1e-6f);
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * k_tweens);
}
BENCHMARK(UpdateTransformMoves)->Unit(benchmark::kMillisecond);

}  // namespace
