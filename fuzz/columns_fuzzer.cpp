// Fuzz target for the column readers: every input's texts go through the
// scalar functions (TOJUL, temprix_tojul_strict and its reason) and through
// every column reader in every layout at every vector level this machine
// runs, and each element must agree.  The layouts are sized exactly, so
// AddressSanitizer reports any read past the last text.
//
// Input layout (seeds in fuzz/corpus/columns/, made by fuzz/make_seeds.py):
//   byte 0      bits 0-2: the settings (one of kSettings below), or, with
//               bit 7 set, the first two texts are the pattern and the
//               separator
//   byte 1      the century given to SETBASEYEAR (any of 0..255)
//   byte 2      the record width of the fixed layout (0..255)
//   the rest    texts, separated by '\n' (any other byte, NUL included,
//               belongs to a text)
#include <cstdint>
#include <string>
#include <vector>

#include "datetext/columns.h"
#include "fuzz_check.h"
#include "support/column_layouts.h"
#include "temprix.h"

namespace {

struct Setting {
  const char *pattern, *separator;
};
constexpr Setting kSettings[8] = {
    {"MM/dd/yy", "/"},   {"MM/dd/yyyy", "/"}, {"M/d/yy", "/"},     {"dd.MM.yyyy", "."},
    {"yyyy-MM-dd", "-"}, {"yy-MM-dd", "-"},   {"MM/dd/yy", "-"},   {"d/M/yyyy", "/"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const auto century = static_cast<std::int16_t>(data[1]);
  const std::size_t width = data[2];
  std::vector<std::string> texts(1);
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == '\n') {
      texts.emplace_back();
    } else {
      texts.back().push_back(static_cast<char>(data[i]));
    }
  }

  temprix_profile_clear();
  if (flags & 0x80) {
    if (texts.size() < 2) return 0;
    temprix_profile_set("intl", "sShortDate", texts[0].c_str());
    temprix_profile_set("intl", "sDate", texts[1].c_str());
    texts.erase(texts.begin(), texts.begin() + 2);
  } else {
    const Setting &s = kSettings[flags & 7];
    temprix_profile_set("intl", "sShortDate", s.pattern);
    temprix_profile_set("intl", "sDate", s.separator);
  }
  INITDATE();
  SETBASEYEAR(19);
  SETBASEYEAR(century);  // no change outside [15, 99]

  const temprix_test::ColumnLayouts layouts(texts, width);
  const temprix_test::ScalarResults scalar(layouts);
  namespace columns = temprix::columns;
  for (int level = 0; level < columns::kLevelCount; ++level) {
    if (!columns::force_level(static_cast<columns::Level>(level))) continue;
    const temprix_test::Mismatch m = temprix_test::compare_readers(layouts, scalar);
    FUZZ_CHECK(!m.found, "level %s, width %zu: %s[%zu] on \"%s\" gave %d, the scalar function %d",
               columns::kLevelNames[level], width, m.function.c_str(), m.index, m.text.c_str(),
               m.got, m.want);
  }
  return 0;
}
