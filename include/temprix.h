/*
 * temprix.h - calendar routines with a flat C interface.
 *
 * Three forms of a date:
 *   - date text in the user's short-date format, e.g. "12/25/93";
 *   - date parts: month [1:12], day [1:31], full year, each 16-bit;
 *   - a day number: signed 32-bit, 0 = Friday 15 October 1582, the first
 *     day of the Gregorian calendar.
 *
 *   TOJUL("12/25/93")            == 150186      text -> validated day number
 *   TODATE(buf, 150186)          == 8           buf = "12/25/93"
 *   _TOJULIAN(12, 25, 1993)      == 150186      parts -> day number
 *   _FROMJULIAN(&m, &d, &y, 150186) == 2449347  m = 12, d = 25, y = 1993
 *   DAYNAME(150186)              == "Saturday"
 *
 * Failures are reported in band and silently: 0 where a day number is
 * returned, -1 from SETBASEYEAR, the empty text where text is produced.
 *
 * The library keeps one shared state for all callers: the short-date
 * settings (loaded from the profile on first use and by INITDATE) and the
 * window for two-digit years (1900 to 1999 at load).  Text buffers belong to the
 * caller; size them with TEMPRIX_DATE_TEXT_MAX.  None of the fifteen
 * calendar operations allocates memory or keeps a pointer to a buffer.
 */
#ifndef TEMPRIX_H
#define TEMPRIX_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(TEMPRIX_BUILDING)
#    define TEMPRIX_API __declspec(dllexport)
#  elif defined(TEMPRIX_STATIC)
#    define TEMPRIX_API
#  else
#    define TEMPRIX_API __declspec(dllimport)
#  endif
#elif defined(__GNUC__)
#  define TEMPRIX_API __attribute__((visibility("default")))
#else
#  define TEMPRIX_API
#endif

/* The calling convention of the fifteen exports below (not of the host API).
 *   32-bit Windows (x86):  __stdcall, the convention of the Windows API
 *                          (WINAPI): arguments pushed right to left, the
 *                          callee pops them.  It is the one Visual Basic 6
 *                          and VBA can call, and the DLL exports each name
 *                          undecorated (TOJUL, not _TOJUL@4).
 *   64-bit Windows, Linux: empty; the platform has one convention.
 * A caller that declares the functions itself, or a pointer to one, must
 * declare them with this convention (WINAPI on x86 Windows). */
#if defined(_WIN32) && !defined(_WIN64)
#  define TEMPRIX_CALL __stdcall
#else
#  define TEMPRIX_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A day number: days since Friday 15 October 1582 (day 0).  Real dates run
 * from 0 to 11390164 (31 December 32767); 152384 is 1 January 2000. */
typedef int32_t temprix_day_t;

/* One date part: a month [1:12], a day of the month [1:31] or a full year
 * (1993, not 93).  The arithmetic accepts any 16-bit value. */
typedef int16_t temprix_part_t;

/* The largest text, NUL included, that STRDATE, TODATE or LASTDAYOFMONTH can
 * write under any settings and any arguments: three numbers of at most six
 * characters ("-32768") and six one-character separators, which is as many as
 * the 19-character output format can hold around three conversions. */
#define TEMPRIX_DATE_TEXT_MAX 25

/* The day number of the latest date the library can name: 31 December 32767. */
#define TEMPRIX_LAST_DAY 11390164

/* ---- Library frame ------------------------------------------------------ */

/* Unload entry.  Called by the system when the library is unloaded; the
 * exit code is ignored.  Always returns 1. */
TEMPRIX_API int16_t TEMPRIX_CALL WEP(int16_t exit_code);

/* ---- Day-number conversion ---------------------------------------------- */

