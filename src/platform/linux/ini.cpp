// Parsing the classic INI form for the Linux profile: "[section]",
// "key=value", blank lines and lines starting with ';'.  Blanks (spaces and
// tabs) around names and values are trimmed; a line may end in CRLF.  A
// key before the first section, an empty key, an unclosed section name, a
// NUL byte or any other line is an error.
#include "platform/linux/profile_store.h"

namespace temprix::platform {
namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

std::string trim(const std::string &s, std::size_t from, std::size_t to) {
  while (from < to && is_blank(s[from])) ++from;
  while (to > from && is_blank(s[to - 1])) --to;
  return s.substr(from, to - from);
}

}  // namespace

bool parse_ini(const std::string &text, std::vector<ProfileEntry> &entries,
               int &error_line, const char *&error_what) {
  std::string section;
  bool in_section = false;
  int line_number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line_number;
    std::size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    const std::string line = trim(text, start, stop);
    start = end + 1;

    auto fail = [&](const char *what) {
      error_line = line_number;
      error_what = what;
      return false;
    };
    if (line.find('\0') != std::string::npos) return fail("NUL byte in line");
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return fail("expected ']' to end the section name");
      section = trim(line, 1, line.size() - 1);
      in_section = true;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return fail("expected key=value or [section]");
    if (!in_section) return fail("key=value before any [section]");
    std::string key = trim(line, 0, equals);
    if (key.empty()) return fail("empty key name");
    entries.push_back({section, std::move(key), trim(line, equals + 1, line.size())});
  }
  return true;
}

}  // namespace temprix::platform
