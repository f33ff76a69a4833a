// The TEMPRIX benchmark: checks that the fifteen operations allocate
// nothing, that every peer agrees with the library on the inputs and that
// every column function agrees with its scalar export, then times each
// operation beside its peers and each column function beside its scalar
// export in a loop, and prints the ratios.  Exits non-zero when an
// operation allocates or anything disagrees; timings are reported, never
// judged.
//
//   temprix_bench [--copy-at-level=LEVEL] [--copy-of-build=LABEL:LIBRARY]
//                 [Google Benchmark flags, e.g. --benchmark_min_time=0.5]
//
// --copy-at-level=avx2 runs the goal rows a second time, interleaved, on a
// copy of the linked library with its kernels capped at that level;
// --copy-of-build=deb:build-deb/src/libtemprix.so.1 on a copy of another
// build of the library (library_copy.h).  Either may be given more than once.
// A copy that cannot be loaded (a TMPDIR mounted noexec, say) is left out
// with a line that says why.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "allocations.h"
#include "columns.h"
#include "comparisons.h"
#include "floors.h"
#include "inputs.h"
#include "library_copy.h"
#include "ratio_report.h"

namespace {

struct CopyRequest {
  std::string label, path, level;
};

// Takes this program's own flags out of argv (the rest are Google
// Benchmark's); false, with a message, on a malformed one.
bool take_copy_flags(int *argc, char **argv, std::vector<CopyRequest> *copies) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const char *arg = argv[i];
    if (std::strncmp(arg, "--copy-at-level=", 16) == 0 && arg[16] != '\0') {
      copies->push_back({arg + 16, "", arg + 16});
    } else if (std::strncmp(arg, "--copy-of-build=", 16) == 0) {
      const char *colon = std::strchr(arg + 16, ':');
      if (colon == nullptr || colon == arg + 16 || colon[1] == '\0') {
        std::fprintf(stderr, "temprix_bench: %s: want --copy-of-build=LABEL:LIBRARY\n", arg);
        return false;
      }
      copies->push_back({std::string(arg + 16, colon), colon + 1, ""});
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<CopyRequest> requests;
  if (!take_copy_flags(&argc, argv, &requests)) return 2;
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
  bool columns_agree = temprix_bench::check_column_agreement(in);
  // The copies after the linked instance's first column calls (above), so
  // that a copy's level request is the copy's alone.
  std::vector<temprix_bench::Instance> instances{{"", "the linked library",
                                                  temprix_bench::linked_exports()}};
  for (const CopyRequest &request : requests) {
    std::string error;
    const auto exports = temprix_bench::load_copy(request.path, request.level, &error);
    if (!exports) {  // the machine's, not the library's: say so and go on without it
      std::printf("%s: left out: %s\n", request.label.c_str(), error.c_str());
      continue;
    }
    const std::string what = request.path.empty()
                                 ? "the linked library, TEMPRIX_SIMD=" + request.level
                                 : request.path;
    instances.push_back({request.label, what, *exports});
    columns_agree &= temprix_bench::check_copy_agreement(in, instances.back());
  }
  std::fflush(stdout);

  auto pairs = temprix_bench::register_comparisons(in);
  for (auto &pair : temprix_bench::register_column_comparisons(in)) pairs.push_back(pair);
  temprix_bench::register_floors(in, instances);
  temprix_bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios(pairs);
  temprix_bench::print_goal_rows(reporter, instances);
  benchmark::Shutdown();
  return no_allocation && agree && columns_agree ? 0 : 1;
}
