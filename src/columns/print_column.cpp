// Day numbers to a column of date texts (temprix_todate_column), as TODATE
// prints them, all under one snapshot of the format state.  The common
// output formats are recognised once per call; their blocks of days go to
// the vector kernels, which write the layouts' digits straight into the
// caller's data, and the days left over to TODATE's own print of the
// layout, in place.  Every other format goes through TODATE's printer.  Reads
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

// One call's format state, read for the column, and its print plan
// (print_plan_for): the plan's shape is the layout the vector kernels
// write when the format is one of the common three and the field order
// and year digits can fill it, else kOther.
struct Plan {
  FormatState format;
  PrintPlan print;
};

Plan plan_of(const FormatState &format) noexcept {
  Plan plan{format, print_plan_for(format)};
  const bool year_first = plan.print.order == FieldOrder::year_month_day;
  // Which layouts the values can fill (print_date_parts' order and year
  // digits), which is also what print_by_plan_of_kind asks of its plan:
  // months [1, 12] and days [1, 31] always have two digits; the
  // year has two (year % 100 of a year >= 1582) with two year digits, else
  // it is >= 1582 and has four up to 9999 (checked by day).  A layout the
  // values never fill is printed the general way.
  const bool two_digit_year = plan.print.two_digit_year != 0;
  ThreeKind &shape = plan.print.shape.kind;
  switch (shape) {
    case ThreeKind::kTwoTwoTwo:
      if (!two_digit_year) shape = ThreeKind::kOther;
      break;
    case ThreeKind::kTwoTwoFour:
      if (two_digit_year || year_first) shape = ThreeKind::kOther;
      break;
    case ThreeKind::kFourTwoTwo:
      if (two_digit_year || !year_first) shape = ThreeKind::kOther;
      break;
    case ThreeKind::kOther:
      break;
  }
  return plan;
}

// The most a common layout prints, NUL included: three numbers of at most
// 6 characters and two separators (print_by_plan).
constexpr std::size_t kLayoutMax = 3 * 6 + 2 + 1;
static_assert(kLayoutMax <= kWidest);

// Days [begin, end) under the plan; offsets[begin] is written already
// and equals at.  Every text takes at most kWidest bytes, so at <= i *
// kWidest before day i and a text written at data + at stays inside the
// caller's count * kWidest bytes; the bytes after it are overwritten by
// the next one, or are past the returned length.
template <ThreeKind Shape, FieldOrder Order = FieldOrder::year_month_day>
std::size_t print_from(const std::int32_t *days, std::size_t begin, std::size_t end, char *data,
                       std::int32_t *offsets, std::size_t at, const Plan &plan) noexcept {
  for (std::size_t i = begin; i < end; ++i) {
    Parts parts;
    std::size_t length = 0;
    if (parts_from_day_number(days[i], parts) != 0) {
      if constexpr (Shape != ThreeKind::kOther) {
        // TODATE's own print of the layout, in place: its NUL too lies
        // inside the caller's bytes (at + kLayoutMax <= i kWidest +
        // kWidest).  Only where even its longest text ends below the
        // largest 32-bit offset; else the general print below, which
        // checks the bound exactly.
        if (at <= static_cast<std::size_t>(INT32_MAX) - kLayoutMax)
          length = static_cast<std::size_t>(
              print_by_plan_of_kind<Shape, Order>(data + at, plan.print, parts.month,
                                                  parts.day, parts.year));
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

// print_from for a layout, with the plan's order made a constant of the
// loop.
template <ThreeKind Shape>
std::size_t print_from_in_order(const std::int32_t *days, std::size_t begin, std::size_t end,
                                char *data, std::int32_t *offsets, std::size_t at,
                                const Plan &plan) noexcept {
  switch (plan.print.order) {
    case FieldOrder::month_day_year:
      return print_from<Shape, FieldOrder::month_day_year>(days, begin, end, data, offsets, at,
                                                           plan);
    case FieldOrder::day_month_year:
      return print_from<Shape, FieldOrder::day_month_year>(days, begin, end, data, offsets, at,
                                                           plan);
    case FieldOrder::year_month_day:
      break;
  }
  return print_from<Shape, FieldOrder::year_month_day>(days, begin, end, data, offsets, at, plan);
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
    const columns::TextLayout layout{plan.print.order,
                                     static_cast<std::uint8_t>(plan.print.shape.first_separator),
                                     static_cast<std::uint8_t>(plan.print.shape.second_separator)};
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
        at = print_from_in_order<Shape>(days, i, i + kBlock, data, offsets, at, plan);
      }
    }
  }
  return print_from_in_order<Shape>(days, i, count, data, offsets, at, plan);
}

// The days from `first` on, whose first prints, under the format.
std::size_t print_days_from(const std::int32_t *days, std::size_t first, std::size_t count,
                            char *data, std::int32_t *offsets,
                            const FormatState &format) noexcept {
  const Plan plan = plan_of(format);
  switch (plan.print.shape.kind) {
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
