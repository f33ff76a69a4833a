// Reading RFC 4180 records from a file descriptor for check --csv: fields
// split by a one-byte delimiter, a field that starts with a quote runs to
// the closing quote ("" inside it is one quote; delimiters and line breaks
// inside it are data), records end in LF or CRLF, the last one may lack
// its end.  Each record is handed on whole, as its raw bytes in the
// reader's buffer, with the spans of its first fields, so that a writer
// can copy every byte it does not replace.  No shared state.
//
// Memory: one buffer, grown to hold the longest record (at most
// kMaxRecord bytes) plus one read block, and one span for each field
// asked for (select), whatever its number.  A longer record is not held:
// it is handed on in pieces, as raw bytes only (on_overlong).
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  std::size_t fields;    // fields found, counted up to the last one selected
  CsvStatus status;
  std::size_t bad_field; // 0-based, for a status other than ok
  const CsvSpan *span;   // span[j]: field selected[j], for those below `fields`
};

// Told of every field of a record, in order (the header's, whose names are
// looked for); `restart` when the reader parses the record again from its
// start, having read more of it.
class CsvFieldSink {
 public:
  virtual void restart() = 0;
  virtual void field(std::size_t index, const CsvSpan &span) = 0;

 protected:
  ~CsvFieldSink() = default;
};

class CsvReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;  // 1 MiB per read
  // Room kept after the data: a line feed as the scanners' sentinel and
  // whole 16-byte loads past it.
  static constexpr std::size_t kPad = 64;
  static_assert(kPad >= 32, "parse() loads 32 bytes from any held position");

  explicit CsvReader(char delimiter) : delimiter_(delimiter) {}

  // The fields whose spans a record keeps: 0-based, ascending, no two
  // alike, at least one.  Fields past the last are only skipped.  The
  // callback may select others between records.
  void select(const std::vector<std::size_t> &fields) {
    selected_ = fields;
    picked_.resize(fields.size());
    needed_ = fields.back() + 1;
    sink_ = nullptr;
  }
  // Every field of the records from now on goes to the sink instead, and
  // the records keep no spans (for the header).
  void select_every_field(CsvFieldSink &sink) {
    selected_.clear();
    needed_ = SIZE_MAX;
    sink_ = &sink;
  }

  // Reads the whole input.  on_record(const CsvRecord &) -> bool for each
  // record held whole (false stops the reading of this input): its bytes
  // lie in the reader's writable buffer with at least one byte after each
  // span, and the callback may overwrite the byte at a span's end if it
  // puts it back before it returns; on_overlong(long line) once for a
  // record longer than kMaxRecord, then on_raw(const char *, std::size_t)
  // with its bytes in order.  A UTF-8 byte order mark at the start of the
  // input belongs to the first record's bytes but not to its first field.
  // `size`: the input's bytes when it was opened, of which no more are
  // read, or kUnknownSize (a pipe) to read to the end.  Returns 0, the
  // errno of a failed read, or kShrank when the input ended before `size`
  // bytes (then the last record read is not handed on: it may be cut).
  static constexpr std::uint64_t kUnknownSize = UINT64_MAX;
  static constexpr int kShrank = -1;
  template <class OnRecord, class OnOverlong, class OnRaw>
  int read(int fd, std::uint64_t size, OnRecord &&on_record, OnOverlong &&on_overlong,
           OnRaw &&on_raw);

 private:
  // What parse() found at the start of the held bytes.
  enum class Parsed { record, incomplete };

  Parsed parse(const char *p, const char *end, bool eof, std::size_t skip, CsvRecord &out);
  static long read_some(int fd, char *into, std::size_t n);  // -errno on error
  // read_some within the `size` of read(): 0 at that size, and shrank_ set
  // when the input ends before it.
  long read_input(int fd, char *into, std::size_t n) {
    if (remaining_ < n) n = static_cast<std::size_t>(remaining_);
    if (n == 0) return 0;
    const long got = read_some(fd, into, n);
    if (got == 0 && remaining_ != kUnknownSize) shrank_ = true;
    if (got > 0 && remaining_ != kUnknownSize) remaining_ -= static_cast<std::uint64_t>(got);
    return got;
  }

  // A byte-at-a-time walk of a record too long to hold, to find its end;
  // returns the bytes of [p, end) that belong to it and sets done when the
  // record ends within them.
  struct Walk {
    enum State : std::uint8_t { at_field_start, in_unquoted, in_quoted, after_quote_in_quoted };
    State state = at_field_start;
    long line_feeds = 0;  // those of the record, its end included
    std::size_t run(const char *p, const char *end, char delimiter, bool &done) noexcept;
  };

  // Spans of the records parse() takes on its fast path, which keeps the
  // first fields, at most kFastFields, before it picks the selected ones.
  static constexpr std::size_t kFastFields = 16;
  CsvSpan fast_[kFastFields];

  char delimiter_;
  std::vector<char> buffer_;
  std::vector<std::size_t> selected_{0};
  std::vector<CsvSpan> picked_ = std::vector<CsvSpan>(1);  // span of selected_[j]
  std::size_t needed_ = 1;         // selected_.back() + 1; SIZE_MAX for a sink
  CsvFieldSink *sink_ = nullptr;
  long line_ = 1;
  std::uint64_t remaining_ = kUnknownSize;  // bytes of the input not read yet
  bool shrank_ = false;
};

