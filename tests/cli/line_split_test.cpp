// The streaming check's splitter and day-number printers against plain
// references: LineSplitter against a byte-at-a-time split of random text of
// LF, CR, NUL and letters (line ends at every place of a 64-byte window and
// of a batch, CRLF across both, no final LF), and the printers against
// std::to_chars over every day number.  No shared state.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "day_number_text.h"
#include "line_split.h"

namespace {

using temprix_cli::LineSplitter;

// A number in [0, m) from `random`.
std::uint32_t below(std::mt19937 &random, std::uint32_t m) {
  return static_cast<std::uint32_t>(random() % m);
}

// Every level of the splitter this build has and this CPU runs.
std::vector<temprix_cli::SplitBatch> levels() {
  std::vector<temprix_cli::SplitBatch> found;
  for (const auto level : {temprix_cli::SplitLevel::portable, temprix_cli::SplitLevel::avx2})
    if (const temprix_cli::SplitBatch batch = temprix_cli::split_batch_at(level)) found.push_back(batch);
  return found;
}

struct Line {
  std::size_t start, length;
  bool operator==(const Line &) const = default;
};

// Lines ended by LF or CRLF, the last of which may lack its LF (its own
// final CR is then dropped too), and the text with each line end as NULs.
std::vector<Line> reference_split(std::string &text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    std::size_t length = i - start;
    text[i] = '\0';
    if (length > 0 && text[i - 1] == '\r') text[i - 1] = '\0', --length;
    lines.push_back({start, length});
    start = i + 1;
  }
  if (start < text.size()) {
    std::size_t length = text.size() - start;
    if (text.back() == '\r') text.back() = '\0', --length;
    lines.push_back({start, length});
  }
  return lines;
}

// Runs LineSplitter over text in batches of at most `max` lines; the
// starts must chain (each batch's starts[count] is the next batch's first).
// long_line: whether a batch had a line longer than `limit`, as the
// splitter says.
std::vector<Line> split(std::string &text, std::size_t max, bool &saw_nul,
                        temprix_cli::SplitBatch level, std::size_t limit = SIZE_MAX,
                        bool *long_line = nullptr) {
  std::vector<Line> lines;
  std::vector<std::int32_t> starts(max + 1);
  std::vector<std::uint32_t> lengths(max);
  LineSplitter splitter(text.data(), text.size(), limit, level);
  std::size_t expected_start = 0;
  for (;;) {
    const std::size_t n = splitter.next(starts.data(), lengths.data(), max);
    EXPECT_LE(n, max);
    if (n == 0) break;
    EXPECT_EQ(static_cast<std::size_t>(starts[0]), expected_start);
    bool longer = false;
    for (std::size_t i = 0; i < n; ++i) {
      lines.push_back({static_cast<std::size_t>(starts[i]), lengths[i]});
      longer |= lengths[i] > limit;
    }
    EXPECT_EQ(splitter.has_long_line(), longer);
    if (long_line != nullptr) *long_line |= longer;
    expected_start = static_cast<std::size_t>(starts[n]);
  }
  EXPECT_EQ(expected_start, lines.empty() ? 0 : text.size());
  saw_nul = splitter.saw_nul();
  return lines;
}

TEST(LineSplitter, MatchesAByteAtATimeSplit) {
  std::mt19937 random(1993);
  // Mostly letters, or mostly line ends (windows of more than 8 and 16
  // lines), or CRLF-heavy; sizes around the window and the batch.
  const std::string alphabets[] = {"aaaaaaa\n", "\n\n\n\na\r", "ab\r\n", "a\r\n\0"};
  for (int round = 0; round < 4000; ++round) {
    const std::string &alphabet = alphabets[round % 4];
    const std::size_t alphabet_size = round % 4 == 3 ? 4 : alphabet.size();
    const std::size_t size = below(random, round < 2000 ? 200 : 5000);
    std::string text(size, 'a');
    for (char &c : text) c = alphabet[below(random, static_cast<std::uint32_t>(alphabet_size))];
    const std::size_t max = LineSplitter::kMinBatch + below(random, 3) * (1 + below(random, 100));
    const bool had_nul = text.find('\0') != std::string::npos;
    std::string expected_text = text;
    const std::vector<Line> expected = reference_split(expected_text);
    // Lines longer than a limit among them, near the lengths they have.
    const std::size_t limit = round % 3 == 0 ? SIZE_MAX : below(random, 40);
    bool expected_long = false;
    for (const Line &line : expected) expected_long |= line.length > limit;
    for (const temprix_cli::SplitBatch level : levels()) {
      std::string copy = text;
      bool saw_nul = false, long_line = false;
      const std::vector<Line> got = split(copy, max, saw_nul, level, limit, &long_line);
      ASSERT_EQ(got, expected) << "round " << round << ", size " << size << ", max " << max;
      ASSERT_EQ(copy, expected_text) << "round " << round;
      ASSERT_EQ(saw_nul, had_nul) << "round " << round;
      ASSERT_EQ(long_line, expected_long) << "round " << round;
    }
  }
  ASSERT_FALSE(levels().empty());
}

