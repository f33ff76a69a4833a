// _TOJULIAN and _FROMJULIAN over arrays (temprix_tojulian_array and
// temprix_fromjulian_array): each element as the scalar conversion gives
// it.  No shared state.
#include "calendar/calendar.h"

namespace temprix {

void day_numbers_from_parts(const part_t *month, const part_t *day, const part_t *year,
                            std::size_t count, day_t *out) noexcept {
  for (std::size_t i = 0; i < count; ++i)
    out[i] = day_number_from_parts(month[i], day[i], year[i]);
}

void parts_from_day_numbers(const day_t *days, std::size_t count, part_t *month,
                            part_t *day, part_t *year) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    Parts parts;
    parts_from_day_number(days[i], parts);
    if (month != nullptr) month[i] = parts.month;
    if (day != nullptr) day[i] = parts.day;
    if (year != nullptr) year[i] = parts.year;
  }
}

}  // namespace temprix
