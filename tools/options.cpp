// Reading the tool's command line into Options.  Options may come before or
// after the command; "--" ends them; "-" and an argument that starts with
// "-" and a digit (a negative day number) are operands.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli.h"
#include "output_format.h"
#include "temprix.h"

namespace temprix_cli {
namespace {

// Builds one Options value from argv in two stages. The loop in parse_options sorts arguments into
// operands and options and converts each value as it is met. The checks that depend on the whole
// line, such as which options a command accepts, run after the loop, so the order of the arguments
// does not affect them. Every rejection goes through usage(), which throws, so a parse helper that
// returns has accepted its text.
[[noreturn]] void usage(const std::string &message) { throw Failure{message, true}; }

// Whether text holds a control character (C0 or DEL): a pattern or a
// separator that prints one would break the one-result-a-line output, or
// put a control sequence into it.
bool has_control(const std::string &s) {
  for (const char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  return false;
}

// The most fields a record the CSV reader holds can have: kMaxRecord bytes
// (16 MiB, line end included), every byte before the line end a delimiter.
constexpr unsigned long kMaxColumn = 16ul << 20;  // 16,777,216

// The empty argument is an operand too. arg[1] is read only when arg[0] is '-', so it is at worst
// the terminating NUL. "-5" is an operand; "-h" and "--" are not.
bool is_operand(const char *arg) {
  return arg[0] != '-' || arg[1] == '\0' || (arg[1] >= '0' && arg[1] <= '9');
}

std::int16_t parse_century(const std::string &text) {
  // The range is the library's: SETBASEYEAR takes 15 to 99.
  const std::string range = "--century " + text + ": the century must be 15 to 99";
  // The digit test refuses the signs and blanks that strtol would accept, and four digits cannot
  // overflow a long, so strtol needs no error check. Leading zeros count towards the length:
  // "0093" gives 93, "00093" is refused.
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    usage(range);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 15 || value > 99) usage(range);
  return static_cast<std::int16_t>(value);
}

// Zero is refused here, which lets parse_options read a nonzero o.jobs as "--jobs was given". The
// four-digit limit caps the value at 9999 whatever kMaxJobs is.
unsigned parse_jobs(const std::string &text) {
  const std::string range =
      "--jobs " + text + ": the number of threads must be 1 to " + std::to_string(kMaxJobs);
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
    usage(range);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 1 || value > static_cast<long>(kMaxJobs)) usage(range);
  return static_cast<unsigned>(value);
}

// A first year of 1500 to 9900 (the library's range), or "auto": the
// window that starts 80 years before the current year, so that it reaches
// 19 years ahead.
std::int16_t parse_year_window(const std::string &text) {
  const std::string range =
      "--year-window " + text + ": expected auto or a first year of 1500 to 9900";
  long value = 0;
  if (text == "auto") {
    value = current_year() - 80;
  } else {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos)
      usage(range);
    value = std::strtol(text.c_str(), nullptr, 10);
  }
  // Checks the computed year as well: with auto, a current year outside 1580 to 9980 ends in the
  // same usage error. The range also keeps the cast within 16 bits.
  if (value < 1500 || value > 9900) usage(range);
  return static_cast<std::int16_t>(value);
}

// --print's forms: the three words, or a short-date pattern of the fields
// d, M and y in one of the orders the library prints (its first letter
// decides the order: M month, day, year; d day, month, year; otherwise
// year, month, day).
void parse_print(const std::string &what, Options &o) {
  if (what == "number") {
    o.print = PrintMode::number;
  } else if (what == "text") {
    o.print = PrintMode::text;
  } else if (what == "iso") {
    o.print = PrintMode::iso;
  } else {
    if (has_control(what))
      usage("--print " + quoted(what.data(), what.size()) +
            ": a pattern holds no control characters");
    std::string fields;  // the field letters in order of first appearance
    for (const char c : what)
      if ((c == 'M' || c == 'd' || c == 'y') && fields.find(c) == std::string::npos)
        fields += c;
    if (fields.size() != 3)
      usage("--print " + what +
            ": expected number, text, iso or a pattern with the fields d, M and y "
            "(e.g. dd.MM.yyyy)");
    const char first = what[0];
    const std::string order = first == 'M' ? "Mdy" : first == 'd' ? "dMy" : "yMd";
    if (fields != order)
      usage("--print " + what + ": the fields print in the order M d y, d M y or y M d, "
            "and the first character decides which");
    if (what.size() > 11) usage("--print " + what + ": a pattern has at most 11 characters");
    o.print = PrintMode::pattern;
    o.print_pattern = what;
  }
}