/* Date parts to day number.
 *   _TOJULIAN(10, 16, 1582) == 1        _TOJULIAN(1, 1, 2000) == 152384
 *   _TOJULIAN(13, 1, 1999)  == 152384   (months and days run on)
 *   _TOJULIAN(1, 1, 1582)   == -287     (before the calendar: negative)
 * Returns 0 when month < 0, day < 0 or year < 1582 (0 is also the day
 * number of 15 October 1582).  Nothing else is validated: any accepted
 * triple gives a result in [-319, 12425203]. */
TEMPRIX_API temprix_day_t TEMPRIX_CALL _TOJULIAN(temprix_part_t month, temprix_part_t day,
                                                 temprix_part_t year);

/* Day number to date parts.  Writes month, day and year through the
 * pointers (a NULL pointer is skipped) and returns the astronomical Julian
 * Day Number, day + 2299161.
 *   _FROMJULIAN(&m, &d, &y, 152384) == 2451545   m = 1, d = 1, y = 2000
 * For a day number outside [0, TEMPRIX_LAST_DAY] writes 0, 0, 0 and
 * returns 0. */
TEMPRIX_API int32_t TEMPRIX_CALL _FROMJULIAN(temprix_part_t *month, temprix_part_t *day,
                                             temprix_part_t *year, temprix_day_t day_number);

/* ---- Calendar queries ---------------------------------------------------- */

/* 1 for a Gregorian leap year, else 0; applied to every year, so 0, -4 and
 * -400 are leap years and -100 is not. */
TEMPRIX_API int16_t TEMPRIX_CALL ISLEAPYEAR(temprix_part_t year);

/* Days of the month [1:12] in that year: 28 to 31.  0 for any other month. */
TEMPRIX_API int16_t TEMPRIX_CALL DAYSINMONTH(temprix_part_t month, temprix_part_t year);

/* Weekday index, day % 7 truncated: 0 Friday, 1 Saturday, 2 Sunday,
 * 3 Monday, 4 Tuesday, 5 Wednesday, 6 Thursday.  A negative day number
 * gives 0 or -1 to -6. */
TEMPRIX_API int16_t TEMPRIX_CALL DAYOFWEEK(temprix_day_t day_number);

/* The year in which the day number lies; 0 outside [0, TEMPRIX_LAST_DAY]. */
TEMPRIX_API int16_t TEMPRIX_CALL YEARNAME(temprix_day_t day_number);

/* ---- Day names ----------------------------------------------------------- */

/* The English weekday name ("Saturday" for 152384), owned by the library
 * for as long as it is loaded.  The empty text "" for a day number of 0 or
 * less. */
TEMPRIX_API const char *TEMPRIX_CALL DAYNAME(temprix_day_t day_number);

/* Copies the weekday name from the string table of `instance` into the
 * buffer: string ID base_id + DAYOFWEEK(day_number) (16-bit arithmetic), at
 * most capacity - 1 characters and a NUL.  Returns the characters copied;
 * 0 for a missing string (the buffer then holds "").  A day number of 0 or
 * less stores "" without looking up a string and returns 0.  A capacity of
 * 0 or less, or a NULL buffer, writes nothing and returns 0.  On Linux the
 * instance is any pointer the host filled with temprix_strings_set(); on
 * Windows it is a module handle (HINSTANCE). */
TEMPRIX_API int16_t TEMPRIX_CALL DAYNAMEEX(const void *instance, int16_t base_id,
                                           char *buffer, int16_t capacity,
                                           temprix_day_t day_number);

/* ---- Date text ------------------------------------------------------------ */

/* Reloads the short-date settings from the profile: keys sShortDate
 * (default "MM/dd/yy", first 11 characters used) and sDate (default "/",
 * first character used) of section "intl".  The text operations load them
 * on their first call; call INITDATE to pick up a changed profile. */
TEMPRIX_API void TEMPRIX_CALL INITDATE(void);

