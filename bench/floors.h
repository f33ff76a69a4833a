// The rows of the speed goals: each column path beside its memory floor
// (a pass that reads the same input bytes and writes the same output
// bytes, measured in the same run), the ratio of the two and its goal, and
// the per-call goal of TOJUL against strptime+timegm.  Printed after the
// ratio lines, as one table that docs/performance.md is generated from
// (scripts/performance-page.py).
#pragma once

#include <string>
#include <vector>

#include "inputs.h"
#include "library_copy.h"
#include "ratio_report.h"

namespace temprix_bench {

// One instance of the library whose goal rows run: the linked one (label
// empty) or a copy (library_copy.h), whose rows are named after its label.
struct Instance {
  std::string label;  // "avx2", "deb": a name fit for a benchmark name
  std::string what;   // what the copy is, for the report
  ColumnExports exports;
};

// Registers the floor passes and each instance's goal rows; call after
// register_column_comparisons.
void register_floors(const Inputs &in, const std::vector<Instance> &instances);

// Whether a copy's column functions give the linked library's results on
// every goal row's input (printed).
bool check_copy_agreement(const Inputs &in, const Instance &copy);

// Prints one table an instance from the reporter's medians, floors shared;
// rows whose benchmarks did not run (filtered out) are left out.
void print_goal_rows(const RatioReporter &reporter, const std::vector<Instance> &instances);

}  // namespace temprix_bench