// False for the empty text. Tells a column number from a column name.
bool all_digits(const std::string &s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}


// Refuses a pattern that names no date, as the library defines it
// (temprix_format_init; a NULL separator is the one the pattern uses).
void check_names_date(const std::string &what, const std::string &pattern,
                      const char *separator) {
  temprix_format format;
  if (temprix_format_init(&format, pattern.c_str(), separator, 0) == 0) return;
  usage(what + ": the pattern names no date (expected three fields, M or MM, d or dd, "
               "yy or yyyy, in the order M d y, d M y or y M d, joined by one separator, "
               "e.g. dd.MM.yyyy)");
}

char parse_delimiter(const std::string &text) {
  if (text == "\\t" || text == "tab") return '\t';
  // The size counts bytes, so a character that UTF-8 encodes in several bytes is refused, as is
  // the empty text.
  if (text.size() != 1 || text == "\"" || text == "\n" || text == "\r")
    usage("--delimiter " + text + ": expected one character other than a quote or a line end "
          "(\\t or tab for a tab)");
  return text[0];
}

}  // namespace

Options parse_options(int argc, char **argv) {
  Options o;
  std::vector<std::string> operands;
  bool options_done = false;
  bool print_given = false;
  bool print_sep_given = false, delimiter_given = false;
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    if (options_done || is_operand(arg)) {
      operands.emplace_back(arg);
      continue;
    }
    if (std::strcmp(arg, "--") == 0) {
      options_done = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    // A flag takes no value; an option with a value takes "=VALUE" or the
    // next argument.
    const auto flag = [&](bool &target) {
      if (value) usage("option " + name + " takes no value");
      target = true;
    };
    const auto take = [&]() -> std::string {
      if (value) return *value;
      if (i + 1 >= argc) usage("option " + name + " needs a value");
      return argv[++i];
    };
    if (name == "-h" || name == "--help") {
      flag(o.help);
    } else if (name == "--version") {
      flag(o.version);
    } else if (name == "--no-locale") {
      flag(o.no_locale);
    } else if (name == "--quiet") {
      flag(o.quiet);
    } else if (name == "--strict") {
      flag(o.strict);
    } else if (name == "--short-date") {
      o.short_date = take();
      if (has_control(*o.short_date))
        usage("--short-date " + quoted(o.short_date->data(), o.short_date->size()) +
              ": a pattern holds no control characters");
      // The profile read keeps 11 characters; a longer pattern would be cut
      // without a word.
      if (o.short_date->size() > 11)
        usage("--short-date " + *o.short_date + ": a pattern has at most 11 characters");
    } else if (name == "--date-sep") {
      o.date_sep = take();
      if (has_control(*o.date_sep))
        usage("--date-sep " + quoted(o.date_sep->data(), o.date_sep->size()) +
              ": the separator is not a control character");
      if (o.date_sep->size() > 1)
        usage("--date-sep " + *o.date_sep + ": the separator is one character (or none)");
    } else if (name == "--profile") {
      o.profile = take();
    } else if (name == "--century") {
      o.century = parse_century(take());
    } else if (name == "--year-window") {
      o.year_window = parse_year_window(take());
    } else if (name == "--day-names") {
      o.day_names = take();
    } else if (name == "--locale") {
      o.locale = take();
      if (o.locale->empty()) usage("--locale needs a locale name");
    } else if (name == "--jobs") {
      o.jobs = parse_jobs(take());
    } else if (name == "--print") {
      parse_print(take(), o);
      print_given = true;
    } else if (name == "--print-sep") {
      o.print_sep = take();
      print_sep_given = true;
      if (has_control(o.print_sep))
        usage("--print-sep " + quoted(o.print_sep.data(), o.print_sep.size()) +
              ": the separator is not a control character");
      if (o.print_sep.size() > 1)
        usage("--print-sep " + o.print_sep + ": the separator is one character (or none)");
    } else if (name == "--trim") {
      flag(o.trim);
    } else if (name == "--csv") {
      flag(o.csv);
    } else if (name == "--column") {
      // NAME|N[:PATTERN]: the column ends at the first ':', so a pattern
      // may use ':' as its separator and a name with ':' is given by number.
      const std::string given = take();
      const std::size_t colon = given.find(':');
      const std::string column = given.substr(0, colon);
      if (column.empty()) usage("--column needs a column name or number");
      if (colon != std::string::npos) {
        const std::string pattern = given.substr(colon + 1);
        if (has_control(pattern))
          usage("--column " + quoted(given.data(), given.size()) +
                ": a pattern holds no control characters");
        check_names_date("--column " + quoted(given.data(), given.size()), pattern, nullptr);
        o.column_patterns.push_back(pattern);
      } else {
        o.column_patterns.emplace_back();
      }
      if (all_digits(column) && column.find_first_not_of('0') == std::string::npos)
        usage("--column " + column + ": columns are numbered from 1");
      // Leading zeros are allowed ("007"), so the size alone says nothing.
      if (all_digits(column) &&
          (column.find_first_not_of('0') + 9 <= column.size() ||
           std::strtoul(column.c_str(), nullptr, 10) > kMaxColumn))
        usage("--column " + column + ": no record has that many fields (at most " +
              std::to_string(kMaxColumn) + ")");
      o.columns.push_back(column);
    } else if (name == "--delimiter") {
      o.delimiter = parse_delimiter(take());
      delimiter_given = true;
    } else if (name == "--no-header") {
      flag(o.no_header);
    } else {
      usage("unknown option " + name);
    }
  }

  if (o.help || o.version) return o;
  if (operands.empty()) usage("no command given");
  o.command = operands.front();
  o.operands.assign(operands.begin() + 1, operands.end());

  static const char *const kCommands[] = {"tojul", "todate", "lastday", "dayname",
                                          "info", "check"};
  bool known = false;
  for (const char *c : kCommands) known = known || o.command == c;
  if (!known) usage("unknown command " + o.command);
  if (o.command != "check") {
    if (o.quiet) usage("--quiet applies to check only");
    if (o.strict) usage("--strict applies to check only");
    if (o.jobs != 0) usage("--jobs applies to check only");
    if (o.trim) usage("--trim applies to check only");
    if (o.csv) usage("--csv applies to check only");
    const bool prints = o.command == "todate" || o.command == "lastday";
    if (print_given && !prints) usage("--print applies to check, todate and lastday only");
    if (print_given && o.print == PrintMode::number)
      usage("--print number applies to check only");
    if (o.operands.empty()) usage(o.command + " needs an argument");
  }
  if (print_sep_given && o.print != PrintMode::pattern)
    usage("--print-sep needs --print PATTERN");
  if (o.print == PrintMode::pattern && !print_sep_given)
    o.print_sep = pattern_separator(o.print_pattern);
  // Without its separator a pattern is one field, which prints one number.
  if (o.print == PrintMode::pattern &&
      (o.print_sep.empty() || o.print_pattern.find(o.print_sep) == std::string::npos))
    usage("--print " + o.print_pattern + ": the pattern holds no separator" +
          (o.print_sep.empty() ? std::string() : " " + o.print_sep));
  if (o.print == PrintMode::pattern)
    check_names_date("--print " + quoted(o.print_pattern.data(), o.print_pattern.size()),
                     o.print_pattern, o.print_sep.c_str());
  // A pattern from the command line must name a date; one from a profile
  // or a locale is taken as the library takes it (apply_settings).
  if (o.short_date)
    check_names_date("--short-date " + quoted(o.short_date->data(), o.short_date->size()) +
                         (o.date_sep ? " with --date-sep " +
                                           quoted(o.date_sep->data(), o.date_sep->size())
                                     : std::string()),
                     *o.short_date, o.date_sep ? o.date_sep->c_str() : nullptr);
  if (!o.csv && (!o.columns.empty() || delimiter_given || o.no_header))
    usage("--column, --delimiter and --no-header need --csv");
  if (o.csv && o.columns.empty()) usage("--csv needs at least one --column");
  if (o.csv && o.jobs > 1) usage("--jobs: --csv reads its records on one thread");
  if (o.no_header)
    for (const std::string &column : o.columns)
      if (!all_digits(column))
        usage("--column " + column + ": without a header, columns are given by number");
  for (std::size_t i = 0; i < o.columns.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (o.columns[i] == o.columns[j]) usage("--column " + o.columns[i] + " is given twice");
  if (o.command == "info" && o.operands.size() != 1)
    usage("info takes one date text or day number");
  if (o.no_locale && o.locale) usage("--locale and --no-locale exclude each other");
  if (o.century && o.year_window) usage("--century and --year-window exclude each other");
  return o;
}

}  // namespace temprix_cli