/* Prints month, day and year in the short-date format, in the order of the
 * pattern, the year modulo 100 when the pattern's fields are all one or two
 * letters long.  The numbers are not validated.  Returns the characters
 * written, not counting the NUL; the buffer needs TEMPRIX_DATE_TEXT_MAX.
 *   STRDATE(buf, 12, 25, 1993) == 8    buf = "12/25/93"
 * A NULL buffer writes nothing and returns 0. */
TEMPRIX_API int16_t TEMPRIX_CALL STRDATE(char *buffer, temprix_part_t month,
                                         temprix_part_t day, temprix_part_t year);

/* Prints the date of a day number as STRDATE does.  A day number outside
 * [0, TEMPRIX_LAST_DAY] stores "" and returns 0.
 *   TODATE(buf, 0) == 8    buf = "10/15/82" */
TEMPRIX_API int16_t TEMPRIX_CALL TODATE(char *buffer, temprix_day_t day_number);

/* Reads date text in the order of the short-date pattern and returns its
 * day number, 1 to TEMPRIX_LAST_DAY, or 0 when the text names no real date.
 * Any one non-digit character ends a field, so "12/25/93", "12-25-93" and
 * "12 25 93" read alike, and text after the third field is ignored.  A
 * year below 100 is the year of the two-digit-year window with those last
 * two digits (1900 to 1999 unless SETBASEYEAR or temprix_set_year_window
 * moved it), a year of 100 to 999 gets 1000 added.
 *   TOJUL("12/25/93") == 150186   TOJUL("2/30/93") == 0   TOJUL("12/25") == 0
 * 0 also for a NULL pointer, a date before 16 October 1582 and text that
 * ends before its third field. */
TEMPRIX_API temprix_day_t TEMPRIX_CALL TOJUL(const char *text);

/* Rewrites valid date text in place to the last day of its month, in the
 * output format (it may grow: "2/1/93" becomes "02/28/93", so the buffer
 * needs TEMPRIX_DATE_TEXT_MAX), and returns that day's number.  Returns 0
 * and leaves the buffer untouched when TOJUL rejects the text. */
TEMPRIX_API temprix_day_t TEMPRIX_CALL LASTDAYOFMONTH(char *text);

/* Sets the base year for two-digit years to century * 100, for a century
 * of 15 to 99, and returns the previous century (19 at load).  Any other
 * century changes nothing and returns -1.  The base year is the two-digit-
 * year window [century * 100, century * 100 + 99]; after a window set by
 * temprix_set_year_window the previous century is its first year / 100:
 *   SETBASEYEAR(20) == 19    TOJUL("12/25/05") == 154569   (2005)
 *   temprix_set_year_window(1950);  SETBASEYEAR(19) == 19 */
TEMPRIX_API int16_t TEMPRIX_CALL SETBASEYEAR(int16_t century);

/* ---- Host API ------------------------------------------------------------ */
/* The application fills the two sources that Windows provides itself: the
 * profile (section "intl") and per-module string tables.  Not part of the
 * Windows DLL, which reads the real ones. */
#if !defined(_WIN32)

/* Sets a profile key; a NULL value removes it (removing an absent key is
 * fine).  Section and key names match without regard to ASCII case.  The
 * profile starts empty.  Returns 0, or -1 with nothing changed for a NULL
 * section or key or when memory runs out. */
TEMPRIX_API int temprix_profile_set(const char *section, const char *key,
                                    const char *value);

/* Removes every profile key. */
TEMPRIX_API void temprix_profile_clear(void);

/* The most bytes temprix_profile_load reads from one file: 16 MiB. */
#define TEMPRIX_PROFILE_FILE_MAX (16 * 1024 * 1024)

/* Merges the keys of an INI file ("[section]", "key=value", blank lines and
 * ";" comments; blanks around names and values trimmed; a UTF-8 byte order
 * mark at the start skipped); of a key given twice the last value counts.  Returns 0, or -1 with the profile unchanged
 * and a message such as "win.ini:7: expected key=value or [section]" in
 * `error` (truncated to error_size; error may be NULL).  A file of more
 * than TEMPRIX_PROFILE_FILE_MAX bytes is refused ("big.ini: larger than
 * 16 MiB, the most a profile file may hold"), and so is a FIFO or device
 * that gives more (/dev/zero) however long it would go on; opening a FIFO
 * waits for its writer.  -1 too when memory runs out. */
