// Counting heap allocations in the benchmark binary: alloc_count.cpp
// replaces malloc and its family and the global operator new, and counts
// every call that hands out memory.  Shared state: one process-wide counter.
#pragma once

#include <cstdint>

namespace temprix_bench {

// Allocations made so far by anything in the process.
std::uint64_t allocations_so_far() noexcept;

}  // namespace temprix_bench