// Runs of lines of one width, as a file of one date form has, which the
// splitter takes a window at a time against the LFs such a run must have:
// widths 1 to 70, runs of up to 400 lines, broken now and then by a line
// of another length, a CR inside a line or before its LF, a NUL, an empty
// line, and the file's end with or without an LF.
TEST(LineSplitter, RunsOfOneWidth) {
  std::mt19937 random(2512);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t runs = 1 + below(random, 4);
    for (std::size_t r = 0; r < runs; ++r) {
      const std::size_t width = 1 + below(random, 70);  // line end included
      const std::size_t lines = below(random, 400);
      for (std::size_t i = 0; i < lines; ++i) {
        std::string line(width - 1, '0');
        for (char &c : line) c = static_cast<char>('0' + below(random, 10));
        if (below(random, 500) == 0) {
          switch (below(random, 5)) {
            case 0: line += 'x'; break;                                          // one longer
            case 1: if (!line.empty()) line.pop_back(); break;                   // one shorter
            case 2: if (!line.empty()) line[below(random, static_cast<std::uint32_t>(line.size()))] = '\r'; break;
            case 3: if (!line.empty()) line.back() = '\r'; break;                // CRLF, same width
            default: if (!line.empty()) line[0] = '\0'; break;
          }
        }
        text += line;
        text += '\n';
      }
      if (below(random, 3) == 0) text += '\n';  // an empty line between runs
    }
    if (!text.empty() && below(random, 2) == 0) text.pop_back();  // no final LF
    const std::size_t max = LineSplitter::kMinBatch + below(random, 1100);
    const bool had_nul = text.find('\0') != std::string::npos;
    std::string expected_text = text;
    const std::vector<Line> expected = reference_split(expected_text);
    for (const temprix_cli::SplitBatch level : levels()) {
      std::string copy = text;
      bool saw_nul = false;
      ASSERT_EQ(split(copy, max, saw_nul, level), expected) << "round " << round << ", max " << max;
      ASSERT_EQ(copy, expected_text) << "round " << round;
      ASSERT_EQ(saw_nul, had_nul) << "round " << round;
    }
  }
}

// A CR at the last byte of a window, its LF at the first of the next, in
// every batch size that ends a batch there; and a NUL byte before an LF,
// which stays part of its line.
TEST(LineSplitter, LineEndsAcrossWindowsAndBatches) {
  for (std::size_t max = LineSplitter::kMinBatch; max < LineSplitter::kMinBatch + 70; ++max) {
    std::string text;
    while (text.size() < 600) text += std::string(63 - text.size() % 64, 'x') + "\r\n";
    text += std::string("a\0\nb\r", 5);
    std::string expected_text = text;
    const std::vector<Line> expected = reference_split(expected_text);
    EXPECT_EQ(expected.back().length, 1u);  // "b", its CR dropped
    for (const temprix_cli::SplitBatch level : levels()) {
      std::string copy = text;
      bool saw_nul = false;
      ASSERT_EQ(split(copy, max, saw_nul, level), expected) << "max " << max;
      EXPECT_EQ(copy, expected_text);
      EXPECT_TRUE(saw_nul);
    }
  }
}

