// The column benchmarks (columns.h).  Both sides go through the shared
// library: a column function is one call for the whole set, its scalar
// reference one call of the export per element, in a plain loop writing
// the same output array.  The text sets are laid out once in each layout a
// caller hands over: fixed-width records (numpy 'S' arrays) and Arrow's
// data and offsets; the scalar loop reads the NUL-ended texts.
#include "columns.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "temprix.h"

namespace temprix_bench {
namespace {

using Texts = std::vector<DateText>;

// One text set in the column layouts.
struct TextColumns {
  // Borrowed, not copied: the vector inside Inputs must outlive this struct.
  const Texts *texts = nullptr;  // the NUL-ended texts of the scalar loop
  std::size_t width = 0;         // the longest text: every record's width
  std::vector<char> records;     // count * width bytes, NUL-padded
  std::vector<char> data;        // the texts back to back, no NULs
  std::vector<std::int32_t> offsets;  // count + 1
};

// Takes two passes, because the record width must be known before any record can be placed. For
// "1/2/24" and "12/31/99" the width is 8, the first record ends in two NULs, data holds the 14
// characters and offsets are 0, 6, 14. The result keeps a pointer to the texts passed in, so a
// temporary must not be given here.
TextColumns lay_out(const Texts &texts) {
  TextColumns c;
  c.texts = &texts;
  for (const DateText &t : texts) c.width = std::max(c.width, std::strlen(t.text));
  // Filling with NULs first is what pads the short records, since the copy below moves only the
  // characters of each text. A text of the full width ends up with no NUL after it, so a reader of
  // records has to stop at the width.
  c.records.assign(texts.size() * c.width, '\0');
  c.offsets.reserve(texts.size() + 1);
  // The leading 0 lets text i be read as data[offsets[i]] up to, not including, data[offsets[i +
  // 1]], with no special case for the first one.
  c.offsets.push_back(0);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::size_t length = std::strlen(texts[i].text);
    std::memcpy(&c.records[i * c.width], texts[i].text, length);
    c.data.insert(c.data.end(), texts[i].text, texts[i].text + length);
    // The end of this text is the start of the next. The offsets are 32-bit, so a whole set must
    // stay under 2^31 bytes, which for 2^20 texts means an average below 2048 bytes each.
    c.offsets.push_back(static_cast<std::int32_t>(c.data.size()));
  }
  return c;
}

// The parts as three arrays, as the array functions take them.
struct PartColumns {
  std::vector<std::int16_t> month, day, year;
};

// What the benchmarks point into. The parts are copied into separate arrays, while the days,
// already one flat array, are only referred to.
struct ColumnInputs {
  // Indexed like kSets, entry for entry: a set added there needs this size raised too, as the
  // loops run to the size of kSets.
  TextColumns sets[3];
  PartColumns parts;
  const std::vector<std::int32_t> *days = nullptr;
};

struct TextSet {
  const char *suffix;
  // A pointer to member, so that the table can be a constant made before any Inputs exists;
  // in.*texts picks the set later.
  const Texts Inputs::*texts;
  double goal;  // at most this ratio column / scalar loop
  const char *goal_text;
  double goal_ns;  // and at most this many ns a date; 0 for none
};
constexpr TextSet kSets[] = {
    {"/short", &Inputs::short_texts, 1.0 / 8, "1/8", 1.0},   // "MM/dd/yy"
    {"/narrow", &Inputs::narrow_texts, 1.0 / 4, "1/4", 0},   // "M/d/yy"
    {"/mixed", &Inputs::mixed_texts, 1.0 / 10, "1/10", 0},   // "M/d/yy", 20% impossible
};

// Builds the layouts on the first call and returns the same object ever after, so the agreement
// check and the benchmarks share one copy. The argument of later calls is ignored: every caller
// must pass the same Inputs, and it must stay alive while the benchmarks run. Being static also
// keeps the addresses given to the registered benchmarks valid after registration returns.
const ColumnInputs &column_inputs(const Inputs &in) {
  static const ColumnInputs columns = [&in] {
    ColumnInputs c;
    for (std::size_t s = 0; s < std::size(kSets); ++s) c.sets[s] = lay_out(in.*kSets[s].texts);
    for (const DateParts &p : in.parts) {
      c.parts.month.push_back(p.month);
      c.parts.day.push_back(p.day);
      c.parts.year.push_back(p.year);
    }
    c.days = &in.days;
    return c;
  }();
  return columns;
}

// Each loop writes one output array of kInputCount elements per pass.
void tojul_loop(benchmark::State &state, const TextColumns *c) {
  // Allocated before the timed loop, here and in the benchmarks below, so that the time holds no
  // allocation.
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    const Texts &texts = *c->texts;
    for (std::size_t i = 0; i < kInputCount; ++i) out[i] = TOJUL(texts[i].text);
    // Letting the pointer escape and then clobbering memory makes the compiler treat the array as
    // read after each pass, so the stores into it can't be dropped.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// One iteration is one call for the whole set, just as one iteration of tojul_loop is a full pass,
// so the two times compare directly.
void tojul_fixed(benchmark::State &state, const TextColumns *c) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_fixed(c->records.data(), c->width, kInputCount,
                                                 out.data()));
    benchmark::ClobberMemory();
  }
}

