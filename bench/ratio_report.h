// The console report of Google Benchmark, followed by one line per pair:
// the ratio ours / peer of the CPU time per call, and whether the pair's
// goal is met.  With repetitions, the ratio is that of the medians.  Keeps
// the times of the runs it has reported.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "comparisons.h"

namespace temprix_bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run> &runs) override;
  // Prints the ratio lines; pairs with a side that did not run (filtered
  // out) are skipped.
  void print_ratios(const std::vector<Pair> &pairs) const;
  // CPU time per call of a benchmark: the median of its repetitions; 0 if
  // it did not run.
  double time_of(const std::string &name) const;

 private:
  // By benchmark name: the CPU time per call of each repetition, and the
  // median aggregate when Google Benchmark reports one.
  std::map<std::string, std::vector<double>> times_;
  std::map<std::string, double> medians_;
};

}  // namespace temprix_bench
