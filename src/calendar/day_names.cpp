// Weekday names: the library's own English table, and the look-up of a
// name in the caller's string table.  No state beyond the constant table.
#include "calendar/calendar.h"

namespace temprix {
namespace {

// Indexed by weekday_index(): day 0, 15 October 1582, is a Friday.
constexpr const char *kDayNames[7] = {"Friday",    "Saturday", "Sunday",
                                      "Monday",    "Tuesday",  "Wednesday",
                                      "Thursday"};

}  // namespace

const char *english_day_name(day_t n) noexcept {
  if (n <= 0) return "";
  return kDayNames[weekday_index(n)];  // [0, 6] for n > 0
}

std::int16_t day_name_from_strings(StringLoader load, const void *instance,
                                   std::int16_t base_id, char *buffer,
                                   std::int16_t capacity, day_t n) noexcept {
  if (buffer == nullptr || capacity <= 0) return 0;
  if (n <= 0) {
    buffer[0] = '\0';
    return 0;
  }
  const auto id = static_cast<std::int16_t>(base_id + weekday_index(n));
  return load(instance, id, buffer, capacity);
}

}  // namespace temprix
