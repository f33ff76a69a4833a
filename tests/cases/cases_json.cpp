// Prints the shared behaviour tables of tests/cases as one JSON object, so
// that the tests in other languages (the Python package, the SQLite
// extension) read the very rows the C++ tests use instead of copying them.
// A text is a JSON string whose characters U+0000 to U+00FF stand for its
// bytes (latin-1), or null for a NULL pointer.  Touches no state.
#include <cases/calendar_cases.h>
#include <cases/string_cases.h>
#include <cases/text_cases.h>
#include <cases/window_cases.h>

#include <cstdio>
#include <string_view>

namespace {

using namespace temprix_cases;

// Turns a NUL-terminated byte string into one JSON value. NULL becomes the bare word null and ""
// becomes an empty JSON string, so a reader can tell an absent profile key from an empty one. The
// loop ends at the first NUL, so a text that holds one has to be printed another way, as the
// long_text filler and utf8_text do.
void text(const char *s) {
  if (s == nullptr) {
    std::fputs("null", stdout);
    return;
  }
  std::putchar('"');
  for (; *s != '\0'; ++s) {
    // Plain char may be signed. Without this cast the byte 0xb9 would be negative, fail to match
    // its latin-1 value, and print as more than four hex digits.
    const auto c = static_cast<unsigned char>(*s);
    if (c == '"' || c == '\\') {
      std::printf("\\%c", c);
    } else if (c < 0x20 || c > 0x7e) {
      std::printf("\\u%04x", static_cast<unsigned>(c));
    } else {
      std::putchar(c);
    }
  }
  std::putchar('"');
}

// A UTF-8 text (string_cases.h) as a JSON string of its characters:
// \uXXXX for all but printable ASCII, a surrogate pair beyond U+FFFF.
// The tables' texts are well-formed UTF-8.
void utf8_text(std::string_view s) {
  std::putchar('"');
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the sequence length. The test needs well-formed input: a stray
    // continuation byte would be taken for a two-byte lead, and a cut-off sequence would make the
    // loop below read past the end.
    const std::size_t n = b < 0x80 ? 1 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : 4;
    // The shifted mask keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three,
    // 0x07 for four. Each further byte adds six bits. For E2 82 AC the value goes from 0x2 to 0x82
    // to 0x20ac.
    unsigned long c = n == 1 ? b : b & (0x7fu >> n);
    for (std::size_t k = 1; k < n; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3fu);
    i += n;
    if (c == '"' || c == '\\') {
      std::printf("\\%c", static_cast<int>(c));
    } else if (c >= 0x20 && c <= 0x7e) {
      std::putchar(static_cast<int>(c));
    } else if (c <= 0xffff) {
      std::printf("\\u%04lx", c);
    } else {
      c -= 0x10000;
      std::printf("\\u%04lx\\u%04lx", 0xd800 + (c >> 10), 0xdc00 + (c & 0x3ff));
    }
  }
  std::putchar('"');
}

// Prints two members without braces or a comma at either end, so the caller supplies the ", "
// around them. A null here tells the reader to leave the key out of the profile, which is not the
// same as setting it to "".
void settings(const Settings &s) {
  std::fputs("\"pattern\": ", stdout);
  text(s.pattern);
  std::fputs(", \"separator\": ", stdout);
  text(s.separator);
}

// Prints `"name": [rows]`, each row an object printed by `row`.
template <class Row, std::size_t N, class F>
void table(const char *name, const Row (&rows)[N], F row, bool last = false) {
  // The name goes out unescaped, so it must hold no quote or backslash. N is deduced from the
  // array, so rows added to a table are printed without a change here.
  std::printf("\"%s\": [\n", name);
  for (std::size_t i = 0; i < N; ++i) {
    std::fputs("  {", stdout);
    row(rows[i]);
    // JSON allows no comma after the final element, so the last row drops it, and the table called
    // with last set does the same after its closing bracket.
    std::fputs(i + 1 < N ? "},\n" : "}\n", stdout);
  }
  std::fputs(last ? "]\n" : "],\n", stdout);
}

}  // namespace