TEMPRIX_API int temprix_profile_load(const char *path, char *error,
                                     size_t error_size);

/* Sets string `id` of the table kept for `instance` (any non-NULL pointer
 * the host chooses); a NULL text removes it.  Returns 0, or -1 with nothing
 * changed for a NULL instance or when memory runs out. */
TEMPRIX_API int temprix_strings_set(const void *instance, int16_t id,
                                    const char *text);

/* Removes every string of the instance's table. */
TEMPRIX_API void temprix_strings_clear(const void *instance);

/* Sets intl/sShortDate and intl/sDate from the short-date format (LC_TIME's
 * D_FMT) of a locale: NULL or "" is the user's locale from the environment
 * (LC_ALL, LC_TIME, LANG).  The process's global locale is not touched.
 * Conversions map as %d -> dd, %e and %-d -> d, %m -> MM, %-m -> M,
 * %y -> yy, %Y -> yyyy, %D -> MM/dd/yy, %F -> yyyy-MM-dd, and the one
 * character between the fields becomes the separator:
 *   de_DE "%d.%m.%Y"  -> "dd.MM.yyyy", "."      C "%m/%d/%y" -> "MM/dd/yy", "/"
 * Returns 0; or -1 with nothing changed for a locale that is not installed
 * or a format that does not map cleanly (names of months or days, other
 * conversions, two different separators, multi-byte text such as
 * ja_JP's).  Takes effect at the next INITDATE (or first text operation). */
TEMPRIX_API int temprix_profile_from_locale(const char *locale_name);

/* Fills the string table of `instance` with a locale's weekday names (NULL
 * or "" as above), in the library's order: base_id + 0 is Friday's name,
 * base_id + 1 Saturday's ... base_id + 6 Thursday's (16-bit arithmetic), so
 * that DAYNAMEEX(instance, base_id, ...) names days in that language, e.g.
 * "Samstag" for 152384 with de_DE.  Returns 0; or -1 with nothing changed
 * for a NULL instance, a locale that is not installed or when memory runs
 * out. */
TEMPRIX_API int temprix_strings_from_locale(const void *instance, int16_t base_id,
                                            const char *locale_name);

/* Strict TOJUL: accepts only text of exactly three runs of digits (month
 * and day of 1 or 2 digits, year of 1 to 5) in the order of the current
 * settings, joined by exactly the current separator, with nothing before,
 * between or after, and then returns what TOJUL returns for it.  0 for any
 * other text, and for every text when the pattern holds no separator.
 * With the default settings:
 *   temprix_tojul_strict("12/25/93")    == 150186 == TOJUL("12/25/93")
 *   temprix_tojul_strict("12/25/93xyz") == 0       (TOJUL: 150186)
 *   temprix_tojul_strict("12-25-93")    == 0       (TOJUL: 150186)
 *   temprix_tojul_strict("2/30/93")     == 0       (TOJUL: 0) */
TEMPRIX_API int32_t temprix_tojul_strict(const char *text);

/* ---- Why a strict reading failed ------------------------------------------ */

#define TEMPRIX_STRICT_OK         0   /* a real date */
#define TEMPRIX_STRICT_MALFORMED  1   /* not of the settings' form */
#define TEMPRIX_STRICT_NOT_A_DATE 2   /* of the form, but names no real date */

