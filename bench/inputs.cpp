// Generates the benchmark's inputs (inputs.h) from a fixed seed with
// <chrono>'s civil calendar and snprintf.  Keeps the one Inputs object.
#include "inputs.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace temprix_bench {
namespace {

using namespace std::chrono;

static_assert(sys_days{year{1582} / October / 15}.time_since_epoch().count() ==
              -kDayNumberOfUnixEpoch);

DateText print(const char *format, int a, int b, int c) {
  DateText t{};
  std::snprintf(t.text, sizeof t.text, format, a, b, c);
  return t;
}

// An impossible "M/d/yy" text close to the real date (m, d, yy): the base
// year 1900 applies to it, so the month lengths are those of 1900 + yy.
DateText impossible_text(int m, int yy, std::mt19937_64 &rng) {
  const auto pick = [&rng](int lo, int hi) {  // uniform in [lo, hi]
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  switch (pick(0, 2)) {
    case 0: {  // a day past the end of the month
      const int length = static_cast<int>(static_cast<unsigned>(
          (year{1900 + yy} / month{static_cast<unsigned>(m)} / last).day()));
      return print("%d/%d/%02d", m, pick(length + 1, 32), yy);
    }
    case 1:  // a month past December
      return print("%d/%d/%02d", pick(13, 19), pick(1, 28), yy);
    default:  // a zero month or a zero day
      return pick(0, 1) == 0 ? print("%d/%d/%02d", 0, pick(1, 28), yy)
                             : print("%d/%d/%02d", m, 0, yy);
  }
}

Inputs generate() {
  Inputs in;
  in.parts.reserve(kInputCount);
  in.days.reserve(kInputCount);
  in.short_texts.reserve(kInputCount);
  in.long_texts.reserve(kInputCount);
  in.narrow_texts.reserve(kInputCount);
  in.mixed_texts.reserve(kInputCount);

  std::mt19937_64 rng(19931225);
  const auto first = sys_days{year{1583} / January / 1}.time_since_epoch().count();
  const auto last_day = sys_days{year{2100} / December / 31}.time_since_epoch().count();
  std::uniform_int_distribution<long> any_day(first, last_day);
  std::bernoulli_distribution impossible(0.2);

  for (std::size_t i = 0; i < kInputCount; ++i) {
    const sys_days date{days{any_day(rng)}};
    const year_month_day ymd{date};
    const int y = static_cast<int>(ymd.year());
    const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
    in.parts.push_back({static_cast<std::int16_t>(m), static_cast<std::int16_t>(d),
                        static_cast<std::int16_t>(y)});
    in.days.push_back(static_cast<std::int32_t>(date.time_since_epoch().count()) +
                      kDayNumberOfUnixEpoch);
    in.short_texts.push_back(print("%02d/%02d/%02d", m, d, y % 100));
    in.long_texts.push_back(print("%02d/%02d/%04d", m, d, y));
    in.narrow_texts.push_back(print("%d/%d/%02d", m, d, y % 100));
    if (impossible(rng)) {
      in.mixed_texts.push_back(impossible_text(m, y % 100, rng));
      ++in.impossible_count;
    } else {
      in.mixed_texts.push_back(print("%d/%d/%02d", m, d, y % 100));
    }
  }
  return in;
}

}  // namespace

const Inputs &inputs() {
  static const Inputs in = generate();
  return in;
}

}  // namespace temprix_bench
