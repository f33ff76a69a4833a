// The temprix tool's entry: reads the command line, applies the settings,
// runs the command and turns its outcome into the exit status (0 all dates
// real, 1 some data named no real date, 2 usage error or unreadable input).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli.h"

#ifndef TEMPRIX_CLI_VERSION
#error "the build defines TEMPRIX_CLI_VERSION"
#endif

namespace temprix_cli {

// The macro goes to %s, so the build must define it as a quoted string. The text goes to stdout
// through stdio, so main's closing flush reports a failed write of it.
void print_version() { std::printf("temprix %s\n", TEMPRIX_CLI_VERSION); }

void print_help() {
  // The adjacent literals form one string, written by fputs so that a percent sign added later
  // would print as it stands. The limits quoted in it (century 15 to 99, first year 1500 to 9900)
  // are copies of those parse_options enforces, so a change there has to be repeated here by hand.
  std::fputs(
      "Usage: temprix [OPTION]... COMMAND [ARGUMENT]...\n"
      "Check and convert dates in the short-date format of the user's locale.\n"
      "\n"
      "Commands:\n"
      "  tojul TEXT...      the day number of each date text (0: no real date)\n"
      "  todate N...        the date text of each day number\n"
      "  lastday TEXT...    the last day of the month: its date text and day number\n"
      "  dayname N...       the weekday name of each day number\n"
      "  info TEXT|N        everything about one date\n"
      "  check [FILE]...    one result a line for each line of the files (or of\n"
      "                     standard input, also as -); diagnostics on standard error\n"
      "\n"
      "Options of check:\n"
      "  --print number|text|iso|PATTERN\n"
      "                       write day numbers (default), the dates re-printed in\n"
      "                       the current format, ISO 8601 (1993-12-25), or in a\n"
      "                       pattern such as dd.MM.yyyy (also for todate, lastday)\n"
      "  --print-sep SEP      the separator of --print PATTERN (default: its first\n"
      "                       character that is not M, d or y)\n"
      "  --quiet              write no results, only the diagnostics\n"
      "  --strict             accept only text of exactly the current form\n"
      "  --jobs N             parse on N threads (1 to 256; default: the CPUs\n"
      "                       this process may use); the output is the same\n"
      "  --trim               ignore blanks and tabs around each value\n"
      "  --csv                read CSV records and rewrite the chosen columns only\n"
      "  --column NAME|N[:PATTERN]\n"
      "                       a column to convert, by header name or number from 1,\n"
      "                       read in its own short-date PATTERN if given (e.g.\n"
      "                       born:dd.MM.yyyy; repeatable; needs --csv)\n"
      "  --delimiter C        the field delimiter of --csv (default ','; \\t or tab)\n"
      "  --no-header          the first record is data; columns go by number\n"
      "\n"
      "Settings, applied in this order before the first conversion:\n"
      "  --locale NAME        take the short-date format and day names from the\n"
      "                       locale NAME instead of the user's locale (LC_TIME)\n"
      "  --no-locale          use no locale: the library's default format\n"
      "  --profile FILE       load an INI profile ([intl] sShortDate=, sDate=)\n"
      "  --short-date PATTERN the short-date pattern, e.g. dd.MM.yyyy\n"
      "  --date-sep SEP       the date separator, e.g. . (default with --short-date:\n"
      "                       the one its pattern uses)\n"
      "  --century N          put two-digit years in century N (15 to 99; default 19)\n"
      "  --year-window YEAR|auto  read two-digit years as years YEAR to YEAR+99\n"
      "                       (1500 to 9900); auto: from 80 years before this year\n"
      "  --day-names FILE     seven weekday names, one a line, Monday first\n"
      "\n"
      "  -h, --help           show this help and exit\n"
      "      --version        show the version and exit\n"
      "\n"
      "Exit status: 0 success, 1 some data named no real date, 2 usage error or\n"
      "unreadable file.\n",
      stdout);
}

}  // namespace temprix_cli

namespace {

// Returns the exit status of whichever command ran. A refused command line or setting leaves by a
// thrown Failure instead, which main turns into a message and kExitError.
int run(int argc, char **argv) {
  using namespace temprix_cli;
  // With --help or --version set, parse_options returns before it looks for a command, so
  // o.command may be empty until both are handled below. A bad option still throws, even next to
  // --help.
  const Options o = parse_options(argc, argv);
  // Help wins when both flags are given. Both answers come before apply_settings, so they need no
  // usable locale or profile.
  if (o.help) {
    print_help();
    return kExitOk;
  }
  if (o.version) {
    print_version();
    return kExitOk;
  }
  // Has to precede the dispatch: run_tojul, run_check and run_csv_check get no Settings argument,
  // yet they must work under the format chosen here.
  const Settings settings = apply_settings(o);
  const DayNames &names = settings.names;
  // Under a format that names no date, no text has the strict form and
  // the text form prints none: every line would be blamed for the format.
  // (A CSV column with a pattern of its own does not use the shared one.)
  const bool shared_format_used =
      !o.csv || std::any_of(o.column_patterns.begin(), o.column_patterns.end(),
                            [](const std::string &p) { return p.empty(); });
  // With --csv --strict --column born:dd.MM.yyyy the one pattern is not empty, so this test is
  // skipped; adding --column 3 stores an empty pattern and brings it back. parse_options has
  // already refused a --short-date that names no date. If both options are given, the message
  // names --strict.
  if (o.command == "check" && shared_format_used && !settings.format_without_date.empty() &&
      (o.strict || o.print == PrintMode::text))
    throw Failure{std::string(o.strict ? "--strict" : "--print text") + ": " +
                  settings.format_without_date + " names no date"};
  // parse_options has refused unknown commands, so whatever passes these five tests is check. A
  // new command needs an entry in kCommands and a test here, or it would run as check.
  if (o.command == "tojul") return run_tojul(o);
  if (o.command == "todate") return run_todate(o, settings);
  if (o.command == "lastday") return run_lastday(o, settings);
  if (o.command == "dayname") return run_dayname(o, names);
  if (o.command == "info") return run_info(o, settings);
  // No command test is needed, since parse_options accepts --csv with check only.
  if (o.csv) return run_csv_check(o);
  return run_check(o);
}

}  // namespace

int main(int argc, char **argv) {
  // Left unset because it is read only after run returns; the handler returns by itself.
  int status;
  try {
    status = run(argc, argv);
  } catch (const temprix_cli::Failure &failure) {
    // Pushes out results already printed, so that they precede the message when both streams go to
    // the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "temprix: %s\n", failure.message.c_str());
    // The hint is for mistakes in the command line, which the usage function of options.cpp marks
    // by setting this flag.
    if (failure.usage) std::fputs("Try 'temprix --help' for more information.\n", stderr);
    return temprix_cli::kExitError;
  }
  // Results printed through stdio: a failed write (a full disk) is an error.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    // ferror also catches a write that failed earlier, when the last flush has nothing left to
    // report. The error replaces a status of 0 or 1, so that cut-off output does not pass for a
    // finished run.
    std::fprintf(stderr, "temprix: write error: %s\n", std::strerror(errno));
    return temprix_cli::kExitError;
  }
  return status;
}
