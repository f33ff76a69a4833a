// Reading the tool's command line into Options.  Options may come before or
// after the command; "--" ends them; "-" and an argument that starts with
// "-" and a digit (a negative day number) are operands.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli.h"

namespace temprix_cli {
namespace {

[[noreturn]] void usage(const std::string &message) { throw Failure{message, true}; }

bool is_operand(const char *arg) {
  return arg[0] != '-' || arg[1] == '\0' || (arg[1] >= '0' && arg[1] <= '9');
}

std::int16_t parse_century(const std::string &text) {
  // The range is the library's: SETBASEYEAR takes 15 to 99.
  const std::string range = "--century " + text + ": the century must be 15 to 99";
  if (text.empty() || text.size() > 4 ||
      text.find_first_not_of("0123456789") != std::string::npos)
    usage(range);
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value < 15 || value > 99) usage(range);
  return static_cast<std::int16_t>(value);
}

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
  if (value < 1500 || value > 9900) usage(range);
  return static_cast<std::int16_t>(value);
}

}  // namespace

Options parse_options(int argc, char **argv) {
  Options o;
  std::vector<std::string> operands;
  bool options_done = false;
  bool print_given = false;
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
      // The profile read keeps 11 characters; a longer pattern would be cut
      // without a word.
      if (o.short_date->size() > 11)
        usage("--short-date " + *o.short_date + ": a pattern has at most 11 characters");
    } else if (name == "--date-sep") {
      o.date_sep = take();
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
      const std::string what = take();
      print_given = true;
      if (what == "number") o.print = PrintMode::number;
      else if (what == "text") o.print = PrintMode::text;
      else usage("--print " + what + ": expected number or text");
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
    if (print_given) usage("--print applies to check only");
    if (o.jobs != 0) usage("--jobs applies to check only");
    if (o.operands.empty()) usage(o.command + " needs an argument");
  }
  if (o.command == "info" && o.operands.size() != 1)
    usage("info takes one date text or day number");
  if (o.no_locale && o.locale) usage("--locale and --no-locale exclude each other");
  if (o.century && o.year_window) usage("--century and --year-window exclude each other");
  return o;
}

}  // namespace temprix_cli
