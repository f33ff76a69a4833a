// The peers declared in peers.h: <chrono> (libstdc++), glibc's strptime,
// timegm, gmtime_r and strftime, std::get_time and Howard Hinnant's
// date::parse.  The stream-based peers keep one stream each (not thread
// safe; the benchmark runs on one thread) so that no call pays for building
// a stream and a locale, only for reading.
#include "peers.h"
#include "peers_c.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <istream>
#include <streambuf>

#if TEMPRIX_BENCH_HAVE_DATE
#include <date/date.h>
#endif

#include "inputs.h"

// Never inlined into one another; exported from the peers' shared library
// by their declarations in peers.h.
#define PEER __attribute__((noinline))

namespace temprix_bench {
namespace {

using namespace std::chrono;

constexpr std::int32_t kLastDay = 11390164;  // 31 December 32767
constexpr std::int32_t kJulianDayOfDayZero = 2299161;
constexpr long long kSecondsPerDay = 86400;

// The library's day number of a <chrono> date: 0 for one before 16 October
// 1582, which TOJUL does not accept (day 0 stands for no date).
std::int32_t accepted_day_number(sys_days date) {
  const auto n = static_cast<std::int32_t>(date.time_since_epoch().count()) + kDayNumberOfUnixEpoch;
  return n >= 1 ? n : 0;
}

// TOJUL puts a two-digit year in 1900 to 1999 (base year 1900), where the
// parsers' "%y" follows POSIX (69 to 99 in the 1900s, 00 to 68 in the
// 2000s); the peers bring the year back into 1900 to 1999 to do the same
// job.  Four-digit years are left alone.
enum class Year { kTwoDigits, kFourDigits };

// An istream over a NUL-terminated text, reset for every call.
class TextSource : public std::streambuf {
 public:
  void reset(const char *text) {
    char *begin = const_cast<char *>(text);  // read only: no putback area
    setg(begin, begin, begin + std::strlen(text));
  }
};

struct TextStream {
  TextSource source;
  std::istream stream{&source};
  std::istream &over(const char *text) {
    source.reset(text);
    stream.clear();
    return stream;
  }
};

template <Year kYear>
std::int32_t with_strptime(const char *text) {
  std::tm tm{};
  if (strptime(text, kYear == Year::kTwoDigits ? "%m/%d/%y" : "%m/%d/%Y", &tm) == nullptr)
    return 0;
  if (kYear == Year::kTwoDigits) tm.tm_year %= 100;  // 1900 + yy
  const std::tm given = tm;
  tm.tm_isdst = 0;
  const std::time_t t = timegm(&tm);  // normalises tm: 2/30 becomes 3/2
  if (tm.tm_mday != given.tm_mday || tm.tm_mon != given.tm_mon ||
      tm.tm_year != given.tm_year)
    return 0;  // the round trip is the validation, as in TOJUL
  return accepted_day_number(sys_days{days{t / kSecondsPerDay}});
}

template <Year kYear>
std::int32_t with_get_time(const char *text) {
  static TextStream in;
  std::tm tm{};
  if ((in.over(text) >> std::get_time(&tm, kYear == Year::kTwoDigits ? "%m/%d/%y" : "%m/%d/%Y"))
          .fail())
    return 0;
  if (kYear == Year::kTwoDigits) tm.tm_year %= 100;
  // get_time checks each field's range only (a day of 1 to 31); the month
  // length is <chrono>'s check.
  const year_month_day ymd{year{tm.tm_year + 1900},
                           month{static_cast<unsigned>(tm.tm_mon + 1)},
                           day{static_cast<unsigned>(tm.tm_mday)}};
  if (!ymd.ok()) return 0;
  return accepted_day_number(sys_days{ymd});
}

#if TEMPRIX_BENCH_HAVE_DATE
template <Year kYear>
std::int32_t with_date_parse(const char *text) {
  static TextStream in;
  date::year_month_day ymd{};
  // date::parse fails the stream for a date that is not ok().
  if ((in.over(text) >> date::parse(kYear == Year::kTwoDigits ? "%m/%d/%y" : "%m/%d/%Y", ymd))
          .fail())
    return 0;
  if (kYear == Year::kTwoDigits)
    ymd = date::year{1900 + static_cast<int>(ymd.year()) % 100} / ymd.month() / ymd.day();
  if (!ymd.ok()) return 0;
  return accepted_day_number(sys_days{days{date::sys_days{ymd}.time_since_epoch().count()}});
}
#endif

}  // namespace

namespace {

[[gnu::always_inline]] inline std::int32_t day_from_parts(std::int16_t month, std::int16_t day,
                                                          std::int16_t year) {
  // _TOJULIAN's checks.  Months and days off the calendar, which _TOJULIAN
  // runs on, are not among the inputs: <chrono> leaves them unspecified.
  if (month < 0 || day < 0 || year < 1582) return 0;
  const year_month_day ymd{std::chrono::year{year},
                           std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  return static_cast<std::int32_t>(sys_days{ymd}.time_since_epoch().count()) +
         kDayNumberOfUnixEpoch;
}

[[gnu::always_inline]] inline std::int16_t print_with_strftime(char *buffer, std::int32_t n) {
  if (n < 0 || n > kLastDay) {
    buffer[0] = '\0';
    return 0;
  }
  const std::time_t t = (n - kDayNumberOfUnixEpoch) * kSecondsPerDay;
  std::tm tm;
  gmtime_r(&t, &tm);
  return static_cast<std::int16_t>(std::strftime(buffer, 25, "%m/%d/%y", &tm));
}

}  // namespace

PEER std::int32_t chrono_day_from_parts(std::int16_t month, std::int16_t day,
                                        std::int16_t year) {
  return day_from_parts(month, day, year);
}

PEER std::int32_t chrono_parts_from_day(std::int16_t *month, std::int16_t *day,
                                        std::int16_t *year, std::int32_t n) {
  if (n < 0 || n > kLastDay) {
    *month = *day = *year = 0;
    return 0;
  }
  const year_month_day ymd{sys_days{days{n - kDayNumberOfUnixEpoch}}};
  *month = static_cast<std::int16_t>(static_cast<unsigned>(ymd.month()));
  *day = static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()));
  *year = static_cast<std::int16_t>(static_cast<int>(ymd.year()));
  return n + kJulianDayOfDayZero;
}

