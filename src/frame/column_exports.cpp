// The column functions of the host API (temprix_tojul_array and the rest)
// and the strict reading with its reason.  Each forwards to the date-text
// or calendar layer; they touch the state TOJUL and TODATE touch (the
// format state, the base year).
#include "calendar/calendar.h"
#include "columns/columns.h"
#include "datetext/datetext.h"
#include "temprix.h"

#if !defined(_WIN32)

// C entry points, for targets other than Windows, over the C++ column functions. The column calls
// pass the caller's pointers and counts on unchecked, and those that return a size hand back the
// lower layer's result as it is. Plain and strict reading each have one function per input layout:
// an array of text pointers, one data block with offsets, or records of a fixed width. Reasons
// leave as bare numbers through a cast, so these assertions stop the build if the public constants
// and the enum drift apart.
static_assert(TEMPRIX_STRICT_OK == static_cast<int>(temprix::StrictReason::ok) &&
              TEMPRIX_STRICT_MALFORMED == static_cast<int>(temprix::StrictReason::malformed) &&
              TEMPRIX_STRICT_NOT_A_DATE == static_cast<int>(temprix::StrictReason::not_a_date));

extern "C" {

TEMPRIX_API size_t temprix_tojul_array(const char *const *texts, size_t count, int32_t *out) {
  return temprix::day_numbers_of_texts(texts, count, out);
}

TEMPRIX_API size_t temprix_tojul_column(const char *data, const int32_t *offsets, size_t count,
                                        int32_t *out) {
  return temprix::day_numbers_of_column(data, offsets, count, out);
}

TEMPRIX_API size_t temprix_tojul_fixed(const char *data, size_t width, size_t count, int32_t *out) {
  return temprix::day_numbers_of_records(data, width, count, out);
}

TEMPRIX_API size_t temprix_tojul_strict_array(const char *const *texts, size_t count,
                                              int32_t *out) {
  // The last argument is where reasons would go; null asks for day numbers only.
  return temprix::strict_day_numbers_of_texts(texts, count, out, nullptr);
}

TEMPRIX_API size_t temprix_tojul_strict_column(const char *data, const int32_t *offsets,
                                               size_t count, int32_t *out) {
  return temprix::strict_day_numbers_of_column(data, offsets, count, out, nullptr);
}

TEMPRIX_API size_t temprix_tojul_strict_fixed(const char *data, size_t width, size_t count,
                                              int32_t *out) {
  return temprix::strict_day_numbers_of_records(data, width, count, out, nullptr);
}

TEMPRIX_API size_t temprix_todate_column(const int32_t *days, size_t count, char *data,
                                         int32_t *offsets) {
  return temprix::print_day_numbers(days, count, data, offsets);
}

TEMPRIX_API void temprix_tojulian_array(const int16_t *month, const int16_t *day,
                                        const int16_t *year, size_t count, int32_t *out) {
  // The level is looked up on each call and handed down, so the conversion itself does not choose
  // it.
  temprix::day_numbers_from_parts(temprix::columns::active_level(), month, day, year, count, out);
}

TEMPRIX_API void temprix_fromjulian_array(const int32_t *days, size_t count, int16_t *month,
                                          int16_t *day, int16_t *year) {
  temprix::parts_from_day_numbers(temprix::columns::active_level(), days, count, month, day,
                                  year);
}

// Day 0 stands for every refusal, and the reason tells which kind. With order 'M' and separator
// '/', "1/2/123456" gives 0 and malformed, because the year run passes five digits.
TEMPRIX_API int32_t temprix_tojul_strict_reason(const char *text, int *reason) {
  const temprix::StrictReading r = temprix::read_strict(text, temprix::strict_settings_for_use());
  // Written on success too, so a caller need not preset it; null skips it.
  if (reason != nullptr) *reason = static_cast<int>(r.reason);
  return r.day;
}

TEMPRIX_API size_t temprix_tojul_strict_column_reason(const char *data, const int32_t *offsets,
                                                      size_t count, int32_t *out,
                                                      uint8_t *reasons) {
  // Same call as temprix_tojul_strict_column, but with the caller's reasons array in place of
  // null.
  return temprix::strict_day_numbers_of_column(data, offsets, count, out, reasons);
}

}  // extern "C"
#endif
