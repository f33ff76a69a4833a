// The peers: what a C++ programmer would call instead of each TEMPRIX
// operation, wrapped in functions with the library's own signatures and
// results, so that each pair is measured on the same inputs and checked to
// agree on them.  Defined in peers.cpp, built as a shared library of its
// own at -O2 (bench/CMakeLists.txt), so every call is a call through the
// PLT into code built as its users build it, as a call of an exported
// function of the library is.
//
// Each peer does the job the library does with the same validity rules
// where it can express them; where it cannot, the definition says so.
#pragma once

#include <cstdint>

// Exported from the peers' shared library, which the build otherwise hides.
#define TEMPRIX_BENCH_PEER __attribute__((visibility("default")))

namespace temprix_bench {

// Parts to day number, after _TOJULIAN's argument checks:
// sys_days{year_month_day}.
TEMPRIX_BENCH_PEER std::int32_t chrono_day_from_parts(std::int16_t month,
                                                      std::int16_t day,
                                                      std::int16_t year);

// Day number to parts, after _FROMJULIAN's range check:
// year_month_day{sys_days}.  Returns the Julian Day Number as it does.
TEMPRIX_BENCH_PEER std::int32_t chrono_parts_from_day(std::int16_t *month,
                                                      std::int16_t *day,
                                                      std::int16_t *year,
                                                      std::int32_t n);

// Text to validated day number, as TOJUL with its default settings (order
// month, day, year; two-digit years in 1900 to 1999): 0 for text that names
// no real date from 16 October 1582 on.  "short" reads a two-digit year
// ("%m/%d/%y"), "long" a four-digit one ("%m/%d/%Y").
TEMPRIX_BENCH_PEER std::int32_t strptime_timegm_short(const char *text);
TEMPRIX_BENCH_PEER std::int32_t strptime_timegm_long(const char *text);
TEMPRIX_BENCH_PEER std::int32_t get_time_short(const char *text);
TEMPRIX_BENCH_PEER std::int32_t get_time_long(const char *text);
#if TEMPRIX_BENCH_HAVE_DATE
TEMPRIX_BENCH_PEER std::int32_t date_parse_short(const char *text);
TEMPRIX_BENCH_PEER std::int32_t date_parse_long(const char *text);
#endif

// Day number to "MM/dd/yy" text, as TODATE with its default settings: ""
// and 0 outside [0, 11390164]; otherwise the characters written.
TEMPRIX_BENCH_PEER std::int16_t gmtime_strftime(char *buffer, std::int32_t n);
TEMPRIX_BENCH_PEER std::int16_t chrono_snprintf(char *buffer, std::int32_t n);

// Weekday of a day number: <chrono>'s weekday, as its own index (0 for
// Sunday) where DAYOFWEEK gives 0 for Friday; and the English name of it,
// "" for a day number of 0 or less, as DAYNAME.
TEMPRIX_BENCH_PEER std::int16_t chrono_weekday(std::int32_t n);
TEMPRIX_BENCH_PEER const char *chrono_weekday_name(std::int32_t n);

}  // namespace temprix_bench
