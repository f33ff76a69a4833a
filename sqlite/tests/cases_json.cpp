// Writes the shared behaviour tables (tests/cases/) as one JSON object on
// standard output, so that tests in other languages read the same rows as
// the C++ tests instead of copying them.  Each text is written byte for
// byte: a byte outside printable ASCII becomes \u00XX, so a reader gets the
// bytes back by encoding the decoded string as Latin-1.  Touches no state.
#include <cstdio>
#include <string>

#include "cases/calendar_cases.h"
#include "cases/text_cases.h"
#include "cases/window_cases.h"

namespace {

using namespace temprix_cases;

std::string text(const char *s) {
  if (s == nullptr) return "null";
  std::string out = "\"";
  for (const char *p = s; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    }
  }
  return out + "\"";
}

std::string settings(const Settings &s) {
  return "\"pattern\": " + text(s.pattern) + ", \"separator\": " + text(s.separator);
}

// Writes `"name": [rows...]`, one row a line, each row made by `row`.
template <typename Row, std::size_t N, typename Make>
void table(const char *name, const Row (&rows)[N], Make row, bool last = false) {
  std::printf(" \"%s\": [\n", name);
  for (std::size_t i = 0; i < N; ++i)
    std::printf("  {%s}%s\n", row(rows[i]).c_str(), i + 1 < N ? "," : "");
  std::printf(" ]%s\n", last ? "" : ",");
}

std::string number(long long n) { return std::to_string(n); }

}  // namespace

int main() {
  std::printf("{\n");
  table("tojul", kToJul, [](const ToJulCase &c) {
    return "\"what\": " + text(c.what) + ", " + settings(c.settings) +
           ", \"first_year\": " + number(c.century * 100) + ", \"text\": " + text(c.text) +
           ", \"expected\": " + number(c.expected);
  });
  table("window_tojul", kWindowToJul, [](const WindowToJulCase &c) {
    return "\"what\": " + text(c.what) + ", " + settings(c.settings) +
           ", \"first_year\": " + number(c.first_year) + ", \"text\": " + text(c.text) +
           ", \"expected\": " + number(c.expected);
  });
  table("set_window", kSetWindow, [](const SetWindowCase &c) {
    return "\"what\": " + text(c.what) + ", \"first_year\": " + number(c.first_year) +
           ", \"expected\": " + number(c.expected);
  });
  table("todate", kToDate, [](const ToDateCase &c) {
    return "\"what\": " + text(c.what) + ", " + settings(c.settings) +
           ", \"day_number\": " + number(c.day_number) + ", \"expected\": " + text(c.expected);
  });
  table("lastday", kLastDay, [](const LastDayCase &c) {
    return "\"what\": " + text(c.what) + ", " + settings(c.settings) +
           ", \"first_year\": 1900, \"text\": " + text(c.text) +
           ", \"rewritten\": " + text(c.rewritten) + ", \"expected\": " + number(c.expected);
  });
  table("window_lastday", kWindowLastDay, [](const WindowLastDayCase &c) {
    return "\"what\": " + text(c.what) + ", \"pattern\": null, \"separator\": null" +
           ", \"first_year\": " + number(c.first_year) + ", \"text\": " + text(c.text) +
           ", \"rewritten\": " + text(c.rewritten) + ", \"expected\": " + number(c.expected);
  });
  table("fromjulian", kFromJulian, [](const FromJulianCase &c) {
    return "\"what\": " + text(c.what) + ", \"day_number\": " + number(c.day_number) +
           ", \"month\": " + number(c.month) + ", \"day\": " + number(c.day) +
           ", \"year\": " + number(c.year);
  });
  table("dayname", kDayName, [](const DayNameCase &c) {
    return "\"day_number\": " + number(c.day_number) + ", \"expected\": " + text(c.expected);
  }, true);
  std::printf("}\n");
  return 0;
}