TEST(DayNumberText, EveryDayNumberAsToChars) {
  char want[16], got[16];
  std::vector<std::int32_t> days;
  for (std::uint32_t n = 0; n <= 11390164; ++n) {
    const std::size_t length =
        static_cast<std::size_t>(std::to_chars(want, want + sizeof want, n).ptr - want);
    ASSERT_EQ(temprix_cli::put_day_number(got, n), length) << n;
    ASSERT_EQ(std::string(got, length), std::string(want, length)) << n;
    if (n < 10000000) {
      std::uint32_t line_length = 0;
      const std::uint64_t text = temprix_cli::short_day_number_line(n, line_length);
      ASSERT_EQ(line_length, length + 1) << n;
      std::memcpy(got, &text, 8);
      ASSERT_EQ(std::string(got, line_length), std::string(want, length) + "\n") << n;
    }
  }
}

using Printer = std::size_t (*)(const std::int32_t *, std::size_t, char *, std::uint32_t *) noexcept;

// The batch printer of every level this CPU has, and the dispatched one.
std::vector<std::pair<const char *, Printer>> printers() {
  std::vector<std::pair<const char *, Printer>> all = {
      {"chosen", temprix_cli::put_short_number_lines},
      {"scalar", temprix_cli::put_short_number_lines_scalar}};
#if defined(TEMPRIX_CLI_AVX2)
  if (__builtin_cpu_supports("avx2")) all.emplace_back("avx2", temprix_cli::put_short_number_lines_avx2);
#endif
#if defined(TEMPRIX_CLI_AVX512)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
      __builtin_cpu_supports("avx512vbmi"))
    all.emplace_back("avx512", temprix_cli::put_short_number_lines_avx512);
#endif
  return all;
}

// The batch printers (the AVX-512 and AVX2 ones where the CPU has them) against the
// one-at-a-time one, negatives read as 0, and kTooLong for 8 digits; the
// sizes cover every remainder of the eight-at-a-time loop.  Every other
// round keeps one digit count for runs of numbers, as a file of dates
// near each other gives, which the AVX2 printer prints eight at a time by
// a shuffle of fixed places.
TEST(DayNumberText, BatchesAsOneAtATime) {
  std::mt19937 random(25);
  for (int round = 0; round < 4000; ++round) {
    const std::size_t n = below(random, round % 2 == 0 ? 40 : 120);
    std::vector<std::int32_t> days(n);
    std::uint32_t digits = 1 + below(random, 7);
    for (auto &d : days) {
      if (round % 2 == 0 || below(random, 30) == 0) digits = 1 + below(random, 7);
      std::uint32_t limit = 1;
      for (std::uint32_t k = 0; k < digits; ++k) limit *= 10;
      // All of the digit count, or any number below it.
      const std::uint32_t least = round % 2 == 0 || digits == 1 ? 0 : limit / 10;
      d = below(random, round % 2 == 0 ? 9 : 200) == 0
              ? -static_cast<std::int32_t>(below(random, 5))
              : static_cast<std::int32_t>(least + below(random, limit - least));
    }
    const bool wide = n > 0 && round % 5 == 0;
    if (wide)
      days[below(random, static_cast<std::uint32_t>(n))] =
          10000000 + static_cast<std::int32_t>(below(random, 1390165));
    std::string want;
    std::vector<std::uint32_t> want_ends;
    for (const std::int32_t d : days) {
      char text[16];
      want.append(text, temprix_cli::put_day_number(text, d < 0 ? 0u : static_cast<std::uint32_t>(d)));
      want += '\n';
      want_ends.push_back(static_cast<std::uint32_t>(want.size()));
    }
    for (const auto &[name, print] : printers()) {
      // Exactly the 8 * n bytes a printer may store, so that a store past
      // them is a heap overflow under the sanitizers.
      std::vector<char> out(8 * n, '?');
      std::vector<std::uint32_t> ends(n);
      const std::size_t k = print(days.data(), n, out.data(), ends.data());
      if (wide) {
        ASSERT_EQ(k, temprix_cli::kTooLong) << name;
        continue;
      }
      ASSERT_LE(k, out.size()) << name;
      ASSERT_EQ(std::string(out.data(), k), want) << name << ", round " << round;
      ASSERT_EQ(ends, want_ends) << name << ", round " << round;
    }
  }
}

}  // namespace
