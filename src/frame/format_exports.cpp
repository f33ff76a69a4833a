// The per-call format exports: temprix_format_init, temprix_format_current
// and the _with forms of the text and column functions.  A temprix_format
// holds one DateFormat and a marker that says it was made by one of the
// two; the _with forms forward to the date-text layer under it and touch
// no shared state (temprix_format_current reads the settings and the
// window, and makes the first load).
#include <cstring>

#include "columns/columns.h"
#include "datetext/datetext.h"
#include "temprix.h"

#if !defined(_WIN32)

namespace {

using temprix::DateFormat;

// The caller's bytes: the DateFormat from offset 0, the marker in the last
// word.  The size of temprix_format is part of the ABI.
static_assert(sizeof(temprix_format) == 64 && alignof(temprix_format) == 8);
constexpr std::size_t kMarkerWord = 7;
static_assert(sizeof(DateFormat) <= kMarkerWord * sizeof(std::uint64_t));
constexpr std::uint64_t kMarker = 0x31746d6678697270;  // "prixfmt1", little-endian

void store(temprix_format &f, const DateFormat &format) noexcept {
  std::memset(&f, 0, sizeof f);
  std::memcpy(&f, &format, sizeof format);
  f.opaque_[kMarkerWord] = kMarker;
}

// The format f holds; false for a NULL f or one without the marker (a
// refused format).  The texts are NUL-ended and the window put back in
// range whatever the bytes are, so that no byte pattern a caller writes
// can make a reader run off a text.
bool load(const temprix_format *f, DateFormat &format) noexcept {
  if (f == nullptr || f->opaque_[kMarkerWord] != kMarker) return false;
  std::memcpy(&format, f, sizeof format);
  temprix::FormatState &s = format.format;
  s.output_format[sizeof s.output_format - 1] = '\0';
  s.separator[sizeof s.separator - 1] = '\0';
  s.pattern[sizeof s.pattern - 1] = '\0';
  if (static_cast<unsigned>(s.order) > static_cast<unsigned>(temprix::FieldOrder::day_month_year))
    s.order = temprix::FieldOrder::year_month_day;
  return format.first_year >= temprix::kFirstWindowYear &&
         format.first_year <= temprix::kLastWindowYear;
}

// What a reader gives for every element when it has no format.
std::size_t no_dates(std::size_t count, int32_t *out, uint8_t *reasons) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    out[i] = 0;
    if (reasons != nullptr) reasons[i] = TEMPRIX_STRICT_MALFORMED;
  }
  return count;
}

}  // namespace

extern "C" {

TEMPRIX_API int temprix_format_init(temprix_format *f, const char *pattern, const char *separator,
                                    int16_t first_year) {
  if (f == nullptr) return -1;
  DateFormat format;
  if (!temprix::date_format_of_pattern(pattern, separator, first_year, format)) {
    std::memset(f, 0, sizeof *f);  // no marker: unusable
    return -1;
  }
  store(*f, format);
  return 0;
}

TEMPRIX_API void temprix_format_current(temprix_format *f) {
  if (f != nullptr) store(*f, temprix::current_date_format());
}

TEMPRIX_API int32_t temprix_tojul_with(const temprix_format *f, const char *text) {
  DateFormat format;
  return load(f, format) ? temprix::day_number_from_text(text, format) : 0;
}

TEMPRIX_API int32_t temprix_tojul_strict_with(const temprix_format *f, const char *text,
                                              int *reason) {
  DateFormat format;
  const temprix::StrictReading r =
      load(f, format) ? temprix::read_strict(text, format)
                      : temprix::StrictReading{0, temprix::StrictReason::malformed};
  if (reason != nullptr) *reason = static_cast<int>(r.reason);
  return r.day;
}

TEMPRIX_API int16_t temprix_todate_with(const temprix_format *f, char *buffer, int32_t day_number) {
  DateFormat format;
  if (!load(f, format)) {
    if (buffer != nullptr) buffer[0] = '\0';
    return 0;
  }
  return temprix::print_day_number(buffer, day_number, format);
}

TEMPRIX_API int32_t temprix_lastdayofmonth_with(const temprix_format *f, char *text) {
  DateFormat format;
  return load(f, format) ? temprix::rewrite_to_month_end(text, format) : 0;
}

TEMPRIX_API size_t temprix_tojul_array_with(const temprix_format *f, const char *const *texts,
                                            size_t count, int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::day_numbers_of_texts(format, texts, count, out);
}

TEMPRIX_API size_t temprix_tojul_column_with(const temprix_format *f, const char *data,
                                             const int32_t *offsets, size_t count, int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::day_numbers_of_column(format, data, offsets, count, out);
}

TEMPRIX_API size_t temprix_tojul_fixed_with(const temprix_format *f, const char *data, size_t width,
                                            size_t count, int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::day_numbers_of_records(format, data, width, count, out);
}

TEMPRIX_API size_t temprix_tojul_strict_array_with(const temprix_format *f,
                                                   const char *const *texts, size_t count,
                                                   int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::strict_day_numbers_of_texts(format, texts, count, out, nullptr);
}

TEMPRIX_API size_t temprix_tojul_strict_column_with(const temprix_format *f, const char *data,
                                                    const int32_t *offsets, size_t count,
                                                    int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::strict_day_numbers_of_column(format, data, offsets, count, out, nullptr);
}

TEMPRIX_API size_t temprix_tojul_strict_fixed_with(const temprix_format *f, const char *data,
                                                   size_t width, size_t count, int32_t *out) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, nullptr);
  return temprix::strict_day_numbers_of_records(format, data, width, count, out, nullptr);
}

TEMPRIX_API size_t temprix_tojul_strict_column_reason_with(const temprix_format *f,
                                                           const char *data, const int32_t *offsets,
                                                           size_t count, int32_t *out,
                                                           uint8_t *reasons) {
  DateFormat format;
  if (!load(f, format)) return no_dates(count, out, reasons);
  return temprix::strict_day_numbers_of_column(format, data, offsets, count, out, reasons);
}

TEMPRIX_API size_t temprix_todate_column_with(const temprix_format *f, const int32_t *days,
                                              size_t count, char *data, int32_t *offsets) {
  DateFormat format;
  if (!load(f, format)) {
    if (offsets != nullptr)
      for (std::size_t i = 0; i <= count; ++i) offsets[i] = 0;
    return 0;
  }
  return temprix::print_day_numbers(format, days, count, data, offsets);
}

}  // extern "C"
#endif
