// The column engine's one internal header: what the column readers and the
// column printer share with their vector kernels (the dispatch levels, the
// settings a kernel reads, the kernels' entry points, one constant table
// of them per level, the kernels' tables of constants), and what the frame
// calls.  The layer may use datetext, calendar and platform; nothing but
// the frame uses it.  The kernel files (kernels/<level>.cpp) are compiled with their
// instruction set's options, so this header holds no inline function, only
// declarations, plain types and constant data: an inline function compiled
// there with AVX2 could become the copy that the linker keeps for every
// caller.  No shared state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calendar/kernels/part_arrays.h"
#include "datetext/date_format.h"

namespace temprix::columns {

// The vector paths, the calendar's levels (calendar/kernels/part_arrays.h):
// at the portable one the readers run the scalar reader element by
// element.
using Level = VectorLevel;
inline constexpr int kLevelCount = kVectorLevelCount;
inline constexpr const auto &kLevelNames = kVectorLevelNames;

// The level the column functions use: chosen on the first call, from the
// processor and the TEMPRIX_SIMD override (platform::simd_level_request),
// then kept.  Safe to call from any thread.
Level active_level() noexcept;
// Whether this build and this processor can run the level.
bool level_available(Level level) noexcept;
// For the tests: makes the column functions use `level` from now on;
// false, with nothing changed, when the level is not available.
bool force_level(Level level) noexcept;

// ---- The kernels -----------------------------------------------------------
// A kernel reads a stretch of elements and writes, for each, the day number
// (0 included) of the texts whose shape it takes, or kNeedsScalar for every
// other element, which the caller then reads with the scalar reader.  With
// reasons not NULL (strict reading only) it also writes the reason of each
// element it decided.  It reads no byte outside what the layout gives.
inline constexpr std::int32_t kNeedsScalar = -1;  // never a day number TOJUL gives

// The settings of one call, as lanes take them.
struct LaneSettings {
  FieldOrder order;
  std::int32_t century_start;  // first_year - first_year % 100: [1500, 9900]
  std::int32_t window_cut;     // first_year % 100: [0, 99]
  std::int32_t strict;         // 1 for the strict reading, else 0
  std::int32_t separator;      // strict only: the separator, as an unsigned char
};

// What a kernel call leaves: how many elements it found no date in, and
// how many it left to the scalar reader.
struct KernelTally {
  std::size_t zeros;
  std::size_t left;
};

// Records of `width` bytes at data (count of them), of which the
// `readable` bytes from data on (at least count * width: the rest of the
// caller's records) may be read; called with width in [kShortestShape,
// kWidestRecord].
using FixedKernel = KernelTally (*)(const char *data, std::size_t width, std::size_t count,
                                    std::size_t readable, const LaneSettings &settings,
                                    std::int32_t *out, std::uint8_t *reasons);
// Texts data[offsets[i]] .. data[offsets[i + 1] - 1] for i < count, of
// which only the bytes data[low] .. data[high - 1] may be read; 0 <= low <=
// high.  Elements whose offsets leave that range or decrease get
// kNeedsScalar.
using ColumnKernel = KernelTally (*)(const char *data, const std::int32_t *offsets,
                                     std::size_t count, std::int32_t low, std::int32_t high,
                                     const LaneSettings &settings, std::int32_t *out,
                                     std::uint8_t *reasons);
// TODATE over a block of days under the "%02d?%02d?%02d" layout
// (platform::ThreeKind::kTwoTwoTwo with two year digits): each text is
// 8 bytes, so text k goes to data + 8 k and offsets[k + 1] = base + 8 (k +
// 1), for k < count.  The fields are the month, the day and year % 100 in
// the layout's order.  Returns false when some day lies outside [0,
// TEMPRIX_LAST_DAY], with nothing written.  count <= kTextsAtOnce and
// base + 8 count <= INT32_MAX.
struct TextLayout {
  FieldOrder order;
  std::uint8_t first_separator, second_separator;
};
inline constexpr std::size_t kTextsAtOnce = 64;
using TextsKernel = bool (*)(const std::int32_t *days, std::size_t count,
                             const TextLayout &layout, std::int32_t base, char *data,
                             std::int32_t *offsets);
// The same for the 10-byte layouts "%02d?%02d?%4d" (the month and the day
// in the layout's order, then the year) and "%4d?%02d?%02d" (the year, the
// month, the day: the year-first order): text k at data + 10 k,
// offsets[k + 1] = base + 10 (k + 1).  Returns false, with nothing
// written, when some day lies outside [0, kLastFourDigitDay].  count <=
// kTextsAtOnce and base + 10 count <= INT32_MAX.
using TenByteKernel = bool (*)(const std::int32_t *days, std::size_t count,
                               const TextLayout &layout, std::int32_t base, char *data,
                               std::int32_t *offsets);
inline constexpr std::int32_t kLastFourDigitDay = 3074323;  // 31 December 9999
struct Kernels {
  FixedKernel fixed;
  ColumnKernel column;
  TextsKernel eight_byte_texts;
  TenByteKernel ten_byte_texts;
};

inline constexpr std::size_t kShortestShape = 6;        // "1/5/93"
inline constexpr std::size_t kWidestRecord = 1u << 24;  // lane offsets fit 32 bits
inline constexpr std::int32_t kLaneBytes = 16;          // bytes a lane loads
// What a lane that may not load reads in place of its text.
alignas(16) inline constexpr char kZeroBytes[kLaneBytes] = {};

// The active level's kernels, a constant table; NULL for the portable
// level, where the callers run their scalar loops.
const Kernels *active_kernels() noexcept;

// One table per level, defined in the kernel files (kernels/<level>.cpp),
// which are built on x86-64 only (TEMPRIX_X86_KERNELS).
extern const Kernels kSse41Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

// ---- The kernels' tables ---------------------------------------------------
// By month [0, 15], so that a lane's month & 15 indexes them; months 0 and
// 13 to 15 are never accepted.  readers.cpp checks them against the
// calendar's kMarchMonths.
inline constexpr std::uint8_t kMonthLength[16] = {0,  31, 28, 31, 30, 31, 30, 31,
                                                  31, 30, 31, 30, 31, 0,  0,  0};
// Days from 1 March to the month's first (the calendar's days_before),
// as its low and high bytes for a byte-shuffle lookup.
inline constexpr std::uint8_t kDaysBeforeLow[16] = {0,   50,  81,  0,   31, 61, 92, 122,
                                                    153, 184, 214, 245, 19, 0,  0,  0};
inline constexpr std::uint8_t kDaysBeforeHigh[16] = {0, 1, 1, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 0, 1, 0, 0, 0};

// y / 100 as (y * 5243) >> 19, exact for y in [0, kLaneYearMax] (checked in
// readers.cpp): the years a lane forms, a four-digit field or a two-digit one
// in its window, are at most 9999.
inline constexpr std::int32_t kHundredthFactor = 5243;
inline constexpr int kHundredthShift = 19;
inline constexpr std::int32_t kLaneYearMax = 10099;

// The day-number formula's constant and the divisions of the parts are
// the calendar kernels' (calendar/kernels/part_arrays.h).
using calendar_kernels::kDayNumberOffset;

}  // namespace temprix::columns

