// The zero-allocation check: calls each of the fifteen exported operations
// on the benchmark's inputs and reports the heap allocations per call.
#pragma once

#include "inputs.h"

namespace temprix_bench {

// Prints one line per operation; returns true when the counting hook is
// shown to work and no operation allocated.  Must run before anything else
// calls the library, so that the first calls (which load the settings) are
// counted too.
bool report_allocations(const Inputs &in);

}  // namespace temprix_bench
