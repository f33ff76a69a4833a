/* Calls each of the fifteen exports once, through the release archive's
 * header and one of its import libraries (MinGW's libtemprix.dll.a or
 * MSVC's temprix.lib), so that the link needs every import symbol as a
 * compiler declares it (_TOJUL@4 on x86) and the run needs every export.
 * Exit code 0 when each result is the one temprix.h documents; otherwise
 * the number of the first check that failed.  With TEMPRIX_CALLER_NO_CRT it
 * needs no C run time (entry point caller_start, which calls ExitProcess):
 * the MSVC-style link here has lld-link but no MSVC run-time library. */
#include "temprix.h"

#if defined(TEMPRIX_CALLER_NO_CRT)
__declspec(dllimport) void __stdcall ExitProcess(unsigned int exit_code);
#endif

static int same_text(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

/* The text checks go by round trips, so that they hold under whatever
 * short-date settings the user's profile holds. */
static int run_checks(void) {
  char text[TEMPRIX_DATE_TEXT_MAX];
  char parts_text[TEMPRIX_DATE_TEXT_MAX];
  char month_end[TEMPRIX_DATE_TEXT_MAX];
  temprix_part_t month = 0, day = 0, year = 0;
  const temprix_day_t christmas_1993 = _TOJULIAN(12, 25, 1993);
  if (WEP(0) != 1) return 1;
  if (!same_text(DAYNAME(152384), "Saturday")) return 2;
  if (DAYSINMONTH(2, 2000) != 29 || DAYSINMONTH(2, 1900) != 28) return 3;
  if (_FROMJULIAN(&month, &day, &year, 152384) != 2451545) return 4;
  if (month != 1 || day != 1 || year != 2000) return 5;
  if (ISLEAPYEAR(1900) != 0 || ISLEAPYEAR(2000) != 1) return 6;
  INITDATE();
  if (TODATE(text, christmas_1993) <= 0 || TOJUL(text) != christmas_1993) return 7;
  if (TOJUL("") != 0) return 8;
  if (christmas_1993 != 150186 || _TOJULIAN(1, 1, 2000) != 152384) return 9;
  if (YEARNAME(152384) != 2000) return 10;
  if (STRDATE(parts_text, 12, 25, 1993) <= 0 || !same_text(parts_text, text)) return 11;
  if (DAYOFWEEK(152384) != 1) return 12;
  if (TODATE(month_end, _TOJULIAN(2, 1, 1996)) <= 0 ||
      LASTDAYOFMONTH(month_end) != _TOJULIAN(2, 29, 1996) ||
      TOJUL(month_end) != _TOJULIAN(2, 29, 1996))
    return 13;
  if (SETBASEYEAR(20) != 19 || SETBASEYEAR(19) != 20 || SETBASEYEAR(5) != -1) return 14;
  /* Day number 0 has no name: "" and 0, without a string lookup. */
  text[0] = 'x';
  if (DAYNAMEEX(0, 200, text, (int16_t)sizeof text, 0) != 0 || text[0] != '\0') return 15;
  return 0;
}

#if defined(TEMPRIX_CALLER_NO_CRT)
void __stdcall caller_start(void) { ExitProcess((unsigned int)run_checks()); }
#else
int main(void) { return run_checks(); }
#endif
