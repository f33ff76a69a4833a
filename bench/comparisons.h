// The comparisons: each TEMPRIX operation timed beside its peers on the
// same inputs, the pairs whose ratio is reported, and the goal of each pair
// that has one.
#pragma once

#include <string>
#include <vector>

#include "inputs.h"

namespace temprix_bench {

struct Pair {
  std::string ours;  // benchmark names, as registered
  std::string peer;
  double goal;       // the ratio ours / peer to reach; 0 for none
  const char *goal_text;  // how the goal reads, e.g. "1/12"
  // For a pair of column benchmarks: the elements of one pass, so that the
  // report gives ours per element, and the most ns an element may take
  // (0 for no such goal).  0 and 0 for a pair of per-call benchmarks.
  double items = 0;
  double goal_ns = 0;
};

// Registers every benchmark on the inputs and returns the pairs.
std::vector<Pair> register_comparisons(const Inputs &in);

// Checks that every peer gives the same results as the library on the
// first inputs of each set; prints one line per pair and returns true when
// all agree.  Run after report_allocations, before the benchmarks.
bool check_agreement(const Inputs &in);

}  // namespace temprix_bench
