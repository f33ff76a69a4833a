// Printing date parts and day numbers in the short-date format (STRDATE,
// TODATE).  Reads the loaded flag and the print plan, or, for an output
// format that has no plan, the order letter, the year digits and the
// output format.
#include <cstring>

#include "datetext/datetext.h"
#include "platform/platform.h"

namespace temprix {
namespace {

std::uint64_t pack(const PrintPlan &plan) noexcept {
  std::uint64_t word = 0;
  std::memcpy(&word, &plan, sizeof plan);
  return word;
}

PrintPlan unpack(std::uint64_t word) noexcept {
  PrintPlan plan;
  std::memcpy(&plan, &word, sizeof plan);
  return plan;
}

}  // namespace

PrintPlan print_plan_for(const FormatState &format) noexcept {
  return {platform::three_shape_of(format.output_format), format.order,
          format.year_digits == 2 ? std::uint8_t{1} : std::uint8_t{0}};
}

std::uint64_t print_plan_of(const FormatState &format) noexcept {
  const PrintPlan plan = print_plan_for(format);
  if (plan.shape.kind == platform::ThreeKind::kOther) return 0;
  return pack(plan);
}

namespace {

// The first load, or an output format without a plan: the state read
// whole.  Out of line, so that the plan's path saves no registers for the
// copy of the state.
[[gnu::noinline]] std::int16_t print_in_whole_state(char *buffer, part_t month, part_t day,
                                                    part_t year) noexcept {
  return print_date_parts(buffer, month, day, year, format_state_for_use());
}

// STRDATE on a buffer that is not NULL.  Once the settings are loaded, the
// plan stands for the whole state (a plan of 0: the state has to be read
// whole).  Before the first load the lazy load runs, even after an
// INITDATE has published a plan.
[[gnu::always_inline]] inline std::int16_t print_in_current_format(char *buffer, part_t month,
                                                                  part_t day,
                                                                  part_t year) noexcept {
  if (format_loaded_for_use()) [[likely]] {
    const std::uint64_t plan = detail::g_print_plan.load(std::memory_order_acquire);
    if (plan != 0) [[likely]] return print_by_plan(buffer, unpack(plan), month, day, year);
  }
  return print_in_whole_state(buffer, month, day, year);
}

}  // namespace

std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year) noexcept {
  if (buffer == nullptr) return 0;
  return print_in_current_format(buffer, month, day, year);
}

std::int16_t print_date_parts(char *buffer, part_t month, part_t day,
                              part_t year, const FormatState &format) noexcept {
  if (buffer == nullptr) return 0;
  if (format.year_digits == 2) year = static_cast<part_t>(year % 100);  // keeps the sign
  switch (format.order) {
    case FieldOrder::month_day_year:
      return platform::format_three_array(buffer, format.output_format, month, day, year);
    case FieldOrder::day_month_year:
      return platform::format_three_array(buffer, format.output_format, day, month, year);
    case FieldOrder::year_month_day:
      break;
  }
  return platform::format_three_array(buffer, format.output_format, year, month, day);
}

std::int16_t print_day_number(char *buffer, day_t n, const DateFormat &format) noexcept {
  if (buffer == nullptr) return 0;
  Parts parts;
  if (parts_from_day_number(n, parts) == 0) {
    buffer[0] = '\0';
    return 0;
  }
  return print_date_parts(buffer, parts.month, parts.day, parts.year, format.format);
}

std::int16_t print_day_number(char *buffer, day_t n) noexcept {
  if (buffer == nullptr) return 0;
  Parts parts;
  if (parts_from_day_number(n, parts) == 0) {
    buffer[0] = '\0';
    return 0;
  }
  return print_in_current_format(buffer, parts.month, parts.day, parts.year);
}

}  // namespace temprix
