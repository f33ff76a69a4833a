// The column readers never read past the bytes they were given: the texts
// are placed so that the last one ends exactly where an inaccessible page
// begins, and every reader runs at every vector level over every length of
// text and every count around the lane widths.  A read one byte too far
// stops the test with a fault, whatever sanitizer the build has or lacks.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "columns/columns.h"
#include "support/column_layouts.h"
#include "temprix.h"

namespace {

namespace columns = temprix::columns;

// Enough pages for `bytes`, then one inaccessible page; end() is its first
// byte.
class GuardedPages {
 public:
  explicit GuardedPages(std::size_t bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    size_ = (bytes + page - 1) / page * page;
    void *p =
        mmap(nullptr, size_ + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<char *>(p);
    if (mprotect(base_ + size_, page, PROT_NONE) != 0) {
      munmap(base_, size_ + page);
      base_ = nullptr;
    }
    guard_ = page;
  }
  ~GuardedPages() {
    if (base_ != nullptr) munmap(base_, size_ + guard_);
  }
  GuardedPages(const GuardedPages &) = delete;
  GuardedPages &operator=(const GuardedPages &) = delete;
  bool ok() const { return base_ != nullptr; }
  std::size_t size() const { return size_; }
  char *end() const { return base_ + size_; }

 private:
  char *base_ = nullptr;
  std::size_t size_ = 0, guard_ = 0;
};

// Every text reader at every level over `count` copies of `text` placed so
// that the last one ends where the inaccessible page begins: as records of
// exactly the text's length with no NUL, and as a column of texts back to
// back.  Each element must be what the scalar functions give for the text,
// plain and strict with its reason; returns false after the first element
// that is not (and a failure naming it).
bool readers_match_at_the_page_end(const GuardedPages &page, const std::string &text,
                                   std::size_t count, const char *level) {
  const std::size_t length = text.size(), bytes = length * count;
  EXPECT_LE(bytes, page.size());
  if (bytes > page.size()) return false;
  char *data = page.end() - bytes;
  for (std::size_t k = 0; k < count; ++k) std::memcpy(data + k * length, text.data(), length);
  const std::int32_t want = TOJUL(text.c_str());
  int want_reason = -1;
  const std::int32_t want_strict = temprix_tojul_strict_reason(text.c_str(), &want_reason);
  std::vector<std::int32_t> out(count), offsets(count + 1);
  std::vector<std::uint8_t> reasons(count);
  for (std::size_t k = 0; k <= count; ++k) offsets[k] = static_cast<std::int32_t>(k * length);
  const auto all = [&](const char *what, std::int32_t expected, bool with_reasons) {
    for (std::size_t k = 0; k < count; ++k) {
      if (out[k] != expected || (with_reasons && reasons[k] != want_reason)) {
        ADD_FAILURE() << what << ", level " << level << ", " << count << " texts of " << length
                      << " bytes starting \"" << text.substr(0, 16) << "\": element " << k
                      << " gave " << out[k] << " (reason " << int{reasons[k]} << "), want "
                      << expected << " (reason " << want_reason << ")";
        return false;
      }
    }
    return true;
  };
  temprix_tojul_fixed(data, length, count, out.data());
  if (!all("temprix_tojul_fixed", want, false)) return false;
  temprix_tojul_strict_fixed(data, length, count, out.data());
  if (!all("temprix_tojul_strict_fixed", want_strict, false)) return false;
  temprix_tojul_column(data, offsets.data(), count, out.data());
  if (!all("temprix_tojul_column", want, false)) return false;
  temprix_tojul_strict_column(data, offsets.data(), count, out.data());
  if (!all("temprix_tojul_strict_column", want_strict, false)) return false;
  temprix_tojul_strict_column_reason(data, offsets.data(), count, out.data(), reasons.data());
  return all("temprix_tojul_strict_column_reason", want_strict, true);
}

TEST(ColumnBounds, NoReadPastTheLastText) {
  // Counts around the lane widths, and past the stretches of 2048 that the
  // column functions hand to their kernels.
  const std::size_t counts[] = {1, 2, 7, 8, 9, 15, 16, 17, 33, 2047, 2048, 2049, 4100};
  GuardedPages page(4100 * 43);
  ASSERT_TRUE(page.ok());
  INITDATE();
  const std::string full = "12/25/1993/12/25/1993/12/25/1993/12/25/1993";
  int runs = 0;
  for (int i = 0; i < columns::kLevelCount; ++i) {
    if (!columns::force_level(static_cast<columns::Level>(i))) continue;
    for (std::size_t length = 0; length <= full.size(); ++length) {
      for (std::size_t count : counts) {
        if (!readers_match_at_the_page_end(page, full.substr(0, length), count,
                                           columns::kLevelNames[i]))
          return;
        ++runs;
      }
    }
  }
  EXPECT_GE(runs, static_cast<int>((full.size() + 1) * std::size(counts)));
}

// Long texts (every swept length: to 4200 and around the multiples of 256
// and 65536), 17 of them, a block of the widest lanes and one over, ending
// at the page: a date and then blanks, which keep it, or 'x', which breaks
// the strict form.  Under valgrind (TEMPRIX_TESTS_UNDER_MEMCHECK) a sample
// of the lengths.
TEST(ColumnBounds, LongTextsAtTheEndOfTheBuffer) {
  const bool sample = std::getenv("TEMPRIX_TESTS_UNDER_MEMCHECK") != nullptr;
  const std::vector<std::size_t> lengths = temprix_test::swept_lengths(sample);
  constexpr std::size_t kCount = 17;
  GuardedPages page(lengths.back() * kCount);
  ASSERT_TRUE(page.ok());
  temprix_profile_clear();
  INITDATE();
  std::size_t runs = 0;
  for (int i = 0; i < columns::kLevelCount; ++i) {
    if (!columns::force_level(static_cast<columns::Level>(i))) continue;
    for (std::size_t length : lengths) {
      for (char filler : {' ', 'x'}) {
        std::string text(length, filler);
        text.replace(0, std::min<std::size_t>(length, 10), "12/25/1993");
        if (!readers_match_at_the_page_end(page, text, kCount, columns::kLevelNames[i])) return;
        ++runs;
      }
    }
  }
  EXPECT_GE(runs, 2 * lengths.size());
  EXPECT_GE(lengths.back(), sample ? 65553u : 131089u);
}

// temprix_todate_column writes inside the documented count *
// (TEMPRIX_DATE_TEXT_MAX - 1) bytes, under each printer (the 8-byte texts
// in blocks, the 10-byte ones, the general print), with that buffer ending
// where an inaccessible page begins; the writes past the returned length
// that the documentation allows stay inside it too.
TEST(ColumnBounds, NoWritePastTheTextBuffer) {
  const std::size_t counts[] = {1, 2, 63, 64, 65, 128, 129, 1000};
  const std::size_t most = 1000;
  GuardedPages page(most * (TEMPRIX_DATE_TEXT_MAX - 1));
  ASSERT_TRUE(page.ok());
  const char *const formats[][2] = {{"MM/dd/yy", "/"}, {"yyyy-MM-dd", "-"}, {"M/d/yy", "/"}};
  std::vector<std::int32_t> days(most), offsets(most + 1);
  // Mostly days that print, every 37th out of range; the latest years give
  // the widest texts.
  for (std::size_t k = 0; k < most; ++k)
    days[k] = k % 37 == 5 ? -1 : TEMPRIX_LAST_DAY - static_cast<std::int32_t>(k) * 977;
  for (const auto &format : formats) {
    temprix_profile_clear();
    temprix_profile_set("intl", "sShortDate", format[0]);
    temprix_profile_set("intl", "sDate", format[1]);
    INITDATE();
    for (int i = 0; i < columns::kLevelCount; ++i) {
      if (!columns::force_level(static_cast<columns::Level>(i))) continue;
      for (std::size_t count : counts) {
        char *data = page.end() - count * (TEMPRIX_DATE_TEXT_MAX - 1);
        const std::size_t bytes = temprix_todate_column(days.data(), count, data, offsets.data());
        char want[TEMPRIX_DATE_TEXT_MAX];
        const int length = TODATE(want, days[count - 1]);
        ASSERT_EQ(static_cast<std::size_t>(offsets[count]), bytes);
        EXPECT_EQ(std::string(data + offsets[count - 1],
                              static_cast<std::size_t>(offsets[count] - offsets[count - 1])),
                  std::string(want, static_cast<std::size_t>(length)))
            << format[0] << ", count " << count;
      }
    }
  }
  temprix_profile_clear();
  INITDATE();
}

}  // namespace
