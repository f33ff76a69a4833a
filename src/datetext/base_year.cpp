// The two-digit-year window: its first year, shared by every caller, 1900
// at load, changed by SETBASEYEAR (a window that starts on a century) and
// temprix_set_year_window (any first year in [1500, 9900]).  One atomic
// value, so a reader on another thread sees the old window or the new one
// whole.  Read by base_year(), inline in datetext.h.
#include <atomic>

#include "datetext/datetext.h"

namespace temprix {

constinit std::atomic<std::int16_t> detail::g_base_year{1900};  // [1500, 9900]

using detail::g_base_year;

std::int16_t set_base_century(std::int16_t century) noexcept {
  if (century < 15 || century > 99) return -1;
  const std::int16_t previous =
      g_base_year.exchange(static_cast<std::int16_t>(century * 100),  // [1500, 9900]
                           std::memory_order_relaxed);
  // The century of the previous window's first year: for a window set by
  // SETBASEYEAR that is the century it was given.
  return static_cast<std::int16_t>(previous / 100);
}

int set_year_window(std::int16_t first_year) noexcept {
  if (first_year < kFirstWindowYear || first_year > kLastWindowYear) return -1;
  g_base_year.store(first_year, std::memory_order_relaxed);
  return 0;
}

}  // namespace temprix
