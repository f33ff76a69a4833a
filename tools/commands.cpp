// The commands that take their data from the command line: tojul, todate,
// lastday, dayname and info.  Results go to standard output one a line;
// for data that names no date, the library's in-band failure value is
// printed and a diagnostic goes to standard error.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli.h"
#include "output_format.h"
#include "temprix.h"

namespace temprix_cli {
namespace {

void diagnose(const std::string &message) {
  std::fprintf(stderr, "temprix: %s\n", message.c_str());
}

bool is_day_number(const std::string &s) {
  const std::size_t from = (!s.empty() && s[0] == '-') ? 1 : 0;
  return s.size() > from && s.find_first_not_of("0123456789", from) == std::string::npos;
}

// A day number operand: decimal, optionally negative, in the 32-bit range.
std::int32_t parse_day_number(const std::string &command, const std::string &s) {
  if (!is_day_number(s))
    throw Failure{command + ": " + s + " is not a day number", true};
  errno = 0;
  const long long value = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
    throw Failure{command + ": " + s + " is out of the range of day numbers", true};
  return static_cast<std::int32_t>(value);
}

// All operands are checked before anything is printed, so a usage error
// leaves standard output empty.
std::vector<std::int32_t> day_numbers(const Options &o) {
  std::vector<std::int32_t> out;
  for (const std::string &s : o.operands) out.push_back(parse_day_number(o.command, s));
  return out;
}

std::string date_text(std::int32_t n) {
  char buffer[TEMPRIX_DATE_TEXT_MAX];
  TODATE(buffer, n);
  return buffer;
}

// A day number as text: TODATE's, or the form of --print when given
// (todate and lastday; their default, PrintMode::number, means TODATE).
std::string printed(const Options &o, std::int32_t n) {
  if (o.print == PrintMode::number) return date_text(n);
  char buffer[ResultWriter::kRoom];
  return std::string(buffer, ResultWriter(o).put_date(buffer, n));
}

}  // namespace

int run_tojul(const Options &o) {
  int status = kExitOk;
  for (const std::string &text : o.operands) {
    const std::int32_t n = TOJUL(text.c_str());
    std::printf("%ld\n", static_cast<long>(n));
    if (n == 0) {
      diagnose(quoted(text.data(), text.size()) + " is not a valid date");
      status = kExitNoDate;
    }
  }
  return status;
}

// Whether results are printed in the shared short-date format (TODATE),
// not in a form of --print of its own.
bool prints_in_format(const Options &o) {
  return o.print == PrintMode::number || o.print == PrintMode::text;
}

int run_todate(const Options &o, const Settings &settings) {
  int status = kExitOk;
  const bool format_fails = prints_in_format(o) && !settings.format_without_date.empty();
  for (const std::int32_t n : day_numbers(o)) {
    const std::string text = printed(o, n);
    std::printf("%s\n", text.c_str());
    if (format_fails && n >= 0 && n <= TEMPRIX_LAST_DAY) {
      // What TODATE printed is kept; the message blames the format.
      diagnose("cannot print day number " + std::to_string(n) + ": " +
               settings.format_without_date + " names no date");
      status = kExitNoDate;
    } else if (text.empty()) {
      diagnose("day number " + std::to_string(n) + " names no date (day numbers run from 0 to " +
               std::to_string(TEMPRIX_LAST_DAY) + ")");
      status = kExitNoDate;
    }
  }
  return status;
}

int run_lastday(const Options &o, const Settings &settings) {
  int status = kExitOk;
  const bool format_fails = prints_in_format(o) && !settings.format_without_date.empty();
  for (const std::string &text : o.operands) {
    // The rewritten text may be longer than the one given.
    std::string buffer = text;
    buffer.resize(std::max<std::size_t>(text.size(), TEMPRIX_DATE_TEXT_MAX) + 1, '\0');
    const std::int32_t n = LASTDAYOFMONTH(buffer.data());
    // With --print, the month end in that form; no date prints empty.
    if (o.print != PrintMode::number) buffer = n != 0 ? printed(o, n) : "";
    std::printf("%s\t%ld\n", buffer.c_str(), static_cast<long>(n));
    if (n == 0) {
      diagnose(quoted(text.data(), text.size()) + " is not a valid date");
      status = kExitNoDate;
    } else if (format_fails) {
      diagnose("cannot print the month end of " + quoted(text.data(), text.size()) + ": " +
               settings.format_without_date + " names no date");
      status = kExitNoDate;
    }
  }
  return status;
}

int run_dayname(const Options &o, const DayNames &names) {
  int status = kExitOk;
  for (const std::int32_t n : day_numbers(o)) {
    const std::string name = names.name(n);
    std::printf("%s\n", name.c_str());
    if (name.empty()) {
      diagnose("day number " + std::to_string(n) + " has no weekday name");
      status = kExitNoDate;
    }
  }
  return status;
}

int run_info(const Options &o, const Settings &settings) {
  const DayNames &names = settings.names;
  const std::string &arg = o.operands.front();
  std::int32_t n;
  if (is_day_number(arg)) {
    n = parse_day_number(o.command, arg);
    // The day numbers TOJUL can give: day 0 stands for no date.
    if (n < 1 || n > TEMPRIX_LAST_DAY) {
      diagnose("day number " + arg + " names no date (dates run from 1 to " +
               std::to_string(TEMPRIX_LAST_DAY) + ")");
      return kExitNoDate;
    }
  } else {
    n = TOJUL(arg.c_str());
    if (n == 0) {
      diagnose(quoted(arg.data(), arg.size()) + " is not a valid date");
      return kExitNoDate;
    }
  }
  temprix_part_t month = 0, day = 0, year = 0;
  const std::int32_t julian_day = _FROMJULIAN(&month, &day, &year, n);
  // The month end from the parts, not from LASTDAYOFMONTH on printed text:
  // a two-digit year in the text would be read back in the base century.
  const temprix_part_t last = DAYSINMONTH(month, year);
  const std::int32_t last_n = _TOJULIAN(month, last, year);

  std::printf("day number      %ld\n", static_cast<long>(n));
  std::printf("date text       %s\n", date_text(n).c_str());
  std::printf("date parts      month %d, day %d, year %d\n", month, day, year);
  std::printf("weekday         %s\n", names.name(n).c_str());
  std::printf("leap year       %s\n", ISLEAPYEAR(year) ? "yes" : "no");
  std::printf("days in month   %d\n", DAYSINMONTH(month, year));
  std::printf("last day        %s (day number %ld)\n", date_text(last_n).c_str(),
              static_cast<long>(last_n));
  std::printf("julian day      %ld\n", static_cast<long>(julian_day));
  // Both texts are what TODATE printed; the message blames the format, as
  // todate's does.
  if (!settings.format_without_date.empty()) {
    diagnose("cannot print day number " + std::to_string(n) + ": " +
             settings.format_without_date + " names no date");
    return kExitNoDate;
  }
  return kExitOk;
}

}  // namespace temprix_cli
