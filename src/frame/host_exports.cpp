// The host-API exports that need the date-text layer: temprix_tojul_strict,
// the two-digit-year window and temprix_todate_as.  Forward to datetext;
// touch the state TOJUL touches (the format state, the window); the last
// touches none.  The host functions that need only the platform layer live
// in src/platform/linux/.
#include "temprix.h"

#include "datetext/datetext.h"

#if !defined(_WIN32)
extern "C" {

TEMPRIX_API int32_t temprix_tojul_strict(const char *text) {
  return temprix::day_number_from_strict_text(text);
}

TEMPRIX_API int temprix_set_year_window(int16_t first_year) {
  return temprix::set_year_window(first_year);
}

TEMPRIX_API int16_t temprix_year_window(void) { return temprix::base_year(); }

TEMPRIX_API int16_t temprix_todate_as(char *buffer, int32_t day_number, const char *pattern,
                                      const char *separator) {
  return temprix::print_day_number_as(buffer, day_number, pattern, separator);
}

}  // extern "C"
#endif
