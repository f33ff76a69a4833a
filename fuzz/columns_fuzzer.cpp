// Fuzz target for the column functions: every input's texts go through the
// scalar functions (TOJUL, temprix_tojul_strict and its reason) and through
// every column reader in every layout at every vector level this machine
// runs, and each element must agree; the input's bytes, read as parts and
// day numbers, go through _TOJULIAN, _FROMJULIAN and their array forms, and
// the day numbers through TODATE and temprix_todate_column.  The layouts are sized
// exactly, so AddressSanitizer reports any read past the last text.
//
// Input layout (seeds in fuzz/corpus/columns/, made by fuzz/make_seeds.py):
//   byte 0      bits 0-2: the settings (one of kSettings below), or, with
//               bit 7 set, the first two texts are the pattern and the
//               separator; bits 3-6: a stretch, one of kStretch below
//   byte 1      the century given to SETBASEYEAR (any of 0..255)
//   byte 2      the record width of the fixed layout (0..255), plus the
//               stretch
//   the rest    texts, separated by '\n' (any other byte, NUL included,
//               belongs to a text)
// A stretch makes each text longer by that many copies of its last byte (a
// space for the empty text), so that texts of hundreds of kilobytes, and
// lengths just past multiples of 256 and of 65536, are reached from small
// inputs: a length that a reader narrowed on the way (to a byte, to 16
// bits) would read such a text as its first few bytes.  Stretched inputs
// keep their first kMostStretched texts only.
#include <cstdint>
#include <string>
#include <vector>

#include "columns/columns.h"
#include "fuzz_check.h"
#include "support/column_layouts.h"
#include "temprix.h"

namespace {

struct Setting {
  const char *pattern, *separator;
};
constexpr Setting kSettings[8] = {
    {"MM/dd/yy", "/"},   {"MM/dd/yyyy", "/"}, {"M/d/yy", "/"},   {"dd.MM.yyyy", "."},
    {"yyyy-MM-dd", "-"}, {"yy-MM-dd", "-"},   {"MM/dd/yy", "-"}, {"d/M/yyyy", "/"},
};

// Bytes added to each text: around the multiples of 256 and 65536 from
// either side, and the lengths of the tests' sweep (tests/columns_test.cpp).
constexpr std::size_t kStretch[16] = {0,    240,   248,   256,   500,   1016,  4080,   4200,
                                      8190, 32760, 65280, 65528, 65536, 65790, 131064, 16777200};
constexpr std::size_t kMostStretched = 40;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const auto century = static_cast<std::int16_t>(data[1]);
  const std::size_t stretch = kStretch[(flags >> 3) & 15];
  std::vector<std::string> texts(1);
  for (std::size_t i = 3; i < size; ++i) {
    if (data[i] == '\n') {
      texts.emplace_back();
    } else {
      texts.back().push_back(static_cast<char>(data[i]));
    }
  }
  const std::size_t width = data[2] + stretch;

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
  if (stretch != 0) {
    // The widest stretch with as many texts would need gigabytes: it takes
    // one text, which the layouts hold several times over.
    const std::size_t most = stretch > 65536 * 4 ? 1 : kMostStretched;
    if (texts.size() > most) texts.resize(most);
    for (std::string &t : texts) t.append(stretch, t.empty() ? ' ' : t.back());
  }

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

  // The raw conversions on the input's bytes, read as 16-bit parts and as
  // 32-bit day numbers (each shifted into the calendar's range half the time).
  const std::size_t parts = size / 6, day_count = size / 4;
  std::vector<std::int16_t> month(parts), day(parts), year(parts);
  for (std::size_t i = 0; i < parts; ++i) {
    const auto at = [&](std::size_t k) {
      return static_cast<std::int16_t>(data[6 * i + k] | data[6 * i + k + 1] << 8);
    };
    month[i] = at(0), day[i] = at(2), year[i] = at(4);
  }
  std::vector<std::int32_t> days(day_count);
  for (std::size_t i = 0; i < day_count; ++i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v |= static_cast<std::uint32_t>(data[4 * i + k]) << (8 * k);
    days[i] =
        (v & 1) ? static_cast<std::int32_t>(v % 11390200u) - 10 : static_cast<std::int32_t>(v);
  }
  for (int level = 0; level < columns::kLevelCount; ++level) {
    if (!columns::force_level(static_cast<columns::Level>(level))) continue;
    std::vector<std::int32_t> out(parts);
    temprix_tojulian_array(month.data(), day.data(), year.data(), parts, out.data());
    for (std::size_t i = 0; i < parts; ++i)
      FUZZ_CHECK(out[i] == _TOJULIAN(month[i], day[i], year[i]),
                 "level %s: temprix_tojulian_array(%d, %d, %d) = %d, _TOJULIAN %d",
                 columns::kLevelNames[level], month[i], day[i], year[i], out[i],
                 _TOJULIAN(month[i], day[i], year[i]));
    std::vector<std::int16_t> m(day_count), d(day_count), y(day_count);
    temprix_fromjulian_array(days.data(), day_count, m.data(), d.data(), y.data());
    for (std::size_t i = 0; i < day_count; ++i) {
      std::int16_t wm = -7, wd = -7, wy = -7;
      _FROMJULIAN(&wm, &wd, &wy, days[i]);
      FUZZ_CHECK(m[i] == wm && d[i] == wd && y[i] == wy,
                 "level %s: temprix_fromjulian_array(%d) = %d/%d/%d, _FROMJULIAN %d/%d/%d",
                 columns::kLevelNames[level], days[i], m[i], d[i], y[i], wm, wd, wy);
    }
    // TODATE over the same day numbers under the input's settings, into a
    // buffer of exactly the documented size.
    std::vector<char> printed(day_count * (TEMPRIX_DATE_TEXT_MAX - 1));
    std::vector<std::int32_t> offsets(day_count + 1);
    const std::size_t bytes =
        temprix_todate_column(days.data(), day_count, printed.data(), offsets.data());
    FUZZ_CHECK(static_cast<std::size_t>(offsets[day_count]) == bytes,
               "level %s: temprix_todate_column returned %zu, last offset %d",
               columns::kLevelNames[level], bytes, offsets[day_count]);
    for (std::size_t i = 0; i < day_count; ++i) {
      char want[TEMPRIX_DATE_TEXT_MAX];
      const int length = TODATE(want, days[i]);
      const std::string got(printed.data() + offsets[i],
                            static_cast<std::size_t>(offsets[i + 1] - offsets[i]));
      FUZZ_CHECK(got == std::string(want, static_cast<std::size_t>(length)),
                 "level %s: temprix_todate_column(%d) gave \"%s\", TODATE \"%s\"",
                 columns::kLevelNames[level], days[i], got.c_str(), want);
    }
  }
  return 0;
}
