// Key-value store costs. A committed write (WAL, synchronous=FULL: one fsync of the log per
// setter) has a budget of 250 us at the median, because the game saves from gameplay code;
// reads are served from SQLite's page cache.
//
// The write benchmarks time each setter on its own and report the median and 99th percentile
// of those samples as counters, with a label saying whether the median is within budget; the
// benchmark's own time column is the mean, which a few slow fsyncs pull up.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;

constexpr double k_writeBudgetMicroseconds = 250.0;

// A store in a fresh temporary folder, removed afterwards.
class ScratchStore {
public:
    ScratchStore()
        : m_folder(fs::temp_directory_path() /
                   ("hexdrop-store-bench-" + std::to_string(::getpid()) + "-" +
                    std::to_string(s_counter++))),
          m_store(m_folder) {}
    ~ScratchStore() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    hex::KeyValueStore& Store() { return m_store; }

private:
    static inline std::atomic<int> s_counter{0};
    fs::path m_folder;  // declared first: the store is closed before the folder is removed
    hex::KeyValueStore m_store;
};

double Percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index),
                     samples.end());
    return samples[index];
}

void ReportWriteSamples(benchmark::State& state, std::vector<double>& microseconds) {
    const double median = Percentile(microseconds, 0.5);
    const double p99 = Percentile(microseconds, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.SetLabel(median <= k_writeBudgetMicroseconds ? "median within 250 us budget"
                                                       : "MEDIAN OVER 250 us BUDGET");
}

template <class Write>
void TimeWrites(benchmark::State& state, Write&& write) {
    ScratchStore scratch;
    if (!scratch.Store().IsPersistent()) {
        state.SkipWithError("store fell back to memory; nothing to measure");
        return;
    }
    std::vector<double> microseconds;
    microseconds.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = write(scratch.Store(), value++);
        const auto end = std::chrono::steady_clock::now();
        if (!ok) {
            state.SkipWithError("setter failed");
            break;
        }
        microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        // The game checkpoints at level loads; do the same so the log does not grow without
        // bound over a long run. Excluded from the timing.
        if (value % 4096 == 0) {
            state.PauseTiming();
            scratch.Store().Checkpoint();
            state.ResumeTiming();
        }
    }
    ReportWriteSamples(state, microseconds);
}

void BM_StoreSetInt(benchmark::State& state) {
    TimeWrites(state, [](hex::KeyValueStore& store, int value) {
        return store.SetInt("coins", value);
    });
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StoreSetString(benchmark::State& state) {
    // SQLite skips writing a page whose bytes do not change, so every value must differ.
    std::string skin = "skin.pirate.unlocked.with.a.longer.value";
    TimeWrites(state, [&](hex::KeyValueStore& store, int value) {
        skin[0] = static_cast<char>('a' + value % 26);
        skin[1] = static_cast<char>('a' + value / 26 % 26);
        return store.SetString("skin", skin);
    });
}
BENCHMARK(BM_StoreSetString)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchStore scratch;
    for (int i = 0; i < 100; ++i) scratch.Store().SetInt("key." + std::to_string(i), i);
    int sum = 0;
    for (auto _ : state) {
        sum += scratch.Store().GetInt("key.42");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

// The stall a level load pays: checkpointing one level's worth of writes.
void BM_StoreCheckpoint(benchmark::State& state) {
    ScratchStore scratch;
    const auto writes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < writes; ++i) scratch.Store().SetInt("key." + std::to_string(i % 50), i);
        state.ResumeTiming();
        scratch.Store().Checkpoint();
    }
}
BENCHMARK(BM_StoreCheckpoint)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
