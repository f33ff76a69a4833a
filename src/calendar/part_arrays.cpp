// _TOJULIAN and _FROMJULIAN over arrays (temprix_tojulian_array and
// temprix_fromjulian_array): each element as the scalar conversion gives
// it, by the scalar loops or by a vector level's loops
// (calendar/kernels/).  No shared state.
#include <cstdint>

#include "calendar/calendar.h"
#include "calendar/kernels/part_arrays.h"

namespace temprix {
namespace {

namespace kernels = calendar_kernels;

// The kernels' constants are the calendar's.
static_assert(kernels::kDayNumberOffset == 1721119 - kJulianDayOfDayZero);
static_assert(kernels::kLastDay == kLastDay);
// The small divisions of the kernels' day-number-to-parts step, over their
// whole ranges.
static_assert([] {
  using kernels::kYearFactor, kernels::kYearOffset, kernels::kYearShift;
  for (std::uint64_t x = 0; x <= 36524; ++x) {
    const std::uint64_t product = x * kYearFactor + kYearOffset;
    if (product >> 32 != 0 || (product >> kYearShift) != (4 * x + 3) / 1461) return false;
  }
  for (std::uint32_t v = 0; v <= 1827; ++v)
    if (((v * kernels::kMonthFactor) >> kernels::kMonthShift) != v / 153) return false;
  for (std::uint32_t r = 0; r <= 152; ++r)
    if (((r * kernels::kFifthFactor) >> kernels::kFifthShift) != r / 5) return false;
  return true;
}());

// The level's loops; NULL for the portable level and where the build has
// no kernels (they are built on x86-64 only, TEMPRIX_X86_KERNELS).
const kernels::PartArrayKernels *kernels_at([[maybe_unused]] VectorLevel level) noexcept {
#if defined(TEMPRIX_X86_KERNELS)
  switch (level) {
    case VectorLevel::sse41: return &kernels::kSse41PartArrays;
    case VectorLevel::avx2: return &kernels::kAvx2PartArrays;
    case VectorLevel::avx512: return &kernels::kAvx512PartArrays;
    case VectorLevel::portable: break;
  }
#endif
  return nullptr;
}

}  // namespace

void day_numbers_from_parts(VectorLevel level, const part_t *month, const part_t *day,
                            const part_t *year, std::size_t count, day_t *out) noexcept {
  const kernels::PartArrayKernels *k = count != 0 ? kernels_at(level) : nullptr;
  if (k != nullptr) {
    k->from_parts(month, day, year, count, out);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) out[i] = day_number_from_parts(month[i], day[i], year[i]);
}

void parts_from_day_numbers(VectorLevel level, const day_t *days, std::size_t count,
                            part_t *month, part_t *day, part_t *year) noexcept {
  // The kernels write all three arrays; with one of them NULL, the scalar
  // loop skips it.
  const kernels::PartArrayKernels *k =
      count != 0 && month != nullptr && day != nullptr && year != nullptr ? kernels_at(level)
                                                                          : nullptr;
  if (k != nullptr) {
    k->from_days(days, count, month, day, year);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    Parts parts;
    parts_from_day_number(days[i], parts);
    if (month != nullptr) month[i] = parts.month;
    if (day != nullptr) day[i] = parts.day;
    if (year != nullptr) year[i] = parts.year;
  }
}

}  // namespace temprix
