// Concurrent callers: several threads read (TOJUL and its strict form),
// print and rewrite date text while another switches the profile, calls
// INITDATE and SETBASEYEAR.
// Every result must be the result under one of the settings in force (the
// old ones or the new ones, never a mix), and under ThreadSanitizer
// (scripts/check.d/25-tsan.sh) no call may race.
//
// The workers record what they saw and the main thread asserts, so that no
// test-framework code runs on the worker threads.
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "datetext/datetext.h"
#include "temprix.h"

namespace {

struct Format {
  const char *pattern;
  const char *separator;
};
// Three orders, two year widths and three separators, so a reader that
// mixed the order of one with the output format of another would print a
// text that none of them prints.
constexpr std::array<Format, 3> kFormats = {{
    {"MM/dd/yy", "/"},
    {"dd.MM.yyyy", "."},
    {"yyyy-MM-dd", "-"},
}};
constexpr std::array<int, 2> kCenturies = {19, 20};

// Text that each format reads differently (or not at all).
// "1/2/2003" has the strict form of the first format only, but TOJUL reads
// it under the others too, so a strict read that checked the form under one
// setting and read the date under another would give a day of neither.
constexpr std::array<const char *, 6> kTexts = {
    "12/25/93", "2/10/05", "25.12.1993", "1993-12-25", "31.1.2000", "1/2/2003"};
struct PartsRow {
  temprix_part_t month, day, year;
};
constexpr std::array<PartsRow, 2> kParts = {{{12, 25, 1993}, {2, 10, 2005}}};
constexpr std::array<temprix_day_t, 3> kDays = {150186, 152443, 1};

// The concurrent tests below end on a deadline, never on a number of rounds
// that assumes the scheduler interleaves the threads: a reader goes on until
// it has itself seen two settings in force (and done some work of its own),
// or until this much time has passed.  Under valgrind, one thread runs at a
// time and a loaded machine may leave the writer waiting for seconds, so
// the bound is generous; it only turns a run that never crossed a change
// into a failure instead of a hang.  What the tests assert is what
// scheduling cannot excuse: no result of a mix of settings, ever, and each
// reader crossed at least one change.
constexpr auto kPatience = std::chrono::seconds(60);

void apply(const Format &f) {
  temprix_profile_set("intl", "sShortDate", f.pattern);
  temprix_profile_set("intl", "sDate", f.separator);
  INITDATE();
}

std::string print_parts(const PartsRow &p) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const int n = STRDATE(buffer, p.month, p.day, p.year);
  return std::to_string(n) + ":" + buffer;
}

std::string print_day(temprix_day_t d) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  const int n = TODATE(buffer, d);
  return std::to_string(n) + ":" + buffer;
}

std::string month_end(const char *text) {
  char buffer[TEMPRIX_DATE_TEXT_MAX] = {};
  std::strncpy(buffer, text, sizeof buffer - 1);
  const temprix_day_t n = LASTDAYOFMONTH(buffer);
  return std::to_string(n) + ":" + buffer;
}

// The results each operation may give: one entry per setting that can be in
// force.  The format and the base year change by separate calls, so every
// pairing of the two can be in force.
struct Allowed {
  std::array<std::set<temprix_day_t>, kTexts.size()> tojul;
  std::array<std::set<temprix_day_t>, kTexts.size()> strict;
  std::array<std::set<std::string>, kTexts.size()> month_end;
  std::array<std::set<std::string>, kParts.size()> strdate;
  std::array<std::set<std::string>, kDays.size()> todate;
};

Allowed results_under_each_setting() {
  Allowed a;
  for (const Format &f : kFormats) {
    apply(f);
    for (int century : kCenturies) {
      SETBASEYEAR(static_cast<int16_t>(century));
      for (std::size_t i = 0; i < kTexts.size(); ++i) {
        a.tojul[i].insert(TOJUL(kTexts[i]));
        a.strict[i].insert(temprix_tojul_strict(kTexts[i]));
        a.month_end[i].insert(month_end(kTexts[i]));
      }
    }
    for (std::size_t i = 0; i < kParts.size(); ++i) a.strdate[i].insert(print_parts(kParts[i]));
    for (std::size_t i = 0; i < kDays.size(); ++i) a.todate[i].insert(print_day(kDays[i]));
  }
  return a;
}

// Runs first in the process, while the settings are still unloaded: many
// threads make the first text call at once, and the settings are loaded
// once, completely, before any of them prints.
TEST(Concurrency, FirstLoadFromManyThreads) {
  ASSERT_FALSE(temprix::format_state_loaded()) << "must run before any text call";
  temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
  temprix_profile_set("intl", "sDate", ".");
  constexpr int kThreads = 8;
  std::latch start(kThreads);
  std::array<std::string, kThreads> printed;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      printed[static_cast<std::size_t>(t)] = print_parts({12, 25, 1993});
    });
  }
  for (std::thread &th : threads) th.join();
  EXPECT_TRUE(temprix::format_state_loaded());
  for (const std::string &p : printed) EXPECT_EQ(p, "10:25.12.1993");
}

