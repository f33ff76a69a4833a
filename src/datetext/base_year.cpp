// The base year that two-digit years fall into: shared by every caller,
// 1900 at load, changed only by SETBASEYEAR.  Atomic so that a change made
// on one thread is seen whole on another.  Read by base_year(), inline in
// datetext.h.
#include <atomic>

#include "datetext/datetext.h"

namespace temprix {

constinit std::atomic<std::int16_t> detail::g_base_year{1900};  // 100 * [15, 99]

using detail::g_base_year;

std::int16_t set_base_century(std::int16_t century) noexcept {
  if (century < 15 || century > 99) return -1;
  const std::int16_t previous =
      g_base_year.exchange(static_cast<std::int16_t>(century * 100),
                           std::memory_order_relaxed);
  return static_cast<std::int16_t>(previous / 100);
}

}  // namespace temprix
