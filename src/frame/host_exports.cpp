// The host-API exports that need the date-text layer: temprix_tojul_strict
// and the two-digit-year window.  Forward to datetext; touch the state TOJUL
// touches (the format state, the window).  The host functions that need
// only the platform layer live in src/platform/linux/.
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

}  // extern "C"
#endif
