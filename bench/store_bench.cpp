// Key-value store costs, against the budgets the game holds them to:
// - a setter (its own committed transaction, no fsync on the calling thread): median <= 30 us
//   and 99th percentile <= 250 us, also while the disk is busy;
// - a sync point (log sync, checkpoint and snapshot on the store's worker): the calling thread
//   pays only for the request; the work itself is timed separately;
// - reads from memory.
// BM_StoreDiskSyncBaseline times one small write and fsync, what every setter used to pay, to
// show how busy "busy" makes this disk.
//
// "Busy" runs a background writer in the same folder that writes 4 MB blocks and syncs each,
// as another program copying files would. The setter benchmarks time each call on its own and
// report the median, 99th percentile and maximum as counters, with a label saying whether the
// budget holds; the time column is the mean. A sync point is requested every 500 setters
// without waiting, so the samples include setters that meet a running sync point.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/key_value_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double k_medianBudgetUs = 30.0;
constexpr double k_p99BudgetUs = 250.0;
constexpr int k_settersPerSyncPoint = 500;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A fresh temporary folder, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder()
        : m_path(fs::temp_directory_path() / ("hexdrop-store-bench-" + std::to_string(::getpid()) +
                                              "-" + std::to_string(s_counter++))) {
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return m_path; }

private:
    static inline std::atomic<int> s_counter{0};
    fs::path m_path;
};

// Keeps the disk busy from a thread of its own while alive: 4 MB written and synced, over and
// over, in a 64 MB file.
class DiskLoad {
public:
    DiskLoad(const fs::path& folder, bool on) {
        if (!on) return;
        m_fd = ::open((folder / "disk-load.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0) return;
        m_thread = std::thread([this] {
            std::vector<char> block(4 << 20, 'x');
            for (std::uint64_t i = 0; !m_stop.load(std::memory_order_relaxed); ++i) {
                block[0] = static_cast<char>(i);
                const off_t offset = static_cast<off_t>(i % 16) * static_cast<off_t>(block.size());
                if (::pwrite(m_fd, block.data(), block.size(), offset) < 0) break;
                ::fdatasync(m_fd);
                m_bytes.fetch_add(block.size(), std::memory_order_relaxed);
            }
        });
        m_start = Clock::now();
    }
    ~DiskLoad() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_fd >= 0) ::close(m_fd);
    }
    DiskLoad(const DiskLoad&) = delete;
    DiskLoad& operator=(const DiskLoad&) = delete;

    double MegabytesPerSecond() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - m_start).count();
        return seconds > 0 ? static_cast<double>(m_bytes.load()) / 1e6 / seconds : 0.0;
    }

private:
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint64_t> m_bytes{0};
    Clock::time_point m_start;
    std::thread m_thread;
};

double Percentile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0.0;
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(index), samples.end());
    return samples[index];
}

void ReportSetterSamples(benchmark::State& state, const std::vector<double>& microseconds) {
    const double median = Percentile(microseconds, 0.5);
    const double p99 = Percentile(microseconds, 0.99);
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["max_us"] = microseconds.empty() ? 0.0 : *std::max_element(microseconds.begin(), microseconds.end());
    const bool within = median <= k_medianBudgetUs && p99 <= k_p99BudgetUs;
    state.SetLabel(within ? "within budget (median <= 30 us, p99 <= 250 us)"
                          : "OVER BUDGET (median <= 30 us, p99 <= 250 us)");
}

// Times `write(store, i)` call by call; state.range(0) != 0 keeps the disk busy meanwhile.
template <class Write>
void TimeSetters(benchmark::State& state, Write&& write) {
    ScratchFolder folder;
    hex::KeyValueStore store(folder.Path());
    if (!store.IsPersistent()) {
        state.SkipWithError("store fell back to memory; nothing to measure");
        return;
    }
    DiskLoad load(folder.Path(), state.range(0) != 0);
    std::vector<double> microseconds;
    microseconds.reserve(1 << 16);
    int value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool ok = write(store, value++);
        const auto end = Clock::now();
        if (!ok) {
            state.SkipWithError("setter failed");
            break;
        }
        microseconds.push_back(Microseconds(end - start));
        // As the game does at level ends; the request is cheap and the work runs meanwhile.
        if (value % k_settersPerSyncPoint == 0) store.RequestSync(hex::SyncPoint::LevelEnd);
    }
    ReportSetterSamples(state, microseconds);
    if (state.range(0) != 0) state.counters["disk_load_MBps"] = load.MegabytesPerSecond();
}

