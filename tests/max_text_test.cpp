// TEMPRIX_DATE_TEXT_MAX is enough for every text the library prints, and
// no larger than needed.  A pattern's letters matter only through the
// lengths of its fields, so patterns over {'M', '/'} of every length up to
// the 11 characters used cover every output format there is; with the
// numbers at -32768 every conversion prints its longest text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/profile_fixture.h"

namespace {

class MaxText : public temprix_test::LibraryState {};

TEST_F(MaxText, EveryPatternFitsAndTheWorstCaseIsReached) {
  constexpr std::size_t kGuard = 64;
  std::size_t longest = 0, patterns = 0;
  std::string worst;
  for (int length = 0; length <= 11; ++length) {
    for (unsigned bits = 0; bits < (1u << length); ++bits) {
      std::string pattern;
      for (int i = 0; i < length; ++i) pattern += (bits >> i & 1u) ? '/' : 'M';
      for (const char *separator : {"/", ""}) {
        temprix_test::apply({pattern.c_str(), separator});
        char buffer[TEMPRIX_DATE_TEXT_MAX + kGuard];
        std::memset(buffer, '#', sizeof buffer);
        const int16_t n = STRDATE(buffer, -32768, -32768, -32768);
        const std::size_t written = std::strlen(buffer);
        ASSERT_EQ(static_cast<std::size_t>(n), written) << pattern;
        ASSERT_LT(written, std::size_t{TEMPRIX_DATE_TEXT_MAX}) << pattern;
        for (std::size_t i = written + 1; i < sizeof buffer; ++i)
          ASSERT_EQ(buffer[i], '#') << "wrote past the NUL for " << pattern;
        if (written > longest) longest = written, worst = pattern;
        ++patterns;
      }
    }
  }
  EXPECT_EQ(patterns, 2u * 4095u);
  EXPECT_EQ(longest + 1, std::size_t{TEMPRIX_DATE_TEXT_MAX}) << "worst pattern " << worst;
}

}  // namespace
