#pragma once
// Heap allocations made through operator new in this (benchmark) binary, counted by the
// replacement operators in allocation_counter.cpp. A benchmark reads it before and after its
// timed work, so the figure belongs to that work alone. C allocations (malloc in drivers and
// C libraries) are not counted.

#include <cstdint>

namespace hexbench {

std::uint64_t Allocations();

}  // namespace hexbench
