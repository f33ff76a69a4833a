// The TEMPRIX benchmark: checks that the fifteen operations allocate
// nothing, that every peer agrees with the library on the inputs and that
// every column function agrees with its scalar export, then times each
// operation beside its peers and each column function beside its scalar
// export in a loop, and prints the ratios.  Exits non-zero when an
// operation allocates or anything disagrees; timings are reported, never
// judged.
//
//   temprix_bench [Google Benchmark flags, e.g. --benchmark_min_time=0.5]
#include <benchmark/benchmark.h>

#include <cstdio>

#include "allocations.h"
#include "columns.h"
#include "comparisons.h"
#include "floors.h"
#include "inputs.h"
#include "ratio_report.h"

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
#if !TEMPRIX_BENCH_HAVE_DATE
  std::printf("date::parse is left out: <date/date.h> was not found at build time "
              "(Debian package libhowardhinnant-date-dev)\n");
#endif

  // The figures hold for this build type only: scripts/bench.sh runs the
  // program once in the default build type and once in Release.
  std::printf("library under test: build type %s, flags \"%s\"; peers at -O2\n",
              TEMPRIX_BENCH_BUILD_TYPE, TEMPRIX_BENCH_LIBRARY_FLAGS);
  const temprix_bench::Inputs &in = temprix_bench::inputs();
  std::printf("inputs: %zu dates in 1583 to 2100; %zu of the mixed texts impossible\n",
              in.days.size(), in.impossible_count);
  // First, before anything else calls the library.
  const bool no_allocation = temprix_bench::report_allocations(in);
  const bool agree = temprix_bench::check_agreement(in);
  const bool columns_agree = temprix_bench::check_column_agreement(in);
  std::fflush(stdout);

  auto pairs = temprix_bench::register_comparisons(in);
  for (auto &pair : temprix_bench::register_column_comparisons(in)) pairs.push_back(pair);
  temprix_bench::register_floors(in);
  temprix_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(pairs);
  temprix_bench::print_goal_rows(reporter);
  benchmark::Shutdown();
  return no_allocation && agree && columns_agree ? 0 : 1;
}
