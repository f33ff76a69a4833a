// The fifteen exported functions: the library's whole C boundary.  Each
// forwards to the C++ function that does the work; the reserved spellings
// (_TOJULIAN, _FROMJULIAN) stay in this one file.
#include "temprix.h"

#include "calendar/calendar.h"
#include "datetext/datetext.h"
#include "frame/lifecycle.h"
#include "platform/platform.h"

using temprix::Parts;

extern "C" {

// Also called by the library's own unload hooks, so a host that calls it directly makes it run
// again at unload. The load flag is not cleared, so each call takes the same path. The result is 1
// whatever the exit code.
TEMPRIX_API int16_t TEMPRIX_CALL WEP(int16_t exit_code) { return temprix::unload_entry(exit_code); }

TEMPRIX_API const char *TEMPRIX_CALL DAYNAME(temprix_day_t day_number) {
  return temprix::english_day_name(day_number);
}

TEMPRIX_API int16_t TEMPRIX_CALL DAYSINMONTH(temprix_part_t month, temprix_part_t year) {
  return temprix::days_in_month(month, year);
}

TEMPRIX_API int32_t TEMPRIX_CALL _FROMJULIAN(temprix_part_t *month, temprix_part_t *day,
                                             temprix_part_t *year, temprix_day_t day_number) {
  // The parts go to a local first, so each pointer may be null on its own. If two pointers are
  // equal, the later store wins: year over day over month.
  Parts parts;
  const int32_t julian_day = temprix::parts_from_day_number(day_number, parts);
  if (month != nullptr) *month = parts.month;
  if (day != nullptr) *day = parts.day;
  if (year != nullptr) *year = parts.year;
  return julian_day;
}

TEMPRIX_API int16_t TEMPRIX_CALL ISLEAPYEAR(temprix_part_t year) {
  // Callers get exactly 1 or 0.
  return temprix::is_leap_year(year) ? 1 : 0;
}

TEMPRIX_API int16_t TEMPRIX_CALL TODATE(char *buffer, temprix_day_t day_number) {
  return temprix::print_day_number(buffer, day_number);
}

// The order letter decides what each field means: "1/5/93" scans as month 1, day 5 under 'M', but
// as month 5, day 1 under 'd'.
TEMPRIX_API temprix_day_t TEMPRIX_CALL TOJUL(const char *text) {
  return temprix::day_number_from_text(text);
}

TEMPRIX_API temprix_day_t TEMPRIX_CALL _TOJULIAN(temprix_part_t month, temprix_part_t day,
                                                 temprix_part_t year) {
  return temprix::day_number_from_parts(month, day, year);
}

// The result is the year as a number, unlike DAYNAME, which returns text.
TEMPRIX_API int16_t TEMPRIX_CALL YEARNAME(temprix_day_t day_number) {
  return temprix::year_of_day_number(day_number);
}

TEMPRIX_API int16_t TEMPRIX_CALL STRDATE(char *buffer, temprix_part_t month, temprix_part_t day,
                                         temprix_part_t year) {
  return temprix::print_date_parts(buffer, month, day, year);
}

TEMPRIX_API int16_t TEMPRIX_CALL DAYOFWEEK(temprix_day_t day_number) {
  return temprix::weekday_index(day_number);
}

// A strict reading already under way keeps the format it copied; readings that start afterwards
// take the reloaded one.
TEMPRIX_API void TEMPRIX_CALL INITDATE(void) { temprix::reload_format_settings(); }

// The text is not const, unlike TOJUL's: it is rewritten in place, so a string literal must not be
// passed.
TEMPRIX_API temprix_day_t TEMPRIX_CALL LASTDAYOFMONTH(char *text) {
  return temprix::rewrite_to_month_end(text);
}

TEMPRIX_API int16_t TEMPRIX_CALL SETBASEYEAR(int16_t century) {
  return temprix::set_base_century(century);
}

// The string loader is passed in as a function, so the naming code reaches the platform's strings
// only through this argument. The name goes to the caller's buffer, where DAYNAME returns a
// pointer instead.
TEMPRIX_API int16_t TEMPRIX_CALL DAYNAMEEX(const void *instance, int16_t base_id, char *buffer,
                                           int16_t capacity, temprix_day_t day_number) {
  return temprix::day_name_from_strings(temprix::platform::load_string, instance,
                                        base_id, buffer, capacity, day_number);
}

}  // extern "C"
