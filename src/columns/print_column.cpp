// Day numbers to a column of date texts (temprix_todate_column), as TODATE
// prints them, all under one snapshot of the format state.  The common
// output formats are recognised once per call and their digits written
// straight into the caller's data; every other format, and every day whose
// value falls outside such a layout, goes through TODATE's printer.  Reads
// the format state, or none under a format the caller holds.
#include <cstring>

#include "columns/columns.h"
#include "datetext/datetext.h"
#include "platform/platform.h"
#include "temprix.h"

namespace temprix {
namespace {

using platform::ThreeKind;

constexpr std::size_t kWidest = TEMPRIX_DATE_TEXT_MAX - 1;  // bytes a text may take

// "00" to "99".
constexpr auto kPairs = [] {
  struct {
    char of[100][2];
  } pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs.of[i][0] = static_cast<char>('0' + i / 10);
    pairs.of[i][1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// One call's format state, read for the column: the printer's layout when
// the format is one that format_three_array prints without interpreting it
// and the order letter and year digits can fill it, else none.
struct Plan {
  FormatState format;
  ThreeKind shape;
  char first_separator, second_separator;
  FieldOrder order;
};

Plan plan_of(const FormatState &format) noexcept {
  const platform::ThreeShape layout = platform::three_shape_of(format.output_format);
  Plan plan{format,
            layout.kind,
            layout.first_separator,
            layout.second_separator,
            format.order};
  const bool year_first = plan.order == FieldOrder::year_month_day;
  // Which layouts the values can fill (print_date_parts' order and year
  // digits): months [1, 12] and days [1, 31] always have two digits; the
  // year has two (year % 100 of a year >= 1582) with two year digits, else
  // it is >= 1582 and has four up to 9999 (checked by day).  A layout the
  // values never fill is printed the general way.
  const bool two_digit_year = format.year_digits == 2;
  switch (plan.shape) {
    case ThreeKind::kTwoTwoTwo:
      if (!two_digit_year) plan.shape = ThreeKind::kOther;
      break;
    case ThreeKind::kTwoTwoFour:
      if (two_digit_year || year_first) plan.shape = ThreeKind::kOther;
      break;
    case ThreeKind::kFourTwoTwo:
      if (two_digit_year || !year_first) plan.shape = ThreeKind::kOther;
      break;
    case ThreeKind::kOther:
      break;
  }
  return plan;
}

inline void put_pair(char *out, std::uint32_t v) noexcept {  // v in [0, 99]
  std::memcpy(out, kPairs.of[v], 2);
}

// The text of one day of [0, kLastDay] under the plan's layout, written at
// out (at most 10 bytes); its length, or 0 when the year does not fit the
// layout (a four-digit field and a year past 9999), with nothing written.
template <ThreeKind Shape>
inline std::size_t put_day(char *out, const Parts &parts, const Plan &plan) noexcept {
  const auto month = static_cast<std::uint32_t>(parts.month);  // [1, 12]
  const auto day = static_cast<std::uint32_t>(parts.day);      // [1, 31]
  const auto year = static_cast<std::uint32_t>(parts.year);    // [1582, 32767]
  const bool day_first = plan.order == FieldOrder::day_month_year;
  const bool year_first = plan.order == FieldOrder::year_month_day;
  const std::uint32_t first = day_first ? day : month;
  const std::uint32_t second = day_first ? month : day;
  if constexpr (Shape == ThreeKind::kTwoTwoTwo) {
    // The year is year % 100: print_date_parts' two year digits.
    const std::uint32_t yy = year % 100;
    put_pair(out, year_first ? yy : first);
    out[2] = plan.first_separator;
    put_pair(out + 3, year_first ? month : second);
    out[5] = plan.second_separator;
    put_pair(out + 6, year_first ? day : yy);
    return 8;
  } else {
    if (year > 9999) return 0;
    if constexpr (Shape == ThreeKind::kTwoTwoFour) {  // month- or day-first
      put_pair(out, first);
      out[2] = plan.first_separator;
      put_pair(out + 3, second);
      out[5] = plan.second_separator;
      put_pair(out + 6, year / 100);
      put_pair(out + 8, year % 100);
    } else {  // four_two_two, year-first
      put_pair(out, year / 100);
      put_pair(out + 2, year % 100);
      out[4] = plan.first_separator;
      put_pair(out + 5, month);
      out[7] = plan.second_separator;
      put_pair(out + 8, day);
    }
    return 10;
  }
}

// Days [begin, end) under the plan; offsets[begin] is written already
// and equals at.  Every text takes at most kWidest bytes, so at <= i *
// kWidest before day i and a text written at data + at stays inside the
// caller's count * kWidest bytes; the bytes after it are overwritten by
// the next one, or are past the returned length.
template <ThreeKind Shape>
std::size_t print_from(const std::int32_t *days, std::size_t begin, std::size_t end, char *data,
                       std::int32_t *offsets, std::size_t at, const Plan &plan) noexcept {
  for (std::size_t i = begin; i < end; ++i) {
    Parts parts;
    std::size_t length = 0;
    if (parts_from_day_number(days[i], parts) != 0) {
      if constexpr (Shape != ThreeKind::kOther) {
        // Written in place when even a 10-byte text ends below the
        // largest 32-bit offset; else (or when the year does not fit the
        // layout) the general print below, which checks the bound exactly.
        if (at <= static_cast<std::size_t>(INT32_MAX) - 10)
          length = put_day<Shape>(data + at, parts, plan);
      }
      if (length == 0) {
        // Printed aside, since the printer ends with a NUL that the
        // caller's data need not have room for, and copied whole: a copy
        // of a fixed size is one or two moves, where one of the text's
        // length is a call.
        char text[TEMPRIX_DATE_TEXT_MAX] = {};
        length = static_cast<std::size_t>(
            print_date_parts(text, parts.month, parts.day, parts.year, plan.format));
        // A text that would end past the largest 32-bit offset is left
        // empty (and so are all after it).
        if (length > static_cast<std::size_t>(INT32_MAX) - at) {
          length = 0;
        } else {
          std::memcpy(data + at, text, kWidest);
        }
      }
    }
    at += length;
    offsets[i + 1] = static_cast<std::int32_t>(at);
  }
  return at;
}

// A layout the vector kernels write (Shape not none): blocks of kBlock
// days through the active kernel, each block whose days all fit the
// layout (inside [0, kLastDay], and up to 9999 for a four-digit year)
// written whole; any other block, and the days after the last whole block,
// element by element.  A block writes Width * kBlock bytes at data + at,
// with at <= i * kWidest for its first day i, so it stays inside the
// caller's bytes.
template <ThreeKind Shape>
std::size_t print_blocks(const std::int32_t *days, std::size_t first, std::size_t count,
                         char *data, std::int32_t *offsets, const Plan &plan) noexcept {
  constexpr std::size_t kBlock = columns::kTextsAtOnce;
  constexpr std::size_t kWidth = Shape == ThreeKind::kTwoTwoTwo ? 8 : 10;
  std::size_t i = first, at = 0;
  if (const columns::Kernels *kernels = columns::active_kernels(); kernels != nullptr) {
    const columns::TextLayout layout{plan.order, static_cast<std::uint8_t>(plan.first_separator),
                                     static_cast<std::uint8_t>(plan.second_separator)};
    // Every offset of a block fits 32 bits: at + kWidth kBlock <= INT32_MAX.
    for (; i + kBlock <= count && at <= static_cast<std::size_t>(INT32_MAX) - kWidth * kBlock;
         i += kBlock) {
      const auto base = static_cast<std::int32_t>(at);
      const bool whole =
          Shape == ThreeKind::kTwoTwoTwo
              ? kernels->eight_byte_texts(days + i, kBlock, layout, base, data + at, offsets + i)
              : kernels->ten_byte_texts(days + i, kBlock, layout, base, data + at, offsets + i);
      if (whole) {
        at += kWidth * kBlock;
      } else {
        at = print_from<Shape>(days, i, i + kBlock, data, offsets, at, plan);
      }
    }
  }
  return print_from<Shape>(days, i, count, data, offsets, at, plan);
}

// The days from `first` on, whose first prints, under the format.
std::size_t print_days_from(const std::int32_t *days, std::size_t first, std::size_t count,
                            char *data, std::int32_t *offsets,
                            const FormatState &format) noexcept {
  const Plan plan = plan_of(format);
  switch (plan.shape) {
    case ThreeKind::kTwoTwoTwo:
      return print_blocks<ThreeKind::kTwoTwoTwo>(days, first, count, data, offsets, plan);
    case ThreeKind::kTwoTwoFour:
      return print_blocks<ThreeKind::kTwoTwoFour>(days, first, count, data, offsets, plan);
    case ThreeKind::kFourTwoTwo:
      return print_blocks<ThreeKind::kFourTwoTwo>(days, first, count, data, offsets, plan);
    case ThreeKind::kOther:
      break;
  }
  return print_from<ThreeKind::kOther>(days, first, count, data, offsets, 0, plan);
}

// The days before the first that prints give empty texts: offsets[0] to
// offsets[first] are 0.  Returns that first, or count when none prints.
std::size_t empty_texts_before_first_date(const std::int32_t *days, std::size_t count,
                                          std::int32_t *offsets) noexcept {
  offsets[0] = 0;
  std::size_t first = 0;
  while (first < count && (days[first] < 0 || days[first] > kLastDay)) offsets[++first] = 0;
  return first;
}

}  // namespace

std::size_t print_day_numbers(const std::int32_t *days, std::size_t count, char *data,
                              std::int32_t *offsets) noexcept {
  if (offsets == nullptr) return 0;
  // The format state is taken at the first day that prints, as TODATE
  // loads the settings only for a day number it prints.
  const std::size_t first = empty_texts_before_first_date(days, count, offsets);
  if (first == count) return 0;
  return print_days_from(days, first, count, data, offsets, format_state_for_use());
}

std::size_t print_day_numbers(const DateFormat &format, const std::int32_t *days,
                              std::size_t count, char *data, std::int32_t *offsets) noexcept {
  if (offsets == nullptr) return 0;
  const std::size_t first = empty_texts_before_first_date(days, count, offsets);
  if (first == count) return 0;
  return print_days_from(days, first, count, data, offsets, format.format);
}

}  // namespace temprix
