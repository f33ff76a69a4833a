// The column readers never read past the bytes they were given: the texts
// are placed so that the last one ends exactly where an inaccessible page
// begins, and every reader runs at every vector level over every length of
// text and every count around the lane widths.  A read one byte too far
// stops the test with a fault, whatever sanitizer the build has or lacks.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "datetext/columns.h"
#include "temprix.h"

namespace {

namespace columns = temprix::columns;

// Two pages, the second one inaccessible; end() is the first byte of it.
class GuardedPage {
 public:
  GuardedPage() {
    page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void *p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return;
    base_ = static_cast<char *>(p);
    if (mprotect(base_ + page_, page_, PROT_NONE) != 0) {
      munmap(base_, 2 * page_);
      base_ = nullptr;
    }
  }
  ~GuardedPage() {
    if (base_ != nullptr) munmap(base_, 2 * page_);
  }
  GuardedPage(const GuardedPage &) = delete;
  GuardedPage &operator=(const GuardedPage &) = delete;
  bool ok() const { return base_ != nullptr; }
  std::size_t size() const { return page_; }
  char *end() const { return base_ + page_; }

 private:
  char *base_ = nullptr;
  std::size_t page_ = 0;
};

TEST(ColumnBounds, NoReadPastTheLastText) {
  GuardedPage page;
  ASSERT_TRUE(page.ok());
  INITDATE();
  const std::string full = "12/25/1993/12/25/1993/12/25/1993/12/25/1993";
  std::vector<std::int32_t> out(64);
  std::vector<std::uint8_t> reasons(64);
  std::vector<std::int32_t> offsets(65);
  int runs = 0;
  for (int i = 0; i < columns::kLevelCount; ++i) {
    if (!columns::force_level(static_cast<columns::Level>(i))) continue;
    for (std::size_t length = 0; length <= full.size(); ++length) {
      for (std::size_t count : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 33u}) {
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
        for (std::size_t k = 0; k <= count; ++k)
          offsets[k] = static_cast<std::int32_t>(k * length);
        temprix_tojul_column(data, offsets.data(), count, out.data());
        EXPECT_EQ(out[count - 1], want) << "column, length " << length;
        temprix_tojul_strict_column(data, offsets.data(), count, out.data());
        temprix_tojul_strict_column_reason(data, offsets.data(), count, out.data(),
                                           reasons.data());
        ++runs;
      }
    }
  }
  EXPECT_GE(runs, static_cast<int>(full.size() + 1) * 9);
}

}  // namespace