/* temprix_tojul_strict, and why it gave 0: stores TEMPRIX_STRICT_OK for a
 * real date, TEMPRIX_STRICT_MALFORMED for text not of the form (NULL
 * included), TEMPRIX_STRICT_NOT_A_DATE for text of the form that names no
 * real date, through `reason` unless it is NULL.  Returns what
 * temprix_tojul_strict returns.  With the default settings:
 *   temprix_tojul_strict_reason("12/25/93", &r) == 150186   r == TEMPRIX_STRICT_OK
 *   temprix_tojul_strict_reason("12-25-93", &r) == 0        r == TEMPRIX_STRICT_MALFORMED
 *   temprix_tojul_strict_reason("2/30/93", &r)  == 0        r == TEMPRIX_STRICT_NOT_A_DATE */
TEMPRIX_API int32_t temprix_tojul_strict_reason(const char *text, int *reason);

/* ---- Column functions ----------------------------------------------------- */
/* Whole columns at once.  For each element the result is exactly what the
 * scalar function gives for that text or number, and all elements of one
 * call are read under one copy of the settings (order letter, format, base
 * year, each read once), so a concurrent INITDATE or SETBASEYEAR gives a call
 * the old or the new settings for all its elements.  They allocate nothing,
 * keep no pointer, accept count 0 (pointers may then be NULL), and the
 * readers return how many elements gave 0 (named no real date).
 *
 * Layouts:
 *   array   texts[i] is a NUL-ended text; a NULL entry gives 0.
 *   column  Arrow's string layout: text i is data[offsets[i]] ..
 *           data[offsets[i+1] - 1] (count + 1 offsets), no NUL needed.
 *   fixed   record i is the width bytes at data + i * width (numpy 'S'
 *           arrays, fixed-width files), ending early at its first NUL.
 * A text that is not NUL-ended reads as if a NUL followed its last byte;
 * an embedded NUL ends it.  No function reads a byte outside what it was
 * given: data[offsets[0]] .. data[offsets[count] - 1], the count * width
 * bytes, the NUL-ended texts.  In a column, an element whose offsets are
 * out of order or outside that range (offsets[i] < offsets[0],
 * offsets[i+1] < offsets[i], offsets[i+1] > offsets[count], or
 * offsets[0] < 0) reads nothing and gives 0 (a strict reason of
 * TEMPRIX_STRICT_MALFORMED).  That the data holds the bytes the offsets or
 * the width name is the caller's promise.
 *
 *   const char data[] = "12/25/932/30/93";  int32_t offsets[] = {0, 8, 15};
 *   temprix_tojul_column(data, offsets, 2, out) == 1    out = {150186, 0}
 *   temprix_tojul_fixed("12/25/9312/26/93", 8, 2, out) == 0
 *                                                      out = {150186, 150187}
 *   const char *texts[] = {"12/25/93", NULL};
 *   temprix_tojul_array(texts, 2, out) == 1             out = {150186, 0}  */

/* TOJUL on each element: out[i] = TOJUL(text i).  Returns the number of
 * zeros written.  Fast paths (SSE4.1, AVX2, AVX-512, chosen at the first
 * call; the environment variable TEMPRIX_SIMD=portable|sse41|avx2|avx512
 * caps the level) take the column and fixed layouts. */
TEMPRIX_API size_t temprix_tojul_array(const char *const *texts, size_t count, int32_t *out);
TEMPRIX_API size_t temprix_tojul_column(const char *data, const int32_t *offsets, size_t count,
                                        int32_t *out);
TEMPRIX_API size_t temprix_tojul_fixed(const char *data, size_t width, size_t count,
                                       int32_t *out);

/* temprix_tojul_strict on each element, in the same layouts; returns the
 * number of zeros written.  _column_reason also stores each element's
 * TEMPRIX_STRICT_* value in reasons[i] (reasons may be NULL).
 *   const char data[] = "12/25/9312-25-932/30/93";  int32_t offsets[] = {0, 8, 16, 23};
 *   temprix_tojul_strict_column_reason(data, offsets, 3, out, reasons) == 2
 *       out = {150186, 0, 0}
 *       reasons = {TEMPRIX_STRICT_OK, TEMPRIX_STRICT_MALFORMED, TEMPRIX_STRICT_NOT_A_DATE} */
