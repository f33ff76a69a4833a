// The ratio lines after Google Benchmark's table (ratio_report.h).
#include "ratio_report.h"

#include <algorithm>
#include <cstdio>

namespace temprix_bench {
namespace {

// Sorts its own copy, so the caller's times keep their run order. v must not be empty; {4, 1, 2,
// 3} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
  for (const Run &run : runs) {
    if (run.error_occurred) continue;
    // With --benchmark_report_aggregates_only only the aggregates come
    // here; their median stands for the repetitions.
    if (run.run_type == Run::RT_Iteration)
      times_[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
    else if (run.aggregate_name == "median")
      medians_[run.run_name.str()] = run.GetAdjustedCPUTime();
  }
  // The base class prints the usual table; without this call the times would be stored but not
  // shown.
  ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::time_of(const std::string &name) const {
  if (const auto m = medians_.find(name); m != medians_.end()) return m->second;
  // An entry here is created only together with its first time, so median never gets an empty
  // vector.
  if (const auto t = times_.find(name); t != times_.end()) return median(t->second);
  return 0;
}

void RatioReporter::print_ratios(const std::vector<Pair> &pairs) const {
  std::printf("\nratio ours / peer, CPU time per call (goal: at most):\n");
  for (const Pair &pair : pairs) {
    const double ours = time_of(pair.ours), peer = time_of(pair.peer);
    // Also keeps both ratio and 1 / ratio below from dividing by zero.
    if (ours <= 0 || peer <= 0) continue;
    const double ratio = ours / peer;
    char verdict[48] = "";
    if (pair.goal > 0)
      std::snprintf(verdict, sizeof verdict, "  goal %s: %s", pair.goal_text,
                    ratio <= pair.goal ? "met" : "NOT met");
    char per_item[80] = "";
    if (pair.items > 0) {
      // ours covers a whole pass: 3000 over 1000 items gives 3.00. The result is in ns only if the
      // benchmark reports in nanoseconds.
      const double ns = ours / pair.items;
      // at is the length written, so a goal text starts on the terminating NUL and extends the
      // same string.
      int at = std::snprintf(per_item, sizeof per_item, "  %.2f ns a date", ns);
      if (pair.goal_ns > 0)
        std::snprintf(per_item + at, sizeof per_item - static_cast<std::size_t>(at),
                      ", goal %.1f: %s", pair.goal_ns, ns <= pair.goal_ns ? "met" : "NOT met");
    }
    // A ratio of 0.08 prints as 0.0800 (1/12.5); without goal or items the last two strings stay
    // empty.
    std::printf("  %-20s / %-24s %7.4f  (1/%.1f)%s%s\n", pair.ours.c_str(),
                pair.peer.c_str(), ratio, 1 / ratio, verdict, per_item);
  }
  std::fflush(stdout);
}

}  // namespace temprix_bench
