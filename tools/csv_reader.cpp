// The walk over a CSV record too long to hold, and the read(2) behind the
// reader (the record parser is inline in csv_reader.h).  No
// shared state.
#include "csv_reader.h"

#include <unistd.h>

#include <cerrno>

namespace temprix_cli {
std::size_t CsvReader::Walk::run(const char *p, const char *end, char delimiter,
                                 bool &done) noexcept {
  const char *const from = p;
  done = false;
  for (; p < end; ++p) {
    const char c = *p;
    switch (state) {
      case at_field_start:
        if (c == '"') {
          state = in_quoted;
          continue;
        }
        state = in_unquoted;
        [[fallthrough]];
      case in_unquoted:
      case after_quote_in_quoted:
        if (state == after_quote_in_quoted && c == '"') {
          state = in_quoted;  // "" inside a quoted field
        } else if (c == delimiter) {
          state = at_field_start;
        } else if (c == '\n') {
          ++line_feeds;
          done = true;
          return static_cast<std::size_t>(p + 1 - from);
        } else {
          state = in_unquoted;
        }
        break;
      case in_quoted:
        if (c == '"') state = after_quote_in_quoted;
        if (c == '\n') ++line_feeds;
        break;
    }
  }
  return static_cast<std::size_t>(p - from);
}

long CsvReader::read_some(int fd, char *into, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, into, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -static_cast<long>(errno);
  }
}

}  // namespace temprix_cli
