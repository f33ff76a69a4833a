// Applying the tool's settings through the library's host API, before the
// first conversion, and the weekday names that follow from them.  Writes the
// library's profile, string table and two-digit-year window.
#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "cli.h"
#include "output_format.h"
#include "temprix.h"

namespace temprix_cli {
namespace {

// The tool's one string table: the locale's weekday names, replaced by
// those of --day-names when given.  Any pointer of ours will do as the
// instance; IDs kBaseId + 0 (Friday) to kBaseId + 6 (Thursday).
const char kDayNameTable = 0;
constexpr std::int16_t kBaseId = 1000;

bool locale_installed(const char *name) {
  const locale_t l = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
  if (l == static_cast<locale_t>(nullptr)) return false;
  freelocale(l);
  return true;
}

// Seven names, one a line, Monday first; CRLF line ends are fine.  The file
// is read whole up to kDayNamesFileMax bytes and refused past that, so that
// an endless source (/dev/zero, a FIFO that is fed forever) ends with a
// message instead of reading for ever.
constexpr std::size_t kDayNamesFileMax = 64 * 1024;

void load_day_names(const std::string &path) {
  const std::string name = display_name(path);  // for the messages
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure{name + ": " + std::strerror(errno)};
  std::string text(kDayNamesFileMax + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw Failure{name + ": read error"};
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kDayNamesFileMax)
    throw Failure{name + ": larger than 64 KiB, the most a day-names file may hold"};
  // A UTF-8 byte order mark (as Windows editors save) is no part of Monday.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // Lines as std::getline splits them: a final line end starts no line.
  std::vector<std::string> names;
  for (std::size_t at = 0; at < text.size() && names.size() <= 7;) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    names.push_back(std::move(line));
    at = end + 1;
  }
  if (names.size() != 7)
    throw Failure{name + ": expected 7 day names, one a line, Monday first; found " +
                  (names.size() > 7 ? std::string("more than 7") : std::to_string(names.size()))};
  // The string table holds C strings: a NUL would cut a name short (one
  // that starts with NUL would be empty when used).
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty())
      throw Failure{name + ":" + std::to_string(i + 1) + ": empty day name"};
    if (names[i].find('\0') != std::string::npos)
      throw Failure{name + ":" + std::to_string(i + 1) + ": a day name holds a NUL byte"};
  }
  // Monday is the library's weekday index 3: line i holds index (i + 3) % 7.
  for (std::size_t i = 0; i < 7; ++i)
    temprix_strings_set(&kDayNameTable, static_cast<std::int16_t>(kBaseId + (i + 3) % 7),
                        names[i].c_str());
}

}  // namespace

std::string DayNames::name(std::int32_t day_number) const {
  if (!from_table) return DAYNAME(day_number);
  char buffer[256];
  DAYNAMEEX(instance, base_id, buffer, static_cast<std::int16_t>(sizeof buffer), day_number);
  return buffer;
}

Settings apply_settings(const Options &o) {
  Settings settings;
  DayNames &names = settings.names;
  std::string source = "the default MM/dd/yy";  // of the short-date pattern
  if (!o.no_locale) {
    // The user's locale, or the one named; the options below override it.
    const char *name = o.locale ? o.locale->c_str() : nullptr;
    if (name != nullptr && !locale_installed(name))
      throw Failure{"locale " + *o.locale + " is not installed"};
    const bool mapped = temprix_profile_from_locale(name) == 0;
    if (mapped) source = name != nullptr ? "locale " + *o.locale : "the user's locale";
    if (!mapped && name != nullptr && !o.short_date && !o.profile && o.command != "dayname")
      std::fprintf(stderr,
                   "temprix: warning: the date format of locale %s has no short-date "
                   "pattern; using the default MM/dd/yy\n",
                   name);
    if (temprix_strings_from_locale(&kDayNameTable, kBaseId, name) == 0)
      names = DayNames{true, &kDayNameTable, kBaseId};
  }
  if (o.profile) {
    char error[512];
    if (temprix_profile_load(o.profile->c_str(), error, sizeof error) != 0) {
      // The loader's message starts with the path as given.
      const std::string message = error;
      if (message.compare(0, o.profile->size(), *o.profile) == 0)
        throw Failure{display_name(*o.profile) + message.substr(o.profile->size())};
      throw Failure{message};
    }
    source = "--profile " + display_name(*o.profile);
  }
  if (o.short_date) {
    temprix_profile_set("intl", "sShortDate", o.short_date->c_str());
    // A pattern without --date-sep brings its own separator: without it
    // the profile's (or the default "/") would cut "dd.MM.yyyy" into one
    // field.
    if (!o.date_sep)
      temprix_profile_set("intl", "sDate", pattern_separator(*o.short_date).c_str());
    source = "--short-date " + *o.short_date;
  }
  if (o.date_sep) {
    temprix_profile_set("intl", "sDate", o.date_sep->c_str());
    if (!o.short_date) source += " with --date-sep " + *o.date_sep;
  }
  INITDATE();
  // A format names a date when a date printed in it reads back strictly:
  // 25 December 1993, within the 1900 window the base year has now.
  char text[TEMPRIX_DATE_TEXT_MAX];
  TODATE(text, 150186);
  if (temprix_tojul_strict(text) != 150186)
    settings.format_without_date = "the short-date format of " + source;
  // Both in range: checked when parsed.
  if (o.century) SETBASEYEAR(*o.century);
  if (o.year_window) temprix_set_year_window(*o.year_window);
  if (o.day_names) {
    load_day_names(*o.day_names);
    names = DayNames{true, &kDayNameTable, kBaseId};
  }
  return settings;
}

}  // namespace temprix_cli
