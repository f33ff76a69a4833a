// The temprix command-line tool: what its files share.  The tool is an
// application of the library: it uses include/temprix.h and nothing else of
// it, and POSIX for its own input and output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace temprix_cli {

// Exit statuses.
inline constexpr int kExitOk = 0;      // every date was real
inline constexpr int kExitNoDate = 1;  // some data named no real date
inline constexpr int kExitError = 2;   // usage error, unreadable file, I/O error

// A failure that stops the tool with status 2; `usage` adds the pointer to
// --help after the message.
struct Failure {
  std::string message;
  bool usage = false;
};

// What a result is written as: the day number, the date text in the
// current settings, ISO 8601, or a pattern of --print (output_format.h).
enum class PrintMode { number, text, iso, pattern };

struct Options {
  std::string command;  // empty with --help or --version
  std::vector<std::string> operands;

  std::optional<std::string> short_date, date_sep, profile, day_names, locale;
  std::optional<std::int16_t> century;
  std::optional<std::int16_t> year_window;  // the first year; "auto" resolved
  bool no_locale = false;

  // check only (print also for todate and lastday)
  PrintMode print = PrintMode::number;
  bool quiet = false;
  bool strict = false;
  unsigned jobs = 0;  // threads of check; 0: available_cpus()

  // --print PATTERN and --print-sep (check, todate, lastday); --trim.
  std::string print_pattern, print_sep;
  bool trim = false;

  // check --csv: the columns to convert, by header name or 1-based number,
  // each with its own short-date pattern or "" for the shared settings
  // (checked to name a date), and the reader's delimiter and header line.
  bool csv = false;
  std::vector<std::string> columns;
  std::vector<std::string> column_patterns;  // one for each of columns
  char delimiter = ',';
  bool no_header = false;

  bool help = false;
  bool version = false;
};

// Parses the command line; throws Failure{..., usage = true}.
Options parse_options(int argc, char **argv);

// The current year of the local calendar, from the system clock: what
// --year-window auto counts back from.  The library reads no clock, so the
// tool asks the system itself.  Throws Failure when the clock cannot be read.
int current_year();

// Where weekday names come from: the library's English DAYNAME, or a string
// table (the locale's names, or --day-names) read through DAYNAMEEX.
struct DayNames {
  bool from_table = false;
  const void *instance = nullptr;
  std::int16_t base_id = 0;

  // The name of a day number's weekday; "" when the library has none.
  std::string name(std::int32_t day_number) const;
};

// What apply_settings leaves: the weekday names, and whether the shared
// short-date format names a date.  A pattern the tool is given is checked
// when parsed; one from a profile or a locale is taken as the library
// takes it (any pattern gives some output format), so a format that
// names no date is found here, for the messages to blame it rather than
// the data.
struct Settings {
  DayNames names;
  // Empty when the format names a date; otherwise what to call it in a
  // message: "the short-date format of --profile p.ini".
  std::string format_without_date;
};

// Applies the settings in order: the locale (unless --no-locale), then
// --profile, --short-date and --date-sep (a pattern given without
// --date-sep takes the separator it uses), INITDATE, --century or
// --year-window, --day-names.
// Throws Failure.  May write a warning to standard error.
Settings apply_settings(const Options &options);

// The commands that take their data from the command line.  Each returns
// kExitOk or kExitNoDate, or throws Failure.
int run_tojul(const Options &options);
int run_todate(const Options &options, const Settings &settings);
int run_lastday(const Options &options, const Settings &settings);
int run_dayname(const Options &options, const DayNames &names);
int run_info(const Options &options, const Settings &settings);

// The streaming check of lines from files or standard input.
int run_check(const Options &options);

// The most threads --jobs takes, and the CPUs this process may run on
// (at least 1, at most kMaxJobs): the default of --jobs.
inline constexpr unsigned kMaxJobs = 256;
unsigned available_cpus();
// check --csv: the chosen columns of CSV records (csv_check.cpp).
int run_csv_check(const Options &options);

// Text for a diagnostic: in double quotes, with '"', '\\', control and
// bidirectional formatting characters and bytes of no UTF-8 character
// escaped, as quote_into (quote.h) writes it.
std::string quoted(const char *text, std::size_t length);

// A file name for a message: as it is when quoted() would only add the
// quotes, else quoted, so that a name with control characters (a newline,
// an escape sequence) can neither forge a line of the diagnostics nor drive
// the terminal, while every ordinary name reads as typed.
std::string display_name(const std::string &name);

void print_help();
void print_version();

}  // namespace temprix_cli
