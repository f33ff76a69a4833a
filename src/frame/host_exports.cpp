// The host-API exports that need the date-text layer: temprix_tojul_strict
// and temprix_todate_as.
// Forwards to datetext; touches the state TOJUL touches (the format state,
// the base year).  The host functions that need only the platform layer
// live in src/platform/linux/.
#include "temprix.h"

#include "datetext/datetext.h"

#if !defined(_WIN32)
extern "C" {

TEMPRIX_API int32_t temprix_tojul_strict(const char *text) {
  return temprix::day_number_from_strict_text(text);
}

TEMPRIX_API int16_t temprix_todate_as(char *buffer, int32_t day_number, const char *pattern,
                                      const char *separator) {
  return temprix::print_day_number_as(buffer, day_number, pattern, separator);
}

}  // extern "C"
#endif