// Each call writes one member of the outer object, and the readers find a table by its key. A row
// printer writes the members between the braces and must put its own commas between them.
int main() {
  std::fputs("{\n", stdout);
  table("strdate", kStrDate, [](const StrDateCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    std::printf(", \"month\": %d, \"day\": %d, \"year\": %d, \"expected\": ", c.month, c.day,
                c.year);
    text(c.expected);
  });
  table("todate", kToDate, [](const ToDateCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    // The day number is cast to long because the type behind int32_t differs between platforms,
    // while %ld needs exactly a long. The 16-bit fields are promoted to int and need no cast.
    std::printf(", \"day_number\": %ld, \"length\": %d, \"expected\": ",
                static_cast<long>(c.day_number), c.length);
    text(c.expected);
  });
  table("tojul", kToJul, [](const ToJulCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    // Gives the century in a second form, as the first year of its window: 19 becomes 1900. A
    // reader that sets a year window instead of a base century can then run the same rows.
    std::printf(", \"century\": %d, \"first_year\": %d, \"expected\": %ld, \"text\": ",
                c.century, c.century * 100, static_cast<long>(c.expected));
    text(c.text);
  });
  table("long_text", kLongText, [](const LongTextCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    std::fputs(", \"date\": ", stdout);
    text(c.date);
    // text() needs a terminated string, so the single filler character gets its own NUL.
    const char filler[2] = {c.filler, '\0'};
    std::fputs(", \"filler\": ", stdout);
    // A NUL filler would end the string at once and print as "", losing the character, so its
    // escape is written out by hand.
    if (c.filler == '\0') {
      std::fputs("\"\\u0000\"", stdout);
    } else {
      text(filler);
    }
    std::printf(", \"length\": %lu, \"count\": %lu, \"expected\": %ld, \"expected_strict\": %ld",
                static_cast<unsigned long>(c.length), static_cast<unsigned long>(c.count),
                static_cast<long>(c.expected), static_cast<long>(c.expected_strict));
  });
  table("window_tojul", kWindowToJul, [](const WindowToJulCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    std::printf(", \"first_year\": %d, \"expected\": %ld, \"text\": ", c.first_year,
                static_cast<long>(c.expected));
    text(c.text);
  });
  table("string_texts", kStringTexts, [](const StringTextCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", \"text\": ", stdout);
    // This text is UTF-8 and may hold U+0000. text() would print each byte as a character of its
    // own and stop at the NUL.
    utf8_text(c.text);
    std::printf(", \"lenient\": %ld, \"strict\": ", static_cast<long>(c.lenient));
    text(c.strict);
  });
  table("set_window", kSetWindow, [](const SetWindowCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::printf(", \"first_year\": %d, \"expected\": %d", c.first_year, c.expected);
  });
  table("setbaseyear", kSetBaseYear, [](const SetBaseYearCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::printf(", \"century\": %d, \"expected\": %d", c.century, c.expected);
  });
  table("lastday", kLastDay, [](const LastDayCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::fputs(", ", stdout);
    settings(c.settings);
    std::fputs(", \"text\": ", stdout);
    text(c.text);
    std::fputs(", \"rewritten\": ", stdout);
    text(c.rewritten);
    // The row type has no window field, so the 1900 window these rows rely on is written as a
    // constant. This gives the rows the same members as those of window_lastday.
    std::printf(", \"first_year\": 1900, \"expected\": %ld", static_cast<long>(c.expected));
  });
  table("window_lastday", kWindowLastDay, [](const WindowLastDayCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    // These rows have no settings of their own and run under the defaults, which null stands for,
    // as in settings().
    std::fputs(", \"pattern\": null, \"separator\": null, \"text\": ", stdout);
    text(c.text);
    std::fputs(", \"rewritten\": ", stdout);
    text(c.rewritten);
    std::printf(", \"first_year\": %d, \"expected\": %ld", c.first_year,
                static_cast<long>(c.expected));
  });
  table("tojulian", kToJulian, [](const ToJulianCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::printf(", \"month\": %d, \"day\": %d, \"year\": %d, \"expected\": %ld", c.month, c.day,
                c.year, static_cast<long>(c.expected));
  });
  table("fromjulian", kFromJulian, [](const FromJulianCase &c) {
    std::fputs("\"what\": ", stdout);
    text(c.what);
    std::printf(", \"day_number\": %ld, \"month\": %d, \"day\": %d, \"year\": %d",
                static_cast<long>(c.day_number), c.month, c.day, c.year);
  });
  table("leap", kLeapYears, [](const YearCase &c) {
    std::printf("\"year\": %d, \"leap\": %d", c.year, c.leap);
  });
  table("daysinmonth", kDaysInMonth, [](const DaysInMonthCase &c) {
    std::printf("\"month\": %d, \"year\": %d, \"expected\": %d", c.month, c.year, c.expected);
  });
  table("dayofweek", kDayOfWeek, [](const DayNumberCase &c) {
    std::printf("\"day_number\": %ld, \"expected\": %d", static_cast<long>(c.day_number),
                c.expected);
  });
  table("yearname", kYearName, [](const DayNumberCase &c) {
    std::printf("\"day_number\": %ld, \"expected\": %d", static_cast<long>(c.day_number),
                c.expected);
  });
  // The only call that passes last. A table added after this one has to take the flag over, or the
  // object is no longer valid JSON.
  table(
      "dayname", kDayName,
      [](const DayNameCase &c) {
        std::printf("\"day_number\": %ld, \"expected\": ", static_cast<long>(c.day_number));
        text(c.expected);
      },
      true);
  std::fputs("}\n", stdout);
  return 0;
}