// The first byte at or after p that is a or b.  The caller guarantees one
// (the reader's line-feed sentinel at the end of the held bytes, with
// kPad readable bytes after it), so the scan needs no bound: it reads
// whole 16-byte blocks, at most 15 bytes past the byte it finds.
inline const char *csv_find_either(const char *p, char a, char b) noexcept {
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

// A record starts at p (its first field at p + skip, after a byte order
// mark); [p, end) are the held bytes, end[0] the sentinel LF.  Until eof,
// a record that reaches `end` may go on in bytes not read yet: then
// incomplete, and the caller reads more and parses it again.
inline CsvReader::Parsed CsvReader::parse(const char *p, const char *end, bool eof,
                                   std::size_t skip, CsvRecord &out) {
  const char delimiter = delimiter_;
  out.begin = p;
  out.line = line_;
  out.status = CsvStatus::ok;
  out.bad_field = 0;
  if (sink_ != nullptr) sink_->restart();
  const std::size_t needed = needed_;
  std::size_t count = 0;
  std::size_t next = 0;  // the next of selected_ to be found
  long line_feeds = 0;  // inside quoted fields
  const auto flag = [&](CsvStatus status) {
    if (out.status == CsvStatus::ok) {
      out.status = status;
      out.bad_field = count;
    }
  };
  p += skip;
#if defined(__SSE2__)
  // The common record: its LF within 32 bytes and no quote before it.
  // Its fields end at the delimiters of one mask (32 bytes from p lie
  // within the held bytes and kPad, and the sentinel stops the LF mask).
  if (needed <= kFastFields) {
    const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
    const auto mask = [](__m128i x, char c) {
      return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(c))));
    };
    const std::uint32_t lfs = mask(lo, '\n') | mask(hi, '\n') << 16;
    if (lfs != 0) {
      const int at = std::countr_zero(lfs);  // [0, 31]
      const std::uint32_t before = (std::uint32_t{1} << at) - 1;
      const std::uint32_t quotes = (mask(lo, '"') | mask(hi, '"') << 16) & before;
      if (quotes == 0 && p + at < end) {
        std::uint32_t delimiters = (mask(lo, delimiter) | mask(hi, delimiter) << 16) & before;
        int from = 0;
        for (;;) {
          if (delimiters == 0) {  // the last field, up to the line end
            const int to = at > from && p[at - 1] == '\r' ? at - 1 : at;
            fast_[count++] = {p + from, p + to, false};
            break;
          }
          const int to = std::countr_zero(delimiters);
          delimiters &= delimiters - 1;
          fast_[count++] = {p + from, p + to, false};
          from = to + 1;
          if (count == needed) break;
        }
        out.end = p + at + 1;
        out.fields = count;
        for (std::size_t j = 0; j < selected_.size() && selected_[j] < count; ++j)
          picked_[j] = fast_[selected_[j]];
        out.span = picked_.data();
        ++line_;
        return Parsed::record;
      }
    }
  }
#endif
  // A CR that ends the record with the LF after it, or alone at the very
  // end of the input.
  const auto line_end_cr = [&](const char *at) {
    return *at == '\r' && ((at + 1 < end && at[1] == '\n') || (at + 1 == end && eof));
  };
  for (;;) {  // at the start of a field; p <= end
    if (count >= needed) {
      // The fields past the last one kept: without a quote before the
      // line feed, the record ends there; else go on field by field.
      const char *const q = csv_find_either(p, '\n', '"');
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
        p = csv_find_either(p, delimiter, '\n');
        if (p == end && !eof) return Parsed::incomplete;
        span.end = p;
        if (p > span.begin && line_end_cr(p - 1)) --span.end;
      }
    } else {
      const char *const e = csv_find_either(p, delimiter, '\n');
      if (e == end && !eof) return Parsed::incomplete;
      span = {p, e, false};
      if (e > p && line_end_cr(e - 1)) --span.end;
      p = e;
    }
    if (next < selected_.size() && selected_[next] == count) picked_[next++] = span;
    if (sink_ != nullptr) sink_->field(count, span);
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
  out.span = picked_.data();
  line_ += line_feeds + 1;
  return Parsed::record;
}

template <class OnRecord, class OnOverlong, class OnRaw>
int CsvReader::read(int fd, std::uint64_t size, OnRecord &&on_record, OnOverlong &&on_overlong,
                    OnRaw &&on_raw) {
  if (buffer_.size() < 2 * kBlock + kPad) buffer_.assign(2 * kBlock + kPad, '\0');
  line_ = 1;
  remaining_ = size;
  shrank_ = false;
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
    const long got = read_input(fd, buffer_.data() + end, buffer_.size() - kPad - end);
    if (got < 0) return static_cast<int>(-got);
    if (shrank_) return kShrank;
    if (got == 0) eof = true;
    end += static_cast<std::size_t>(got);

    char *const b = buffer_.data();
    b[end] = '\n';  // the scanners' sentinel
    while (begin < end) {
      std::size_t skip = 0;
      if (first) {
        if (end - begin < 3 && !eof) break;
        if (end - begin >= 3 && std::memcmp(b + begin, "\xEF\xBB\xBF", 3) == 0) skip = 3;
        // A byte order mark and nothing else: an empty input, copied.
        if (skip == 3 && eof && end - begin == 3) {
          on_raw(static_cast<const char *>(b + begin), std::size_t{3});
          return 0;
        }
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
      const long more = read_input(fd, b, buffer_.size() - kPad);
      if (more < 0) return static_cast<int>(-more);
      if (shrank_) return kShrank;
      if (more == 0) return 0;  // the record ran to the end of the input
      begin = 0;
      end = static_cast<std::size_t>(more);
    }
    line_ += walk.line_feeds;
  }
}

}  // namespace temprix_cli
