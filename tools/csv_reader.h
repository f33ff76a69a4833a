// Reading RFC 4180 records from a file descriptor for check --csv: fields
// split by a one-byte delimiter, a field that starts with a quote runs to
// the closing quote ("" inside it is one quote; delimiters and line breaks
// inside it are data), records end in LF or CRLF, the last one may lack
// its end.  Each record is handed on whole, as its raw bytes in the
// reader's buffer, with the spans of its first fields, so that a writer
// can copy every byte it does not replace.  No shared state.
//
// Memory: one buffer, grown to hold the longest record (at most
// kMaxRecord bytes) plus one read block.  A longer record is not held: it
// is handed on in pieces, as raw bytes only (on_overlong).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace temprix_cli {

// The longest record held whole, line end included.
inline constexpr std::size_t kMaxRecord = std::size_t{16} << 20;  // 16 MiB

// One field's raw bytes: for a quoted field the quotes included, for an
// unquoted one without the CR of a CRLF line end.
struct CsvSpan {
  const char *begin;
  const char *end;
  bool quoted;
};

enum class CsvStatus : std::uint8_t {
  ok,
  unterminated_quote,   // a quoted field runs to the end of the input
  text_after_quote,     // a closing quote followed by other than a delimiter or line end
};

struct CsvRecord {
  const char *begin;     // the raw record, line end included
  const char *end;
  long line;             // the line on which it starts (1 for the first)
  std::size_t fields;    // fields found, counted up to the reader's `needed`
  CsvStatus status;
  std::size_t bad_field; // 0-based, for a status other than ok
  const CsvSpan *span;   // the first min(fields, needed) fields
};

class CsvReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;  // 1 MiB per read
  // Room kept after the data: a line feed as the scanners' sentinel and
  // whole 16-byte loads past it.
  static constexpr std::size_t kPad = 64;

  explicit CsvReader(char delimiter) : delimiter_(delimiter) {}

  // How many leading fields to keep spans for; at least 1.  The callback
  // may change it between records (the header needs all, data rows only
  // up to the last chosen column).
  std::size_t needed = 1;

  // Reads the whole input.  on_record(const CsvRecord &) -> bool for each
  // record held whole (false stops the reading of this input): its bytes
  // lie in the reader's writable buffer with at least one byte after each
  // span, and the callback may overwrite the byte at a span's end if it
  // puts it back before it returns;
  // on_overlong(long line) once for a record longer than kMaxRecord, then
  // on_raw(const char *, std::size_t) with its bytes in order.  A UTF-8
  // byte order mark at the start of the input belongs to the first
  // record's bytes but not to its first field.  Returns 0, or the errno of
  // a failed read.
  template <class OnRecord, class OnOverlong, class OnRaw>
  int read(int fd, OnRecord &&on_record, OnOverlong &&on_overlong, OnRaw &&on_raw);

 private:
  // What parse() found at the start of the held bytes.
  enum class Parsed { record, incomplete };

  Parsed parse(const char *p, const char *end, bool eof, std::size_t skip, CsvRecord &out);
  static long read_some(int fd, char *into, std::size_t n);  // -errno on error

  // A byte-at-a-time walk of a record too long to hold, to find its end;
  // returns the bytes of [p, end) that belong to it and sets done when the
  // record ends within them.
  struct Walk {
    enum State : std::uint8_t { field_start, unquoted, quoted, quote_in_quoted };
    State state = field_start;
    long line_feeds = 0;  // those of the record, its end included
    std::size_t run(const char *p, const char *end, char delimiter, bool &done) noexcept;
  };

  char delimiter_;
  std::vector<char> buffer_;
  std::vector<CsvSpan> spans_;
  long line_ = 1;
};

template <class OnRecord, class OnOverlong, class OnRaw>
int CsvReader::read(int fd, OnRecord &&on_record, OnOverlong &&on_overlong, OnRaw &&on_raw) {
  if (buffer_.size() < 2 * kBlock + kPad) buffer_.assign(2 * kBlock + kPad, '\0');
  line_ = 1;
  std::size_t begin = 0, end = 0;  // the bytes held and not yet handed on
  bool eof = false;
  bool first = true;  // before the first record (its byte order mark)
  for (;;) {
    // Keep what is held, at the front, and read a block after it: the
    // buffer grows only while one record fills it.
    std::memmove(buffer_.data(), buffer_.data() + begin, end - begin);
    end -= begin;
    begin = 0;
    if (buffer_.size() - kPad - end < kBlock) buffer_.resize(end + kBlock + kPad, '\0');
    const long got = read_some(fd, buffer_.data() + end, buffer_.size() - kPad - end);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) eof = true;
    end += static_cast<std::size_t>(got);

    char *const b = buffer_.data();
    b[end] = '\n';  // the scanners' sentinel
    while (begin < end) {
      std::size_t skip = 0;
      if (first) {
        if (end - begin < 3 && !eof) break;
        if (end - begin >= 3 && std::memcmp(b + begin, "\xEF\xBB\xBF", 3) == 0) skip = 3;
      }
      CsvRecord record;
      if (parse(b + begin, b + end, eof, skip, record) == Parsed::incomplete) break;
      first = false;
      const auto length = static_cast<std::size_t>(record.end - record.begin);
      if (length > kMaxRecord) [[unlikely]] {
        // Complete, but beyond the limit: the same as one still growing.
        on_overlong(record.line);
        on_raw(record.begin, length);
      } else if (!on_record(static_cast<const CsvRecord &>(record))) {
        return 0;
      }
      begin = static_cast<std::size_t>(record.end - b);
    }
    if (eof) return 0;  // at the end every record is complete
    if (end - begin <= kMaxRecord) continue;

    // A record longer than kMaxRecord: hand its bytes on as they come.
    on_overlong(line_);
    first = false;
    Walk walk;
    bool done = false;
    for (;;) {
      const std::size_t n = walk.run(b + begin, b + end, delimiter_, done);
      on_raw(static_cast<const char *>(b + begin), n);
      begin += n;
      if (done) break;
      const long more = read_some(fd, b, buffer_.size() - kPad);
      if (more < 0) return static_cast<int>(-more);
      if (more == 0) return 0;  // the record ran to the end of the input
      begin = 0;
      end = static_cast<std::size_t>(more);
    }
    line_ += walk.line_feeds;
  }
}

}  // namespace temprix_cli
