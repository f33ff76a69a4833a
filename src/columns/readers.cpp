// The column readers: TOJUL and the strict reading over arrays of texts,
// Arrow-style columns and fixed-width records.  Takes one snapshot of the
// settings per call (the field order, the format state for the strict
// reading, the base year), or the caller's format, and reads every element
// under it, through a vector kernel where one is active (dispatch.cpp) and
// the scalar reader for every element the kernel leaves.
#include "columns/columns.h"

#include <algorithm>
#include <cstring>

#include "datetext/datetext.h"

namespace temprix {
namespace {

using columns::active_kernels;
using columns::kNeedsScalar;

// The kernels' tables are the calendar's.
static_assert([] {
  for (int m = 1; m <= 12; ++m) {
    const MarchMonth &start = kMarchMonths.of[m];
    if (columns::kMonthLength[m] != start.length ||
        columns::kDaysBeforeLow[m] + 256 * columns::kDaysBeforeHigh[m] != start.days_before)
      return false;
  }
  return columns::kMonthLength[0] == 0 && columns::kMonthLength[13] == 0 &&
         columns::kMonthLength[14] == 0 && columns::kMonthLength[15] == 0;
}());
// The kernels' division by 100, and the largest year they form: a
// four-digit field, or a two-digit one in a window that starts at most at
// 9900.
static_assert([] {
  for (std::int32_t y = 0; y <= columns::kLaneYearMax; ++y)
    if (((y * columns::kHundredthFactor) >> columns::kHundredthShift) != y / 100) return false;
  return true;
}());
static_assert(year_of_two_digits(99, 9900) <= columns::kLaneYearMax &&
              year_of_two_digits(98, 9899) <= columns::kLaneYearMax);
static_assert(columns::kLastFourDigitDay == day_number_from_parts(12, 31, 9999));

// A text of known length, not NUL-ended, as the NUL-ended text that the
// scalar readers take: its first kReadWindow bytes and a NUL.  Cutting it
// there changes no result: TOJUL reads at most 33 characters (three fields
// of at most 10 digits, each with the character that ends it), and a text
// of the strict form has at most 11 (2 + 1 + 2 + 1 + 5), so a longer text
// is not of the form, cut or not.  An embedded NUL ends the text as it
// would the original.
constexpr std::size_t kReadWindow = 40;

class BoundedText {
 public:
  BoundedText(const char *text, std::size_t length) noexcept {
    const std::size_t n = std::min(length, kReadWindow);
    if (n != 0) std::memcpy(bytes_, text, n);
    bytes_[n] = '\0';
  }
  const char *get() const noexcept { return bytes_; }