// ---- What the frame calls -------------------------------------------------
// In namespace temprix, beside the date-text operations they extend.
namespace temprix {

struct DateFormat;  // datetext.h

// The column readers (readers.cpp): each element's result is the scalar
// reader's, all under one snapshot of the settings; each returns how many
// elements gave 0.  Layouts and bounds as in temprix.h.  reasons may be
// NULL; the non-strict readers take none.
std::size_t day_numbers_of_texts(const char *const *texts, std::size_t count,
                                 std::int32_t *out) noexcept;
std::size_t day_numbers_of_column(const char *data, const std::int32_t *offsets,
                                  std::size_t count, std::int32_t *out) noexcept;
std::size_t day_numbers_of_records(const char *data, std::size_t width, std::size_t count,
                                   std::int32_t *out) noexcept;
std::size_t strict_day_numbers_of_texts(const char *const *texts, std::size_t count,
                                        std::int32_t *out, std::uint8_t *reasons) noexcept;
std::size_t strict_day_numbers_of_column(const char *data, const std::int32_t *offsets,
                                         std::size_t count, std::int32_t *out,
                                         std::uint8_t *reasons) noexcept;
std::size_t strict_day_numbers_of_records(const char *data, std::size_t width,
                                          std::size_t count, std::int32_t *out,
                                          std::uint8_t *reasons) noexcept;
// The same six under a format the caller holds, in the same order.
std::size_t day_numbers_of_texts(const DateFormat &format, const char *const *texts,
                                 std::size_t count, std::int32_t *out) noexcept;
std::size_t day_numbers_of_column(const DateFormat &format, const char *data,
                                  const std::int32_t *offsets, std::size_t count,
                                  std::int32_t *out) noexcept;
std::size_t day_numbers_of_records(const DateFormat &format, const char *data,
                                   std::size_t width, std::size_t count,
                                   std::int32_t *out) noexcept;
std::size_t strict_day_numbers_of_texts(const DateFormat &format, const char *const *texts,
                                        std::size_t count, std::int32_t *out,
                                        std::uint8_t *reasons) noexcept;
std::size_t strict_day_numbers_of_column(const DateFormat &format, const char *data,
                                         const std::int32_t *offsets, std::size_t count,
                                         std::int32_t *out, std::uint8_t *reasons) noexcept;
std::size_t strict_day_numbers_of_records(const DateFormat &format, const char *data,
                                          std::size_t width, std::size_t count,
                                          std::int32_t *out, std::uint8_t *reasons) noexcept;

// temprix_todate_column (print_column.cpp): the texts TODATE prints, back
// to back without NULs, and count + 1 offsets; returns the bytes written.
std::size_t print_day_numbers(const std::int32_t *days, std::size_t count, char *data,
                              std::int32_t *offsets) noexcept;
// The same under a format the caller holds.
std::size_t print_day_numbers(const DateFormat &format, const std::int32_t *days,
                              std::size_t count, char *data, std::int32_t *offsets) noexcept;

}  // namespace temprix
