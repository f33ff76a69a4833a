// Splitting held bytes into one CSV record (CsvReader::parse), the walk
// over a record too long to hold, and the read(2) behind the reader.  No
// shared state.
#include "csv_reader.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace temprix_cli {
namespace {

// The first byte at or after p that is a or b.  The caller guarantees one
// (the reader's line-feed sentinel at the end of the held bytes, with
// kPad readable bytes after it), so the scan needs no bound: it reads
// whole 16-byte blocks, at most 15 bytes past the byte it finds.
inline const char *find_either(const char *p, char a, char b) noexcept {
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  for (;; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb))));
    if (mask != 0) return p + std::countr_zero(mask);
  }
#else
  while (*p != a && *p != b) ++p;
  return p;
#endif
}

}  // namespace

// A record starts at p (its first field at p + skip, after a byte order
// mark); [p, end) are the held bytes, end[0] the sentinel LF.  Until eof,
// a record that reaches `end` may go on in bytes not read yet: then
// incomplete, and the caller reads more and parses it again.
CsvReader::Parsed CsvReader::parse(const char *p, const char *end, bool eof,
                                   std::size_t skip, CsvRecord &out) {
  const char delimiter = delimiter_;
  out.begin = p;
  out.line = line_;
  out.status = CsvStatus::ok;
  out.bad_field = 0;
  spans_.clear();
  std::size_t count = 0;
  long line_feeds = 0;  // inside quoted fields
  const auto flag = [&](CsvStatus status) {
    if (out.status == CsvStatus::ok) {
      out.status = status;
      out.bad_field = count;
    }
  };
  // A CR that ends the record with the LF after it, or alone at the very
  // end of the input.
  const auto line_end_cr = [&](const char *at) {
    return *at == '\r' && ((at + 1 < end && at[1] == '\n') || (at + 1 == end && eof));
  };
  p += skip;
  for (;;) {  // at the start of a field; p <= end
    if (count >= needed) {
      // The fields past the last one kept: without a quote before the
      // line feed, the record ends there; else go on field by field.
      const char *const q = find_either(p, '\n', '"');
      if (*q == '\n') {
        if (q == end && !eof) return Parsed::incomplete;
        p = q;
        break;
      }
    }
    CsvSpan span;
    if (p < end && *p == '"') {
      const char *q = p + 1;
      for (;;) {
        q = static_cast<const char *>(std::memchr(q, '"', static_cast<std::size_t>(end - q)));
        if (q == nullptr) {
          if (!eof) return Parsed::incomplete;
          flag(CsvStatus::unterminated_quote);
          q = end;
          break;
        }
        if (q + 1 == end && !eof) return Parsed::incomplete;  // "" or the closing one?
        if (q + 1 < end && q[1] == '"') {
          q += 2;
          continue;
        }
        ++q;  // past the closing quote
        break;
      }
      line_feeds += std::count(p, q, '\n');
      span = {p, q, true};
      p = q;
      if (p < end && *p != delimiter && *p != '\n' && !line_end_cr(p)) {
        if (*p == '\r' && p + 1 == end && !eof) return Parsed::incomplete;
        // Text after the closing quote: an error; the field runs on to the
        // next delimiter or line end, where a lenient reader ends it too.
        flag(CsvStatus::text_after_quote);
        p = find_either(p, delimiter, '\n');
        if (p == end && !eof) return Parsed::incomplete;
        span.end = p;
        if (p > span.begin && line_end_cr(p - 1)) --span.end;
      }
    } else {
      const char *const e = find_either(p, delimiter, '\n');
      if (e == end && !eof) return Parsed::incomplete;
      span = {p, e, false};
      if (e > p && line_end_cr(e - 1)) --span.end;
      p = e;
    }
    if (count < needed) spans_.push_back(span);
    ++count;
    if (p == end) break;
    if (*p == delimiter) {
      ++p;
      continue;
    }
    if (*p == '\r') ++p;  // of a CRLF (line_end_cr held)
    break;
  }
  // p is at the record's LF, or at the end of the input.
  out.end = p < end ? p + 1 : end;
  out.fields = count;
  out.span = spans_.data();
  line_ += line_feeds + 1;
  return Parsed::record;
}

std::size_t CsvReader::Walk::run(const char *p, const char *end, char delimiter,
                                 bool &done) noexcept {
  const char *const from = p;
  done = false;
  for (; p < end; ++p) {
    const char c = *p;
    switch (state) {
      case field_start:
        if (c == '"') {
          state = quoted;
          continue;
        }
        state = unquoted;
        [[fallthrough]];
      case unquoted:
      case quote_in_quoted:
        if (state == quote_in_quoted && c == '"') {
          state = quoted;  // "" inside a quoted field
        } else if (c == delimiter) {
          state = field_start;
        } else if (c == '\n') {
          ++line_feeds;
          done = true;
          return static_cast<std::size_t>(p + 1 - from);
        } else {
          state = unquoted;
        }
        break;
      case quoted:
        if (c == '"') state = quote_in_quoted;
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