PEER std::int32_t strptime_timegm_short(const char *text) {
  return with_strptime<Year::kTwoDigits>(text);
}
PEER std::int32_t strptime_timegm_long(const char *text) {
  return with_strptime<Year::kFourDigits>(text);
}
PEER std::int32_t get_time_short(const char *text) {
  return with_get_time<Year::kTwoDigits>(text);
}
PEER std::int32_t get_time_long(const char *text) {
  return with_get_time<Year::kFourDigits>(text);
}
#if TEMPRIX_BENCH_HAVE_DATE
PEER std::int32_t date_parse_short(const char *text) {
  return with_date_parse<Year::kTwoDigits>(text);
}
PEER std::int32_t date_parse_long(const char *text) {
  return with_date_parse<Year::kFourDigits>(text);
}
#endif

PEER std::int16_t gmtime_strftime(char *buffer, std::int32_t n) {
  return print_with_strftime(buffer, n);
}

PEER std::int16_t chrono_snprintf(char *buffer, std::int32_t n) {
  if (n < 0 || n > kLastDay) {
    buffer[0] = '\0';
    return 0;
  }
  const year_month_day ymd{sys_days{days{n - kDayNumberOfUnixEpoch}}};
  return static_cast<std::int16_t>(
      std::snprintf(buffer, 25, "%02u/%02u/%02d", static_cast<unsigned>(ymd.month()),
                    static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()) % 100));
}

PEER std::int16_t chrono_weekday(std::int32_t n) {
  return static_cast<std::int16_t>(
      weekday{sys_days{days{n - kDayNumberOfUnixEpoch}}}.c_encoding());
}

PEER const char *chrono_weekday_name(std::int32_t n) {
  static constexpr const char *kNames[7] = {"Sunday",   "Monday", "Tuesday",
                                            "Wednesday", "Thursday", "Friday",
                                            "Saturday"};
  if (n <= 0) return "";
  return kNames[weekday{sys_days{days{n - kDayNumberOfUnixEpoch}}}.c_encoding()];
}

}  // namespace temprix_bench

// The entry points of the C caller (peers_c.h): the same bodies, inlined,
// so that a C call pays what a C++ one does.
extern "C" {
PEER std::int32_t temprix_bench_chrono_day_from_parts(std::int16_t month, std::int16_t day,
                                                      std::int16_t year) {
  return temprix_bench::day_from_parts(month, day, year);
}
PEER std::int32_t temprix_bench_strptime_timegm(const char *text) {
  return temprix_bench::with_strptime<temprix_bench::Year::kTwoDigits>(text);
}
PEER std::int16_t temprix_bench_gmtime_strftime(char *buffer, std::int32_t n) {
  return temprix_bench::print_with_strftime(buffer, n);
}
}
