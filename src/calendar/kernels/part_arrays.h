// _TOJULIAN and _FROMJULIAN over arrays, written once without branches or
// tables so that the compiler turns each loop into vector code for the
// instruction set of the file that instantiates it (kernels/<level>.cpp,
// built with that level's options; the column printer's kernels use
// parts_of too).  Tag is the instantiating file's own type, from its
// unnamed namespace, which keeps each instantiation private to that file.
// Templates and constants only, no inline function outside a template: a
// file compiled for AVX2 includes this.  No shared state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace temprix {

// The vector paths, from the portable one (plain scalar loops) up; the
// column functions and these loops share them.  A level is used only where
// the processor has it (the column dispatch, columns/dispatch.cpp, tells);
// the portable level is what every other target runs.
enum class VectorLevel : int { portable = 0, sse41 = 1, avx2 = 2, avx512 = 3 };
inline constexpr int kVectorLevelCount = 4;
inline constexpr const char *kVectorLevelNames[kVectorLevelCount] = {"portable", "sse41", "avx2",
                                                                     "avx512"};

}  // namespace temprix

namespace temprix::calendar_kernels {

// The small divisions of a day number's parts (parts_of), exact on the
// ranges given (checked in calendar/part_arrays.cpp), each product below
// 2^32:
//   (4 x + 3) / 1461 = (x * kYearFactor + kYearOffset) >> kYearShift, x in [0, 36524];
//   v / 153 = (v * kMonthFactor) >> kMonthShift,                      v in [0, 1827];
//   r / 5 = (r * kFifthFactor) >> kFifthShift,                        r in [0, 152].
inline constexpr std::uint32_t kYearFactor = 91867, kYearOffset = 70315;
inline constexpr int kYearShift = 25;
inline constexpr std::uint32_t kMonthFactor = 857;
inline constexpr int kMonthShift = 17;
inline constexpr std::uint32_t kFifthFactor = 103;
inline constexpr int kFifthShift = 9;

// (1721119 - 2299161): the day-number formula's constant, as in calendar.h
// (checked there).
inline constexpr std::int32_t kDayNumberOffset = -578042;

// The last day number, TEMPRIX_LAST_DAY (checked against calendar.h).
inline constexpr std::int32_t kLastDay = 11390164;


// The formula of day_number_from_parts_formula (calendar.h): for accepted
// parts (month >= 0, day >= 0, year >= 1582) every intermediate is
// non-negative, so unsigned arithmetic gives the same quotients; rejected
// lanes compute garbage that the select drops (unsigned: no overflow).
template <class Tag>
void day_numbers_from_parts(const std::int16_t *month, const std::int16_t *day,
                            const std::int16_t *year, std::size_t count, std::int32_t *out) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t mo = month[i], da = day[i], ye = year[i];
    const bool accepted = (mo | da) >= 0 && ye >= 1582;
    const std::uint32_t early = mo <= 2 ? 1u : 0u;                   // January, February, month 0
    const std::uint32_t y = static_cast<std::uint32_t>(ye) - early;  // [1581, 32767]
    const std::uint32_t m = static_cast<std::uint32_t>(mo) + 12u * early - 3u;  // [0, 32764]
    const std::uint32_t c = y / 100, ya = y - 100 * c;
    const std::uint32_t n =
        (146097u * c) / 4 + (1461u * ya) / 4 + (153u * m + 2) / 5 + static_cast<std::uint32_t>(da);
    out[i] = accepted ? static_cast<std::int32_t>(n) + kDayNumberOffset : 0;
  }
}

// The parts of a day number n in [0, TEMPRIX_LAST_DAY] by the formula's
// own steps (parts_from_day_number_formula in calendar.h), each division
// whose dividend has a small range done as a multiply and a shift in 32
// bits (below, checked exhaustively in calendar/part_arrays.cpp), which vector code
// does far more cheaply than a full division.  Outside the range the
// results are garbage (unsigned: no overflow), for the caller to drop.
template <class Tag>
[[gnu::always_inline]] inline void parts_of(std::uint32_t n, std::uint32_t &month,
                                            std::uint32_t &day, std::uint32_t &year) {
  const std::uint32_t t = 4 * (n + 578041u) + 3;              // [2312167, 47872823]
  const std::uint32_t centuries = t / 146097;                  // [15, 327]
  const std::uint32_t in_century = (t - 146097 * centuries) / 4;  // [0, 36524]
  const std::uint32_t years =                                  // (4 in_century + 3) / 1461
      (in_century * kYearFactor + kYearOffset) >> kYearShift;  // [0, 99]
  const std::uint32_t in_year = (4 * in_century + 3 - 1461 * years) / 4;  // dd - 1: [0, 365]
  const std::uint32_t v = 5 * in_year + 2;                     // 5 dd - 3: [2, 1827]
  const std::uint32_t months = (v * kMonthFactor) >> kMonthShift;  // v / 153: [0, 11]
  const std::uint32_t days = ((v - 153 * months) * kFifthFactor) >> kFifthShift;  // [0, 30]
  const std::uint32_t late = months < 10 ? 0u : 1u;            // January, February
  month = months + 3 - 12 * late;
  day = days + 1;
  year = 100 * centuries + years + late;
}

// _FROMJULIAN's parts by parts_of; other day numbers give 0, 0, 0.
template <class Tag>
void parts_from_day_numbers(const std::int32_t *days, std::size_t count, std::int16_t *month,
                            std::int16_t *day, std::int16_t *year) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t n = days[i];
    const bool real = n >= 0 && n <= kLastDay;
    std::uint32_t mo, d, ye;
    parts_of<Tag>(static_cast<std::uint32_t>(n), mo, d, ye);
    month[i] = real ? static_cast<std::int16_t>(mo) : std::int16_t{0};
    day[i] = real ? static_cast<std::int16_t>(d) : std::int16_t{0};
    year[i] = real ? static_cast<std::int16_t>(ye) : std::int16_t{0};
  }
}


// One level's two loops, a constant table in each kernel file.
struct PartArrayKernels {
  void (*from_parts)(const std::int16_t *month, const std::int16_t *day, const std::int16_t *year,
                     std::size_t count, std::int32_t *out);
  void (*from_days)(const std::int32_t *days, std::size_t count, std::int16_t *month,
                    std::int16_t *day, std::int16_t *year);
};
extern const PartArrayKernels kSse41PartArrays;
extern const PartArrayKernels kAvx2PartArrays;
extern const PartArrayKernels kAvx512PartArrays;

}  // namespace temprix::calendar_kernels
