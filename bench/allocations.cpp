// The zero-allocation check (allocations.h).  Touches the library's shared
// state the way callers do: loads the settings, sets the base year back to
// where it was, fills one string table for DAYNAMEEX.
#include "allocations.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "temprix.h"

namespace temprix_bench {
namespace {

constexpr std::size_t kCalls = 20000;  // per operation

// Runs call(i) for i in [0, kCalls) and returns the allocations per call.
template <typename Call>
double allocations_per_call(Call call) {
  const std::uint64_t before = allocations_so_far();
  for (std::size_t i = 0; i < kCalls; ++i) call(i);
  return static_cast<double>(allocations_so_far() - before) / kCalls;
}

// The hook must see allocations made inside shared libraries (libc and
// libstdc++), as the library's would be; otherwise a 0 below proves nothing.
bool hook_sees_allocations() {
  const std::uint64_t before = allocations_so_far();
  char *copy = strdup("libc allocates");  // malloc inside libc
  std::free(copy);
  std::string *text = new std::string(100, 'x');  // operator new, then libstdc++
  delete text;
  const std::uint64_t seen = allocations_so_far() - before;
  std::printf("allocation hook: %llu of 3 known allocations seen\n",
              static_cast<unsigned long long>(seen));
  return seen >= 3;
}

}  // namespace

bool report_allocations(const Inputs &in) {
  bool ok = hook_sees_allocations();

  static const int instance = 0;  // a string table for DAYNAMEEX, filled first
  static const char *const kNames[7] = {"Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Thu"};
  for (std::int16_t k = 0; k < 7; ++k)
    temprix_strings_set(&instance, static_cast<std::int16_t>(100 + k), kNames[k]);

  const auto day = [&in](std::size_t i) { return in.days[i]; };
  const auto parts = [&in](std::size_t i) { return in.parts[i]; };
  long sink = 0;  // keeps every result alive
  char buffer[TEMPRIX_DATE_TEXT_MAX];

  struct Row {
    const char *name;
    double per_call;
  };
  // The first call of TOJUL loads the settings: it comes first, counted.
  const Row rows[] = {
      {"TOJUL", allocations_per_call([&](std::size_t i) { sink += TOJUL(in.mixed_texts[i].text); })},
      {"WEP", allocations_per_call([&](std::size_t) { sink += WEP(0); })},
      {"DAYNAME", allocations_per_call([&](std::size_t i) { sink += *DAYNAME(day(i)); })},
      {"DAYSINMONTH", allocations_per_call([&](std::size_t i) {
         sink += DAYSINMONTH(parts(i).month, parts(i).year);
       })},
      {"_FROMJULIAN", allocations_per_call([&](std::size_t i) {
         temprix_part_t m, d, y;
         sink += _FROMJULIAN(&m, &d, &y, day(i)) + m + d + y;
       })},
      {"ISLEAPYEAR", allocations_per_call([&](std::size_t i) { sink += ISLEAPYEAR(parts(i).year); })},
      {"TODATE", allocations_per_call([&](std::size_t i) { sink += TODATE(buffer, day(i)); })},
      {"_TOJULIAN", allocations_per_call([&](std::size_t i) {
         sink += _TOJULIAN(parts(i).month, parts(i).day, parts(i).year);
       })},
      {"YEARNAME", allocations_per_call([&](std::size_t i) { sink += YEARNAME(day(i)); })},
      {"STRDATE", allocations_per_call([&](std::size_t i) {
         sink += STRDATE(buffer, parts(i).month, parts(i).day, parts(i).year);
       })},
      {"DAYOFWEEK", allocations_per_call([&](std::size_t i) { sink += DAYOFWEEK(day(i)); })},
      {"INITDATE", allocations_per_call([&](std::size_t) { INITDATE(); })},
      {"LASTDAYOFMONTH", allocations_per_call([&](std::size_t i) {
         std::memcpy(buffer, in.mixed_texts[i].text, sizeof in.mixed_texts[i].text);
         sink += LASTDAYOFMONTH(buffer);
       })},
      {"SETBASEYEAR", allocations_per_call([&](std::size_t i) {
         sink += SETBASEYEAR(static_cast<std::int16_t>(15 + i % 85));
       })},
      {"DAYNAMEEX", allocations_per_call([&](std::size_t i) {
         sink += DAYNAMEEX(&instance, 100, buffer, static_cast<std::int16_t>(sizeof buffer), day(i));
       })},
  };
  benchmark::DoNotOptimize(sink);
  SETBASEYEAR(19);  // back to the load value for the benchmarks
  temprix_strings_clear(&instance);

  std::printf("heap allocations per call (%zu calls each, first calls included):\n", kCalls);
  for (const Row &row : rows) {
    std::printf("  %-15s %g\n", row.name, row.per_call);
    if (row.per_call != 0) ok = false;
  }
  std::printf("%s\n", ok ? "no operation allocates" : "FAILED: an operation allocates");
  return ok;
}

}  // namespace temprix_bench