TEST(Concurrency, ReadersSeeOneWholeSettingWhileAnotherThreadSwitches) {
  const Allowed allowed = results_under_each_setting();
  // The settings must matter for the test to show anything.
  EXPECT_EQ(allowed.strdate[0].size(), kFormats.size());
  EXPECT_GE(allowed.tojul[1].size(), 4u) << "\"2/10/05\" under 3 formats x 2 centuries";
  EXPECT_GE(allowed.month_end[1].size(), 4u);
  EXPECT_EQ(allowed.strict[5], (std::set<temprix_day_t>{0, _TOJULIAN(1, 2, 2003)}));
  EXPECT_GE(allowed.tojul[5].size(), 3u);

  constexpr int kReaders = 4;
  // What a reader aims for before it stops; a deadline that cuts it short
  // is not a failure (on a loaded machine a reader may get little time).
  constexpr long kMinRounds = 3000;      // per reader
  constexpr long kMinSwitches = 300;     // by the writer, while readers run
  std::atomic<long> switches{0};
  std::atomic<int> readers_done{0};
  std::latch start(kReaders + 1);

  struct Seen {
    std::vector<std::string> mismatches;  // the first few
    std::set<std::string> strdate0;       // distinct prints of kParts[0]
    long rounds = 0;
  };
  std::array<Seen, kReaders> seen;

  auto reader = [&](Seen &s) {
    start.arrive_and_wait();
    auto mismatch = [&](const std::string &what) {
      if (s.mismatches.size() < 5) s.mismatches.push_back(what);
    };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((s.rounds < kMinRounds || switches.load() < kMinSwitches || s.strdate0.size() < 2) &&
           std::chrono::steady_clock::now() < deadline) {
      for (std::size_t i = 0; i < kTexts.size(); ++i) {
        const temprix_day_t n = TOJUL(kTexts[i]);
        if (allowed.tojul[i].count(n) == 0)
          mismatch(std::string("TOJUL ") + kTexts[i] + " = " + std::to_string(n));
        const temprix_day_t strict = temprix_tojul_strict(kTexts[i]);
        if (allowed.strict[i].count(strict) == 0)
          mismatch(std::string("temprix_tojul_strict ") + kTexts[i] + " = " + std::to_string(strict));
        const std::string e = month_end(kTexts[i]);
        if (allowed.month_end[i].count(e) == 0)
          mismatch(std::string("LASTDAYOFMONTH ") + kTexts[i] + " = " + e);
      }
      for (std::size_t i = 0; i < kParts.size(); ++i) {
        const std::string p = print_parts(kParts[i]);
        if (allowed.strdate[i].count(p) == 0) mismatch("STRDATE = " + p);
        if (i == 0) s.strdate0.insert(p);
      }
      for (std::size_t i = 0; i < kDays.size(); ++i) {
        const std::string p = print_day(kDays[i]);
        if (allowed.todate[i].count(p) == 0) mismatch("TODATE = " + p);
      }
      ++s.rounds;
    }
    readers_done.fetch_add(1);
  };

  std::vector<std::thread> threads;
  for (Seen &s : seen) threads.emplace_back(reader, std::ref(s));
  std::thread writer([&] {
    start.arrive_and_wait();
    for (std::size_t k = 0; readers_done.load() < kReaders; ++k) {
      apply(kFormats[k % kFormats.size()]);
      SETBASEYEAR(static_cast<int16_t>(kCenturies[(k / 2) % kCenturies.size()]));
      switches.fetch_add(1);
    }
  });
  for (std::thread &th : threads) th.join();
  writer.join();

  for (const Seen &s : seen) {
    for (const std::string &m : s.mismatches) ADD_FAILURE() << "not the result of any setting: " << m;
    // The reader really ran across switches.
    EXPECT_GE(s.strdate0.size(), 2u) << "after " << s.rounds << " rounds and " << switches.load()
                                     << " switches";
  }
}

