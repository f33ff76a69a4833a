// The ratio lines after Google Benchmark's table (ratio_report.h).
#include "ratio_report.h"

#include <algorithm>
#include <cstdio>

namespace temprix_bench {
namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
  for (const Run &run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    times_[run.benchmark_name()].push_back(run.GetAdjustedCPUTime());
  }
  ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::print_ratios(const std::vector<Pair> &pairs) const {
  std::printf("\nratio ours / peer, CPU time per call (goal: at most):\n");
  for (const Pair &pair : pairs) {
    const auto ours = times_.find(pair.ours);
    const auto peer = times_.find(pair.peer);
    if (ours == times_.end() || peer == times_.end()) continue;
    const double ratio = median(ours->second) / median(peer->second);
    char verdict[48] = "";
    if (pair.goal > 0)
      std::snprintf(verdict, sizeof verdict, "  goal %s: %s", pair.goal_text,
                    ratio <= pair.goal ? "met" : "NOT met");
    std::printf("  %-16s / %-28s %7.4f  (1/%.1f)%s\n", pair.ours.c_str(),
                pair.peer.c_str(), ratio, 1 / ratio, verdict);
  }
  std::fflush(stdout);
}

}  // namespace temprix_bench
