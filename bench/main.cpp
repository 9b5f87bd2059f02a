// Counter names say what they print. `time_per_<thing>` counters are inverted rates: time
// per thing, printed with its own unit prefix ("2.1us", "120ns") and written in seconds in
// JSON output; `_ms` / `_us` counters are plain numbers in that unit; `allocs_per_*` count
// heap allocations.

#include <benchmark/benchmark.h>

#include "engine/core/log.h"

int main(int argc, char** argv) {
    hex::Log::SetMinimumLevel(hex::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