// A column call takes the settings once: while another thread switches
// the format and the base year, every call's elements are all read under
// one format and one base year (the two change by separate calls, so any
// pairing of them may be in force), never some under one and some under
// another.
TEST(Concurrency, ColumnCallsReadAllElementsUnderOneSetting) {
  constexpr std::size_t kRepeats = 24;  // three blocks of the widest lanes and more
  std::string data;
  std::vector<std::int32_t> offsets{0};
  for (std::size_t r = 0; r < kRepeats; ++r) {
    for (const char *t : kTexts) {
      data += t;
      offsets.push_back(static_cast<std::int32_t>(data.size()));
    }
  }
  const std::size_t count = offsets.size() - 1;
  // Each setting's results for the texts, plain and strict.
  using Results = std::vector<std::int32_t>;
  std::set<Results> plain_allowed, strict_allowed;
  for (const Format &f : kFormats) {
    apply(f);
    for (int century : kCenturies) {
      SETBASEYEAR(static_cast<int16_t>(century));
      Results plain, strict;
      for (const char *t : kTexts) {
        plain.push_back(TOJUL(t));
        strict.push_back(temprix_tojul_strict(t));
      }
      plain_allowed.insert(plain);
      strict_allowed.insert(strict);
    }
  }
  ASSERT_GE(plain_allowed.size(), 4u);
  ASSERT_GE(strict_allowed.size(), 3u);

  constexpr int kReaders = 3;
  // Aims, as in the test above, not requirements.
  constexpr long kMinCalls = 2000;
  constexpr long kMinSwitches = 300;
  std::atomic<long> switches{0};
  std::atomic<int> readers_done{0};
  std::latch start(kReaders + 1);
  struct Seen {
    std::vector<std::string> mixed;
    std::set<Results> plain_seen;
    long calls = 0;
  };
  std::array<Seen, kReaders> seen;
  auto reader = [&](Seen &s) {
    start.arrive_and_wait();
    std::vector<std::int32_t> out(count);
    std::vector<std::uint8_t> reasons(count);
    // The first kTexts.size() results if the rest repeat them; else empty.
    auto one_setting = [&]() {
      Results first(out.begin(), out.begin() + static_cast<long>(kTexts.size()));
      for (std::size_t i = 0; i < count; ++i)
        if (out[i] != first[i % kTexts.size()]) return Results{};
      return first;
    };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((s.calls < kMinCalls || switches.load() < kMinSwitches || s.plain_seen.size() < 2) &&
           std::chrono::steady_clock::now() < deadline) {
      temprix_tojul_column(data.data(), offsets.data(), count, out.data());
      Results r = one_setting();
      if (plain_allowed.count(r) == 0 && s.mixed.size() < 5) s.mixed.push_back("temprix_tojul_column");
      s.plain_seen.insert(r);
      temprix_tojul_strict_column_reason(data.data(), offsets.data(), count, out.data(),
                                         reasons.data());
      r = one_setting();
      if (strict_allowed.count(r) == 0 && s.mixed.size() < 5)
        s.mixed.push_back("temprix_tojul_strict_column_reason");
      ++s.calls;
    }
    readers_done.fetch_add(1);
  };
  std::vector<std::thread> threads;
  for (Seen &s : seen) threads.emplace_back(reader, std::ref(s));
  std::thread writer([&] {
    start.arrive_and_wait();
    for (std::size_t k = 0; readers_done.load() < kReaders; ++k) {
      apply(kFormats[k % kFormats.size()]);
      SETBASEYEAR(static_cast<int16_t>(kCenturies[(k / 2) % kCenturies.size()]));
      switches.fetch_add(1);
    }
  });
  for (std::thread &th : threads) th.join();
  writer.join();
  for (const Seen &s : seen) {
    for (const std::string &m : s.mixed) ADD_FAILURE() << m << ": elements read under different settings";
    // The reader's calls really ran across switches.
    EXPECT_GE(s.plain_seen.size(), 2u) << "after " << s.calls << " calls and " << switches.load()
                                       << " switches";
  }
}

// The two-digit-year window is one published value: while one thread moves
// it between windows that read "1/1/49" three ways (and off a century), a
// reader sees the result of one of them, never a mix of two.
TEST(Concurrency, ReadersSeeOneWholeYearWindow) {
  constexpr std::array<int16_t, 3> kWindows = {1900, 1950, 9899};
  const char *const text = "1/1/49";
  apply(kFormats[0]);  // month first, whatever the test before left
  std::set<temprix_day_t> allowed;
  for (int16_t w : kWindows) {
    ASSERT_EQ(temprix_set_year_window(w), 0);
    allowed.insert(TOJUL(text));
  }
  ASSERT_EQ(allowed.size(), kWindows.size());

  constexpr std::size_t kReaders = 3;
  constexpr long kMinRounds = 20000;  // per reader: an aim, as above
  std::atomic<std::size_t> readers_done{0};
  std::latch start(kReaders + 1);
  std::array<std::set<temprix_day_t>, kReaders> seen;
  std::array<long, kReaders> rounds{};
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < kReaders; ++t) {
    threads.emplace_back([&, t] {
      std::set<temprix_day_t> &out = seen[t];
      start.arrive_and_wait();
      const auto deadline = std::chrono::steady_clock::now() + kPatience;
      long r = 0;
      // The clock is read once every 256 rounds: TOJUL costs far less.
      while (r < kMinRounds || out.size() < 2) {
        out.insert(TOJUL(text));
        if ((++r & 255) == 0 && std::chrono::steady_clock::now() >= deadline) break;
      }
      rounds[t] = r;
      readers_done.fetch_add(1);
    });
  }
  std::thread writer([&] {
    start.arrive_and_wait();
    for (std::size_t k = 0; readers_done.load() < kReaders; ++k) {
      temprix_set_year_window(kWindows[k % kWindows.size()]);
      std::this_thread::yield();  // lets a reader run under each window
    }
  });
  for (std::thread &th : threads) th.join();
  writer.join();
  SETBASEYEAR(19);

  for (std::size_t t = 0; t < kReaders; ++t) {
    for (temprix_day_t n : seen[t]) EXPECT_EQ(allowed.count(n), 1u) << "not the day of any window: " << n;
    EXPECT_GE(seen[t].size(), 2u) << "a reader never ran across a window change in " << rounds[t]
                                  << " rounds";
  }
}

}  // namespace
