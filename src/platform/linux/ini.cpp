// Parsing the classic INI form for the Linux profile: "[section]",
// "key=value", blank lines and lines starting with ';'.  Blanks (spaces and
// tabs) around names and values are trimmed; a line may end in CRLF.  A
// key before the first section, an empty key, an unclosed section name, a
// NUL byte or any other line is an error.  A UTF-8 byte order mark at the
// start of the text (as Windows editors save it) is skipped.  Reads the
// text in place and allocates nothing.
#include <cstring>

#include "platform/linux/profile_store.h"

namespace temprix::platform {
namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// text[from, to) without the blanks at either end.
TextSpan trim(const char *text, std::size_t from, std::size_t to) noexcept {
  while (from < to && is_blank(text[from])) ++from;
  while (to > from && is_blank(text[to - 1])) --to;
  return TextSpan{text + from, to - from};
}

}  // namespace

IniStatus parse_ini(const char *text, std::size_t size, IniAssign assign, void *context,
                    std::size_t &error_line, const char *&error_what) noexcept {
  TextSpan section{"", 0};
  bool in_section = false;
  std::size_t line_number = 0;
  auto fail = [&](const char *what) {
    error_line = line_number;
    error_what = what;
    return IniStatus::kMalformed;
  };
  const bool marked = size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
  for (std::size_t start = marked ? 3 : 0; start < size;) {
    const void *newline = std::memchr(text + start, '\n', size - start);
    const std::size_t end =
        newline != nullptr ? static_cast<std::size_t>(static_cast<const char *>(newline) - text)
                           : size;
    ++line_number;
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;  // one CR before the LF
    const TextSpan line = trim(text, start, stop);
    start = end + 1;

    if (line.size > 0 && std::memchr(line.data, '\0', line.size) != nullptr)
      return fail("NUL byte in line");
    if (line.size == 0 || line.data[0] == ';') continue;
    if (line.data[0] == '[') {
      if (line.data[line.size - 1] != ']') return fail("expected ']' to end the section name");
      // "[" alone ends in '[': refused above, so the size is at least 2.
      section = trim(line.data, 1, line.size - 1);
      in_section = true;
      continue;
    }
    const void *equals = std::memchr(line.data, '=', line.size);
    if (equals == nullptr) return fail("expected key=value or [section]");
    if (!in_section) return fail("key=value before any [section]");
    const auto at = static_cast<std::size_t>(static_cast<const char *>(equals) - line.data);
    const TextSpan key = trim(line.data, 0, at);
    if (key.size == 0) return fail("empty key name");
    if (!assign(context, section, key, trim(line.data, at + 1, line.size)))
      return IniStatus::kStopped;
  }
  return IniStatus::kParsed;
}

}  // namespace temprix::platform
