// The two-digit-year window's setters: SETBASEYEAR (a window that starts
// on a century) and temprix_set_year_window (any first year in [1500,
// 9900]).  The first year is part of the one published value of the shared
// settings (format_state.cpp), 1900 at load, so a reader on another thread
// sees the old window or the new one whole.  Read by base_year(), inline in
// datetext.h.

#include "datetext/datetext.h"

namespace temprix {

std::int16_t set_base_century(std::int16_t century) noexcept {
  if (century < 15 || century > 99) return -1;
  const std::int16_t previous =
      exchange_window(static_cast<std::int16_t>(century * 100));  // [1500, 9900]
  // The century of the previous window's first year: for a window set by
  // SETBASEYEAR that is the century it was given.
  return static_cast<std::int16_t>(previous / 100);
}

int set_year_window(std::int16_t first_year) noexcept {
  if (first_year < kFirstWindowYear || first_year > kLastWindowYear) return -1;
  exchange_window(first_year);
  return 0;
}

}  // namespace temprix