TEMPRIX_API size_t temprix_tojul_strict_array(const char *const *texts, size_t count,
                                              int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_column(const char *data, const int32_t *offsets,
                                               size_t count, int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_fixed(const char *data, size_t width, size_t count,
                                              int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_column_reason(const char *data, const int32_t *offsets,
                                                      size_t count, int32_t *out,
                                                      uint8_t *reasons);

/* TODATE on each day number, as a column: writes the texts back to back
 * into data (no NULs) and count + 1 offsets (offsets[0] = 0, text i is
 * data[offsets[i]] .. data[offsets[i+1] - 1]); returns the bytes written.
 * data must hold count * (TEMPRIX_DATE_TEXT_MAX - 1) bytes; bytes of it past
 * the returned length may be overwritten.  A day number
 * outside [0, TEMPRIX_LAST_DAY] gives the empty text, as TODATE.  A text
 * that would end past offset INT32_MAX is left empty.  A NULL offsets
 * writes nothing and returns 0.
 *   int32_t days[] = {150186, -1, 152384};
 *   temprix_todate_column(days, 3, data, offsets) == 16
 *       data = "12/25/9301/01/00", offsets = {0, 8, 8, 16} */
TEMPRIX_API size_t temprix_todate_column(const int32_t *days, size_t count, char *data,
                                         int32_t *offsets);

/* _TOJULIAN on each element: out[i] = _TOJULIAN(month[i], day[i], year[i]).
 *   month = {12, 13}, day = {25, 1}, year = {1993, 1999}  ->  out = {150186, 152384} */
TEMPRIX_API void temprix_tojulian_array(const int16_t *month, const int16_t *day,
                                        const int16_t *year, size_t count, int32_t *out);

/* _FROMJULIAN on each element, without the return value: month[i], day[i],
 * year[i] as _FROMJULIAN writes them for days[i] (0, 0, 0 outside [0,
 * TEMPRIX_LAST_DAY]); a NULL month, day or year array is not written.
 *   days = {152384, -1}  ->  month = {1, 0}, day = {1, 0}, year = {2000, 0} */
TEMPRIX_API void temprix_fromjulian_array(const int32_t *days, size_t count, int16_t *month,
                                          int16_t *day, int16_t *year);

/* The two-digit-year window: from this call on, every text operation (TOJUL,
 * LASTDAYOFMONTH, temprix_tojul_strict) reads a year written below 100 as
 * the year in [first_year, first_year + 99] with those last two digits.
 * Years of three digits and more keep their rule; printing is unchanged.
 * Returns 0; or -1 with nothing changed for a first year outside
 * [1500, 9900].  The window is shared by every caller, like the base year
 * (SETBASEYEAR(c) is the window of first year 100 * c).
 *   temprix_set_year_window(1950) == 0
 *   TOJUL("12/25/49") == 170640  (2049)   TOJUL("12/25/50") == 134480  (1950)
 *   temprix_set_year_window(1499) == -1   (the window stays at 1950) */
TEMPRIX_API int temprix_set_year_window(int16_t first_year);

/* The first year of the two-digit-year window, [1500, 9900]: 1900 at load,
 * 100 * c after SETBASEYEAR(c), the first year given after
 * temprix_set_year_window.  Never fails. */
TEMPRIX_API int16_t temprix_year_window(void);
/* Prints a day number as TODATE would if sShortDate were `pattern` and
 * sDate `separator` (cut to 11 and 1 characters, as the profile read cuts
 * them; NULL gives the defaults "MM/dd/yy" and "/"), without reading or
 * changing the shared settings.  Returns the characters written, not
 * counting the NUL; the buffer needs TEMPRIX_DATE_TEXT_MAX.
 *   temprix_todate_as(buf, 150186, "dd.MM.yyyy", ".") == 10  buf = "25.12.1993"
 * A day number outside [0, TEMPRIX_LAST_DAY] stores "" and returns 0; a
 * NULL buffer writes nothing and returns 0. */
TEMPRIX_API int16_t temprix_todate_as(char *buffer, int32_t day_number,
                                      const char *pattern, const char *separator);

/* ---- Per-call formats ----------------------------------------------------- */
/* A date format as a value the caller holds: field order, widths,
 * separator and two-digit-year window, built and checked once by
 * temprix_format_init (or taken from the shared settings by
 * temprix_format_current).  The _with forms below read it instead of the
 * shared settings: they never read or write the shared settings, so calls
 * under different formats may run at once on any threads, and a format
 * may be shared by threads that only read it.
 *
 * Fixed size, plain bytes: copy it with = or memcpy, keep it on the stack
 * or in any structure; nothing is allocated, nothing needs freeing.  Its
 * contents are opaque and may change between releases (its size will
 * not).  A format that temprix_format_init refused, and a NULL format,
 * make every _with form give its failure value; a format neither
 * function wrote is the caller's error, as an uninitialised pointer is.
 *
 *   temprix_format f;
 *   temprix_format_init(&f, "dd.MM.yyyy", NULL, 0)   == 0
 *   temprix_tojul_with(&f, "25.12.1993")             == 150186
 *   temprix_todate_with(&f, buf, 150186)             == 10   buf = "25.12.1993"
 *   temprix_format_init(&f, "yy-MM-dd", NULL, 1950)  == 0
 *   temprix_tojul_with(&f, "49-12-25")               == 170640  (2049) */
typedef struct temprix_format {
  uint64_t opaque_[8];
} temprix_format;

/* Builds a format from a short-date pattern.  Returns 0; or -1, with f
 * left unusable (every _with form then fails), when the pattern names no
 * date, the separator is bad, or the window is refused:
 *   - the pattern names a date when it is exactly three fields joined by
 *     one separator character, each field one letter repeated: M or MM
 *     (month), d or dd (day), yy or yyyy (year), in the order M-d-y,
 *     d-M-y or y-M-d ("MM/dd/yy", "d.M.yyyy", "yyyy-MM-dd").  Anything
 *     else names no date: NULL, "", no separator ("yyyyMMdd"), two
 *     different separators ("dd.MM/yyyy"), a leading, trailing or doubled
 *     separator, other letters or widths ("MMM/dd/yy", "dd.MM.y",
 *     "dd.MM.yyy", "mm/dd/yy", "hh:mm"), a field twice, or another order
 *     ("yyyy-dd-MM").
 *   - separator NULL: the one the pattern uses, its first character that
 *     is not M, d or y.  Otherwise exactly one character, which the
 *     pattern must use.  Either way it must be a space or an ASCII
 *     punctuation character (printable, neither a letter nor a digit).
 *   - first_year: the two-digit-year window [first_year, first_year + 99],
 *     as temprix_set_year_window takes it, [1500, 9900]; 0 is the 1900
 *     window (1900 to 1999).
 * This is the library's one definition of a pattern that names a date:
 * the tool and the bindings validate the patterns users give them by
 * calling it.  (The shared settings keep their own rule: any profile
 * pattern gives some output format, see INITDATE.)  A format made here
 * reads and prints exactly as the shared settings do after the profile's
 * sShortDate = pattern, sDate = the separator, INITDATE and
 * temprix_set_year_window(first_year).
 *   temprix_format_init(&f, "MM/dd/yy", NULL, 0)     == 0
 *   temprix_format_init(&f, "dd.MM.yyyy", "/", 0)    == -1  (the pattern has no "/")
 *   temprix_format_init(&f, "MMM dd yyyy", NULL, 0)  == -1  (a three-letter month)
 *   temprix_format_init(&f, "MM/dd/yy", NULL, 1499)  == -1  (window refused)
 * A NULL f returns -1. */
TEMPRIX_API int temprix_format_init(temprix_format *f, const char *pattern,
                                    const char *separator, int16_t first_year);

/* Stores the shared settings as they are now (loading them first, as the
 * first text operation does) with the current two-digit-year window, so
 * that, until INITDATE, SETBASEYEAR or temprix_set_year_window changes
 * them, TOJUL(t) == temprix_tojul_with(&f, t), TODATE and
 * temprix_todate_with agree, and so on for every _with form.  Any profile
 * pattern is taken as the shared settings have it, even one that
 * temprix_format_init refuses.  A NULL f does nothing. */
TEMPRIX_API void temprix_format_current(temprix_format *f);

/* TOJUL, temprix_tojul_strict_reason, TODATE and LASTDAYOFMONTH under the
 * format f; the same results and failure values (0, 0 and reason
 * TEMPRIX_STRICT_MALFORMED, the empty text and 0, 0 with the buffer
 * untouched).  A NULL or unusable f gives those failure values too;
 * reason may be NULL.
 *   temprix_format_init(&f, "d/M/yyyy", NULL, 0);
 *   temprix_tojul_with(&f, "25/12/93")                 == 150186
 *   temprix_tojul_strict_with(&f, "25-12-93", &r)      == 0   r == TEMPRIX_STRICT_MALFORMED
 *   temprix_todate_with(&f, buf, 152384)               == 8   buf = "1/1/2000"
 *   strcpy(buf, "1/2/2000");
 *   temprix_lastdayofmonth_with(&f, buf)               == 152443   buf = "29/2/2000" */
TEMPRIX_API int32_t temprix_tojul_with(const temprix_format *f, const char *text);
TEMPRIX_API int32_t temprix_tojul_strict_with(const temprix_format *f, const char *text,
                                              int *reason);
TEMPRIX_API int16_t temprix_todate_with(const temprix_format *f, char *buffer,
                                        int32_t day_number);
TEMPRIX_API int32_t temprix_lastdayofmonth_with(const temprix_format *f, char *text);

/* The column functions under the format f, with the same arguments after
 * it, the same layouts, bounds and results, and the same vector paths.
 * A NULL or unusable f makes every element a failure: the readers write
 * 0 to each out[i] (and TEMPRIX_STRICT_MALFORMED to each reasons[i]) and
 * return count; temprix_todate_column_with writes offsets[0] .. offsets[count]
 * = 0 (unless offsets is NULL) and returns 0.
 *   temprix_format_init(&f, "dd.MM.yyyy", NULL, 0);
 *   temprix_tojul_fixed_with(&f, "25.12.199326.12.1993", 10, 2, out) == 0
 *                                                      out = {150186, 150187}  */
TEMPRIX_API size_t temprix_tojul_array_with(const temprix_format *f, const char *const *texts,
                                            size_t count, int32_t *out);
TEMPRIX_API size_t temprix_tojul_column_with(const temprix_format *f, const char *data,
                                             const int32_t *offsets, size_t count,
                                             int32_t *out);
TEMPRIX_API size_t temprix_tojul_fixed_with(const temprix_format *f, const char *data,
                                            size_t width, size_t count, int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_array_with(const temprix_format *f,
                                                   const char *const *texts, size_t count,
                                                   int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_column_with(const temprix_format *f, const char *data,
                                                    const int32_t *offsets, size_t count,
                                                    int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_fixed_with(const temprix_format *f, const char *data,
                                                   size_t width, size_t count, int32_t *out);
TEMPRIX_API size_t temprix_tojul_strict_column_reason_with(const temprix_format *f,
                                                           const char *data,
                                                           const int32_t *offsets, size_t count,
                                                           int32_t *out, uint8_t *reasons);
TEMPRIX_API size_t temprix_todate_column_with(const temprix_format *f, const int32_t *days,
                                              size_t count, char *data, int32_t *offsets);

#endif /* !_WIN32 */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* TEMPRIX_H */
