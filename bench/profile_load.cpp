// The time to load a profile file of n distinct keys into an empty profile
// (temprix_profile_load, then temprix_profile_clear outside the timing),
// for n from 10,000 to 1,000,000, and Google Benchmark's fit of the times
// to a complexity class: a load must take time linear in its keys (the
// "BigO" line reads "N"), and a million keys well under a second.  Reported,
// never judged.
//
//   temprix_bench_profile [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "temprix.h"

namespace {

std::string g_dir;

// A file of `keys` keys over 10 sections ("[section3]", "Key123456=v"),
// written once per size and kept for the run.
std::string profile_file(long keys) {
  const std::string path = g_dir + "/keys-" + std::to_string(keys) + ".ini";
  if (access(path.c_str(), R_OK) == 0) return path;
  std::string text;
  for (long i = 0; i < keys; ++i) {
    if (i % (keys / 10) == 0) text += "[section" + std::to_string(i / (keys / 10)) + "]\n";
    text += "Key" + std::to_string(i) + "=value\n";
  }
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) std::abort();
  std::fclose(f);
  return path;
}

void ProfileLoad(benchmark::State &state) {
  const std::string path = profile_file(state.range(0));
  char error[256] = "";
  for (auto _ : state) {
    state.PauseTiming();
    temprix_profile_clear();
    state.ResumeTiming();
    if (temprix_profile_load(path.c_str(), error, sizeof error) != 0) {
      state.SkipWithError(error);
      break;
    }
  }
  temprix_profile_clear();
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ProfileLoad)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  char dir[] = "/tmp/temprix-bench-profile-XXXXXX";
  if (mkdtemp(dir) == nullptr) return 1;
  g_dir = dir;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const long keys : {10'000L, 100'000L, 1'000'000L})
    std::remove((g_dir + "/keys-" + std::to_string(keys) + ".ini").c_str());
  rmdir(dir);
  return 0;
}
