// The column readers never read past the bytes they were given: the texts
// are placed so that the last one ends exactly where an inaccessible page
// begins, and every reader runs at every vector level over every length of
// text and every count around the lane widths.  A read one byte too far
// stops the test with a fault, whatever sanitizer the build has or lacks.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "columns/columns.h"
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

TEST(ColumnBounds, NoReadPastTheLastText) {
  // Counts around the lane widths, and past the stretches of 2048 that the
  // column functions hand to their kernels.
  const std::size_t counts[] = {1, 2, 7, 8, 9, 15, 16, 17, 33, 2047, 2048, 2049, 4100};
  const std::size_t most = 4100;
  GuardedPages page(most * 43);
  ASSERT_TRUE(page.ok());
  INITDATE();
  const std::string full = "12/25/1993/12/25/1993/12/25/1993/12/25/1993";
  std::vector<std::int32_t> out(most);
  std::vector<std::uint8_t> reasons(most);
  std::vector<std::int32_t> offsets(most + 1);
  int runs = 0;
  for (int i = 0; i < columns::kLevelCount; ++i) {
    if (!columns::force_level(static_cast<columns::Level>(i))) continue;
    for (std::size_t length = 0; length <= full.size(); ++length) {
      for (std::size_t count : counts) {
        const std::size_t bytes = length * count;
        ASSERT_LE(bytes, page.size());
        char *data = page.end() - bytes;
        for (std::size_t k = 0; k < count; ++k) std::memcpy(data + k * length, full.data(), length);
        const std::int32_t want = TOJUL(full.substr(0, length).c_str());
        // fixed: records of exactly `length` bytes with no NUL.
        temprix_tojul_fixed(data, length, count, out.data());
        EXPECT_EQ(out[count - 1], want) << "fixed, length " << length;
        temprix_tojul_strict_fixed(data, length, count, out.data());
        // column: the same bytes as texts back to back, and the data
        // pointer at the page's end with the offsets counting up to 0.
        for (std::size_t k = 0; k <= count; ++k) offsets[k] = static_cast<std::int32_t>(k * length);
        temprix_tojul_column(data, offsets.data(), count, out.data());
        EXPECT_EQ(out[count - 1], want) << "column, length " << length;
        temprix_tojul_strict_column(data, offsets.data(), count, out.data());
        temprix_tojul_strict_column_reason(data, offsets.data(), count, out.data(), reasons.data());
        ++runs;
      }
    }
  }
  EXPECT_GE(runs, static_cast<int>((full.size() + 1) * std::size(counts)));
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