void tojul_column(benchmark::State &state, const TextColumns *c) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_column(c->data.data(), c->offsets.data(),
                                                  kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

// The same two through the _with forms, under the shared settings taken as
// a value: the per-call format costs nothing a column.
void tojul_fixed_with(benchmark::State &state, const TextColumns *c) {
  std::vector<std::int32_t> out(kInputCount);
  temprix_format format;
  // Read once, ahead of the timed loop: the measurement covers the use of a format, not the
  // fetching of it.
  temprix_format_current(&format);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_fixed_with(&format, c->records.data(), c->width,
                                                      kInputCount, out.data()));
    benchmark::ClobberMemory();
  }
}

void tojul_column_with(benchmark::State &state, const TextColumns *c) {
  std::vector<std::int32_t> out(kInputCount);
  temprix_format format;
  temprix_format_current(&format);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_tojul_column_with(&format, c->data.data(),
                                                       c->offsets.data(), kInputCount,
                                                       out.data()));
    benchmark::ClobberMemory();
  }
}

void tojulian_loop(benchmark::State &state, const PartColumns *p) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; ++i)
      out[i] = _TOJULIAN(p->month[i], p->day[i], p->year[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void tojulian_array(benchmark::State &state, const PartColumns *p) {
  std::vector<std::int32_t> out(kInputCount);
  for (auto _ : state) {
    temprix_tojulian_array(p->month.data(), p->day.data(), p->year.data(), kInputCount,
                           out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void fromjulian_loop(benchmark::State &state, const std::vector<std::int32_t> *days) {
  // Sized up front because the export writes each part through the address of its element. The
  // initializers follow the member order month, day, year.
  PartColumns out{std::vector<std::int16_t>(kInputCount), std::vector<std::int16_t>(kInputCount),
                  std::vector<std::int16_t>(kInputCount)};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; ++i)
      _FROMJULIAN(&out.month[i], &out.day[i], &out.year[i], (*days)[i]);
    benchmark::DoNotOptimize(out.month.data());
    benchmark::ClobberMemory();
  }
}

void fromjulian_array(benchmark::State &state, const std::vector<std::int32_t> *days) {
  PartColumns out{std::vector<std::int16_t>(kInputCount), std::vector<std::int16_t>(kInputCount),
                  std::vector<std::int16_t>(kInputCount)};
  for (auto _ : state) {
    temprix_fromjulian_array(days->data(), kInputCount, out.month.data(), out.day.data(),
                             out.year.data());
    benchmark::DoNotOptimize(out.month.data());
    benchmark::ClobberMemory();
  }
}

// TODATE into one slot per day, as a caller keeping the texts would.
void todate_loop(benchmark::State &state, const std::vector<std::int32_t> *days) {
  std::vector<DateText> out(kInputCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kInputCount; ++i) TODATE(out[i].text, (*days)[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void todate_column(benchmark::State &state, const std::vector<std::int32_t> *days) {
  // Room for the worst case: every text at its longest, less the ending NUL, which the column
  // layout doesn't store.
  std::vector<char> data(kInputCount * (TEMPRIX_DATE_TEXT_MAX - 1));
  // One more than the days, since the last entry holds the end of the last text.
  std::vector<std::int32_t> offsets(kInputCount + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        temprix_todate_column(days->data(), kInputCount, data.data(), offsets.data()));
    benchmark::ClobberMemory();
  }
}

void todate_column_with(benchmark::State &state, const std::vector<std::int32_t> *days) {
  std::vector<char> data(kInputCount * (TEMPRIX_DATE_TEXT_MAX - 1));
  std::vector<std::int32_t> offsets(kInputCount + 1);
  temprix_format format;
  temprix_format_current(&format);
  for (auto _ : state) {
    benchmark::DoNotOptimize(temprix_todate_column_with(&format, days->data(), kInputCount,
                                                        data.data(), offsets.data()));
    benchmark::ClobberMemory();
  }
}

// Prints kInputCount as the number checked, so callers must have compared the full set before
// calling it.
bool report(const std::string &what, std::size_t differences) {
  std::printf("  %-44s %s (%zu inputs)\n", what.c_str(),
              differences == 0 ? "agree" : "DIFFER", kInputCount);
  return differences == 0;
}

}  // namespace

// The pairs refer to benchmarks by name only, so each name in a pair must be spelled exactly as it
// was registered; the text sets build each name once and use it for both.
std::vector<Pair> register_column_comparisons(const Inputs &in) {
  const ColumnInputs &c = column_inputs(in);
  // Elements per iteration, handed to each pair because a measured time here is that of a whole
  // pass and not of one date.
  const double n = static_cast<double>(kInputCount);
  std::vector<Pair> pairs;
  for (std::size_t s = 0; s < std::size(kSets); ++s) {
    const TextSet &set = kSets[s];
    const std::string loop = std::string("TOJUL loop") + set.suffix;
    const std::string fixed = std::string("tojul_fixed") + set.suffix;
    const std::string column = std::string("tojul_column") + set.suffix;
    benchmark::RegisterBenchmark(loop.c_str(), tojul_loop, &c.sets[s]);
    benchmark::RegisterBenchmark(fixed.c_str(), tojul_fixed, &c.sets[s]);
    benchmark::RegisterBenchmark(column.c_str(), tojul_column, &c.sets[s]);
    const std::string fixed_with = std::string("tojul_fixed_with") + set.suffix;
    const std::string column_with = std::string("tojul_column_with") + set.suffix;
    benchmark::RegisterBenchmark(fixed_with.c_str(), tojul_fixed_with, &c.sets[s]);
    benchmark::RegisterBenchmark(column_with.c_str(), tojul_column_with, &c.sets[s]);
    // All four column forms are held against the one scalar loop of their set. For "/short" that
    // asks for at most 0.125 of the loop's time and at most 1 ns a date, which is about 1.05 ms
    // for a pass over 2^20 texts.
    pairs.push_back({fixed, loop, set.goal, set.goal_text, n, set.goal_ns});
    pairs.push_back({column, loop, set.goal, set.goal_text, n, set.goal_ns});
    pairs.push_back({fixed_with, loop, set.goal, set.goal_text, n, set.goal_ns});
    pairs.push_back({column_with, loop, set.goal, set.goal_text, n, set.goal_ns});
  }
  benchmark::RegisterBenchmark("_TOJULIAN loop", tojulian_loop, &c.parts);
  benchmark::RegisterBenchmark("tojulian_array", tojulian_array, &c.parts);
  pairs.push_back({"tojulian_array", "_TOJULIAN loop", 1.0 / 4, "1/4", n, 0});
  benchmark::RegisterBenchmark("_FROMJULIAN loop", fromjulian_loop, c.days);
  benchmark::RegisterBenchmark("fromjulian_array", fromjulian_array, c.days);
  pairs.push_back({"fromjulian_array", "_FROMJULIAN loop", 1.0 / 4, "1/4", n, 0});
  benchmark::RegisterBenchmark("TODATE loop", todate_loop, c.days);
  benchmark::RegisterBenchmark("todate_column", todate_column, c.days);
  benchmark::RegisterBenchmark("todate_column_with", todate_column_with, c.days);
  pairs.push_back({"todate_column", "TODATE loop", 1.0 / 3, "1/3", n, 0});
  pairs.push_back({"todate_column_with", "TODATE loop", 1.0 / 3, "1/3", n, 0});
  return pairs;
}

// Takes the scalar exports as the truth and counts the elements where a column function departs
// from them. Both sides depend on the shared settings, so these must not change while it runs.
bool check_column_agreement(const Inputs &in) {
  std::printf("column functions against the scalar exports:\n");
  const ColumnInputs &c = column_inputs(in);
  bool ok = true;
  std::vector<std::int32_t> out(kInputCount);
  for (std::size_t s = 0; s < std::size(kSets); ++s) {
    const TextColumns &set = c.sets[s];
    std::size_t zeros = 0;
    std::vector<std::int32_t> expected(kInputCount);
    for (std::size_t i = 0; i < kInputCount; ++i) {
      expected[i] = TOJUL((*set.texts)[i].text);
      // TOJUL gives 0 for a text it rejects, and the column functions are expected to return how
      // many zeros they wrote.
      zeros += expected[i] == 0;
    }
    // Reads the shared out array, which is filled by then because the column call is an argument
    // and so finishes before the body starts.
    const auto compare = [&](const char *name, std::size_t returned) {
      // Starts at 1 when the returned count is wrong, so that alone reports DIFFER even if every
      // element matches.
      std::size_t differ = returned != zeros;
      for (std::size_t i = 0; i < kInputCount; ++i) differ += out[i] != expected[i];
      // With &= report runs even after an earlier failure, so every function gets its line; a
      // short-circuiting && would skip the rest.
      ok &= report(std::string(name) + kSets[s].suffix + " / TOJUL", differ);
    };
    compare("tojul_fixed",
            temprix_tojul_fixed(set.records.data(), set.width, kInputCount, out.data()));
    compare("tojul_column",
            temprix_tojul_column(set.data.data(), set.offsets.data(), kInputCount, out.data()));
    temprix_format format;
    temprix_format_current(&format);
    compare("tojul_fixed_with", temprix_tojul_fixed_with(&format, set.records.data(), set.width,
                                                         kInputCount, out.data()));
    compare("tojul_column_with", temprix_tojul_column_with(&format, set.data.data(),
                                                           set.offsets.data(), kInputCount,
                                                           out.data()));
  }

  std::size_t differ = 0;
  temprix_tojulian_array(c.parts.month.data(), c.parts.day.data(), c.parts.year.data(),
                         kInputCount, out.data());
  for (std::size_t i = 0; i < kInputCount; ++i)
    differ += out[i] != _TOJULIAN(c.parts.month[i], c.parts.day[i], c.parts.year[i]);
  ok &= report("tojulian_array / _TOJULIAN", differ);

  PartColumns parts{std::vector<std::int16_t>(kInputCount),
                    std::vector<std::int16_t>(kInputCount),
                    std::vector<std::int16_t>(kInputCount)};
  temprix_fromjulian_array(c.days->data(), kInputCount, parts.month.data(), parts.day.data(),
                           parts.year.data());
  differ = 0;
  for (std::size_t i = 0; i < kInputCount; ++i) {
    std::int16_t m, d, y;
    _FROMJULIAN(&m, &d, &y, (*c.days)[i]);
    // Counts a date once, however many of its three parts are wrong.
    differ += m != parts.month[i] || d != parts.day[i] || y != parts.year[i];
  }
  ok &= report("fromjulian_array / _FROMJULIAN", differ);

  std::vector<char> data(kInputCount * (TEMPRIX_DATE_TEXT_MAX - 1));
  std::vector<std::int32_t> offsets(kInputCount + 1);
  const std::size_t bytes =
      temprix_todate_column(c.days->data(), kInputCount, data.data(), offsets.data());
  // The returned byte count must equal the final offset, the end of the last text.
  differ = bytes != static_cast<std::size_t>(offsets[kInputCount]);
  for (std::size_t i = 0; i < kInputCount; ++i) {
    char text[TEMPRIX_DATE_TEXT_MAX];
    const std::int16_t length = TODATE(text, (*c.days)[i]);
    // Lengths are compared first, and the bytes only when they match, so memcmp stays within both
    // texts. It covers just the characters, as the column has no NUL to compare with the one
    // TODATE writes.
    differ += offsets[i + 1] - offsets[i] != length ||
              std::memcmp(&data[static_cast<std::size_t>(offsets[i])], text,
                          static_cast<std::size_t>(length)) != 0;
  }
  ok &= report("todate_column / TODATE", differ);
  return ok;
}

}  // namespace temprix_bench