 private:
  char bytes_[kReadWindow + 1];
};

// What an element that is no text at all gives (a NULL entry, offsets out
// of range): no date, and for the strict reading, not of the form.
constexpr StrictReading kNoText{0, StrictReason::malformed};

// The two readers, each with its snapshot.
struct PlainReader {
  ReadSettings settings;
  StrictReading read(const char *text) const noexcept {
    return {day_number_from_text(text, settings), StrictReason::ok};
  }
  columns::LaneSettings lanes() const noexcept {
    return {settings.order,
            settings.first_year - settings.first_year % 100, settings.first_year % 100, 0, 0};
  }
  bool kernel_applies() const noexcept { return true; }
};

struct StrictReader {
  StrictSettings settings;
  StrictReading read(const char *text) const noexcept { return read_strict(text, settings); }
  columns::LaneSettings lanes() const noexcept {
    return {settings.format.order,
            settings.first_year - settings.first_year % 100, settings.first_year % 100, 1,
            static_cast<unsigned char>(settings.format.separator[0])};
  }
  // With no form possible every element is malformed, which the scalar
  // reader finds at once.
  bool kernel_applies() const noexcept { return strict_form_possible(settings.format); }
};

// Elements go to the kernel in stretches of this many, so that the scalar
// pass over a stretch finds it still in the cache.
constexpr std::size_t kStretch = 2048;

// Stores one element's reading; true when it named no date.
inline bool store(StrictReading r, std::int32_t *out, std::uint8_t *reasons,
                  std::size_t i) noexcept {
  out[i] = r.day;
  if (reasons != nullptr) reasons[i] = static_cast<std::uint8_t>(r.reason);
  return r.day == 0;
}

template <class Reader>
std::size_t read_texts(const char *const *texts, std::size_t count, std::int32_t *out,
                       std::uint8_t *reasons, const Reader &reader) noexcept {
  // No kernel: a NUL-ended text's length is known only by reading it, so
  // no wide load can be proven to stay inside it.
  std::size_t zeros = 0;
  for (std::size_t i = 0; i < count; ++i)
    zeros += store(texts[i] != nullptr ? reader.read(texts[i]) : kNoText, out, reasons, i);
  return zeros;
}

// Record i: the width bytes at data + i * width, ending early at a NUL.
template <class Reader>
std::size_t read_records(const char *data, std::size_t width, std::size_t count, std::int32_t *out,
                         std::uint8_t *reasons, const Reader &reader) noexcept {
  const columns::Kernels *kernels =
      width >= columns::kShortestShape && width <= columns::kWidestRecord && reader.kernel_applies()
          ? active_kernels()
          : nullptr;
  const columns::LaneSettings lanes = reader.lanes();
  std::size_t zeros = 0;
  for (std::size_t begin = 0; begin < count; begin += kStretch) {
    const std::size_t end = std::min(count, begin + kStretch);
    if (kernels != nullptr) {
      const columns::KernelTally tally =
          kernels->fixed(data + begin * width, width, end - begin, (count - begin) * width, lanes,
                         out + begin, reasons != nullptr ? reasons + begin : nullptr);
      if (tally.left == 0) {
        zeros += tally.zeros;
        continue;
      }
    }
    for (std::size_t i = begin; i < end; ++i) {
      if (kernels == nullptr || out[i] == kNeedsScalar) {
        zeros += store(reader.read(BoundedText(data + i * width, width).get()), out, reasons, i);
      } else {
        zeros += out[i] == 0;
      }
    }
  }
  return zeros;
}

// Text i: data[offsets[i]] .. data[offsets[i + 1] - 1].  Only
// data[offsets[0]] .. data[offsets[count] - 1] may be read, so an element
// is read only when 0 <= offsets[0] <= offsets[i] <= offsets[i + 1] <=
// offsets[count]; any other gives kNoText.
template <class Reader>
std::size_t read_column(const char *data, const std::int32_t *offsets, std::size_t count,
                        std::int32_t *out, std::uint8_t *reasons, const Reader &reader) noexcept {
  if (count == 0) return 0;
  const std::int32_t low = offsets[0], high = offsets[count];
  const bool range_ok = low >= 0 && high >= low;
  const columns::Kernels *kernels =
      range_ok && reader.kernel_applies() ? active_kernels() : nullptr;
  const columns::LaneSettings lanes = reader.lanes();
  std::size_t zeros = 0;
  for (std::size_t begin = 0; begin < count; begin += kStretch) {
    const std::size_t end = std::min(count, begin + kStretch);
    if (kernels != nullptr) {
      const columns::KernelTally tally =
          kernels->column(data, offsets + begin, end - begin, low, high, lanes, out + begin,
                          reasons != nullptr ? reasons + begin : nullptr);
      if (tally.left == 0) {
        zeros += tally.zeros;
        continue;
      }
    }
    for (std::size_t i = begin; i < end; ++i) {
      if (kernels != nullptr && out[i] != kNeedsScalar) {
        zeros += out[i] == 0;
        continue;
      }
      const std::int32_t start = offsets[i], stop = offsets[i + 1];
      const bool inside = range_ok && start >= low && stop >= start && stop <= high;
      zeros += store(
          inside
              ? reader.read(BoundedText(data + start, static_cast<std::size_t>(stop - start)).get())
              : kNoText,
          out, reasons, i);
    }
  }
  return zeros;
}

PlainReader plain_reader() noexcept { return {read_settings_for_use()}; }
StrictReader strict_reader() noexcept { return {strict_settings_for_use()}; }
PlainReader plain_reader(const DateFormat &format) noexcept {
  return {ReadSettings{format.format.order, format.first_year}};
}
StrictReader strict_reader(const DateFormat &format) noexcept { return {format}; }

}  // namespace

std::size_t day_numbers_of_texts(const char *const *texts, std::size_t count,
                                 std::int32_t *out) noexcept {
  return read_texts(texts, count, out, nullptr, plain_reader());
}

std::size_t day_numbers_of_column(const char *data, const std::int32_t *offsets, std::size_t count,
                                  std::int32_t *out) noexcept {
  return read_column(data, offsets, count, out, nullptr, plain_reader());
}

std::size_t day_numbers_of_records(const char *data, std::size_t width, std::size_t count,
                                   std::int32_t *out) noexcept {
  return read_records(data, width, count, out, nullptr, plain_reader());
}

std::size_t strict_day_numbers_of_texts(const char *const *texts, std::size_t count,
                                        std::int32_t *out, std::uint8_t *reasons) noexcept {
  return read_texts(texts, count, out, reasons, strict_reader());
}

std::size_t strict_day_numbers_of_column(const char *data, const std::int32_t *offsets,
                                         std::size_t count, std::int32_t *out,
                                         std::uint8_t *reasons) noexcept {
  return read_column(data, offsets, count, out, reasons, strict_reader());
}

std::size_t strict_day_numbers_of_records(const char *data, std::size_t width, std::size_t count,
                                          std::int32_t *out, std::uint8_t *reasons) noexcept {
  return read_records(data, width, count, out, reasons, strict_reader());
}

std::size_t day_numbers_of_texts(const DateFormat &format, const char *const *texts,
                                 std::size_t count, std::int32_t *out) noexcept {
  return read_texts(texts, count, out, nullptr, plain_reader(format));
}

std::size_t day_numbers_of_column(const DateFormat &format, const char *data,
                                  const std::int32_t *offsets, std::size_t count,
                                  std::int32_t *out) noexcept {
  return read_column(data, offsets, count, out, nullptr, plain_reader(format));
}

std::size_t day_numbers_of_records(const DateFormat &format, const char *data,
                                   std::size_t width, std::size_t count,
                                   std::int32_t *out) noexcept {
  return read_records(data, width, count, out, nullptr, plain_reader(format));
}

std::size_t strict_day_numbers_of_texts(const DateFormat &format, const char *const *texts,
                                        std::size_t count, std::int32_t *out,
                                        std::uint8_t *reasons) noexcept {
  return read_texts(texts, count, out, reasons, strict_reader(format));
}

std::size_t strict_day_numbers_of_column(const DateFormat &format, const char *data,
                                         const std::int32_t *offsets, std::size_t count,
                                         std::int32_t *out, std::uint8_t *reasons) noexcept {
  return read_column(data, offsets, count, out, reasons, strict_reader(format));
}

std::size_t strict_day_numbers_of_records(const DateFormat &format, const char *data,
                                          std::size_t width, std::size_t count,
                                          std::int32_t *out, std::uint8_t *reasons) noexcept {
  return read_records(data, width, count, out, reasons, strict_reader(format));
}

}  // namespace temprix
