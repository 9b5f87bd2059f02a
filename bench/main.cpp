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
