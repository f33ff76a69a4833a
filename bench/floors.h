// The rows of the speed goals: each column path beside its memory floor
// (a pass that reads the same input bytes and writes the same output
// bytes, measured in the same run), the ratio of the two and its goal, and
// the per-call goal of TOJUL against strptime+timegm.  Printed after the
// ratio lines, as one table that docs/performance.md is generated from
// (scripts/performance-page.py).
#pragma once

#include <vector>

#include "inputs.h"
#include "ratio_report.h"

namespace temprix_bench {

// Registers the floor passes and the column paths that only this table
// uses (the 16-byte records); call after register_column_comparisons.
void register_floors(const Inputs &in);

// Prints the table from the reporter's medians; rows whose benchmarks did
// not run (filtered out) are left out.
void print_goal_rows(const RatioReporter &reporter);

}  // namespace temprix_bench