void BM_StoreSetInt(benchmark::State& state) {
    TimeSetters(state, [](hex::KeyValueStore& store, int value) { return store.SetInt("coins", value); });
}
BENCHMARK(BM_StoreSetInt)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StoreSetString(benchmark::State& state) {
    // SQLite skips writing a row whose bytes do not change, so every value must differ.
    std::string skin = "skin.pirate.unlocked.with.a.longer.value";
    TimeSetters(state, [&](hex::KeyValueStore& store, int value) {
        skin[0] = static_cast<char>('a' + value % 26);
        skin[1] = static_cast<char>('a' + value / 26 % 26);
        return store.SetString("skin", skin);
    });
}
BENCHMARK(BM_StoreSetString)->ArgName("busy")->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// A lost round's two counters, committed together.
void BM_StoreBatchOfTwo(benchmark::State& state) {
    TimeSetters(state, [](hex::KeyValueStore& store, int value) {
        hex::KeyValueStore::Batch batch(store);
        batch.SetInt("CurrentLevelAttempts", value).SetInt("TotalAttempts", value * 2);
        return batch.Commit();
    });
}
BENCHMARK(BM_StoreBatchOfTwo)->ArgName("busy")->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// What a setter paid before, when every commit synced the disk: one small write and its fsync
// in the same folder. Shows how busy "busy" is on this machine.
void BM_StoreDiskSyncBaseline(benchmark::State& state) {
    ScratchFolder folder;
    DiskLoad load(folder.Path(), state.range(0) != 0);
    const int fd = ::open((folder.Path() / "baseline.bin").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    std::vector<char> page(4096, 'p');
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (::pwrite(fd, page.data(), page.size(), 0) < 0 || ::fdatasync(fd) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        microseconds.push_back(Microseconds(Clock::now() - start));
    }
    ::close(fd);
    state.counters["median_us"] = Percentile(microseconds, 0.5);
    state.counters["p99_us"] = Percentile(microseconds, 0.99);
}
BENCHMARK(BM_StoreDiskSyncBaseline)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_StoreGetInt(benchmark::State& state) {
    ScratchFolder folder;
    hex::KeyValueStore store(folder.Path());
    for (int i = 0; i < 100; ++i) store.SetInt("key." + std::to_string(i), i);
    int sum = 0;
    for (auto _ : state) {
        sum += store.GetInt("key.42");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kNanosecond);

// A level's worth of writes (state.range(1)), then a sync point. The time column is what the
// calling thread pays (the request); `sync_ms` is how long the worker took to finish it, and
// `setter_p99_us` the 99th percentile of setters made while it ran.
void BM_StoreSyncPoint(benchmark::State& state) {
    ScratchFolder folder;
    hex::KeyValueStore store(folder.Path());
    DiskLoad load(folder.Path(), state.range(0) != 0);
    const auto writes = static_cast<int>(state.range(1));
    std::vector<double> syncMilliseconds;
    std::vector<double> requestMicroseconds;
    std::vector<double> settersDuringSync;
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < writes; ++i) store.SetInt("key." + std::to_string(i % 50), value++);
        const auto start = Clock::now();
        store.RequestSync(hex::SyncPoint::LevelEnd);
        const auto requested = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(requested - start).count());
        requestMicroseconds.push_back(Microseconds(requested - start));
        // A setter every 100 us or so while the worker runs: far more than a game makes.
        while (store.IsSyncing()) {
            const auto before = Clock::now();
            store.SetInt("during", value++);
            settersDuringSync.push_back(Microseconds(Clock::now() - before));
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        store.WaitForSync();
        syncMilliseconds.push_back(Microseconds(Clock::now() - start) / 1000.0);
    }
    state.counters["request_median_us"] = Percentile(requestMicroseconds, 0.5);
    state.counters["request_max_us"] = *std::max_element(requestMicroseconds.begin(), requestMicroseconds.end());
    state.counters["sync_ms"] = Percentile(syncMilliseconds, 0.5);
    state.counters["setters_during_sync"] = static_cast<double>(settersDuringSync.size());
    state.counters["setter_p99_us"] = Percentile(settersDuringSync, 0.99);
    state.counters["setter_max_us"] =
        settersDuringSync.empty() ? 0.0 : *std::max_element(settersDuringSync.begin(), settersDuringSync.end());
}
BENCHMARK(BM_StoreSyncPoint)
    ->ArgNames({"busy", "writes"})
    ->Args({0, 50})
    ->Args({1, 50})
    ->Args({1, 500})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);

}  // namespace
