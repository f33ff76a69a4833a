// Large-block input and output for the streaming check: a line reader over
// a file descriptor and a block writer to one.  Each holds one fixed buffer
// for its whole life, so memory stays constant whatever the input size, and
// a system call moves a whole block, never a line.  No shared state.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace temprix_cli {

// The longest line the check accepts, line end not counted.  A date text
// is at most a few dozen characters; a longer line is reported as such.
inline constexpr std::size_t kMaxLine = 4096;

// Writes to `fd` in blocks of kCapacity bytes.  Throws Failure on a write
// error (write_all, in block_io.cpp).
class BlockWriter {
 public:
  static constexpr std::size_t kCapacity = std::size_t{1} << 18;  // 256 KiB

  explicit BlockWriter(int fd) : fd_(fd), buffer_(new char[kCapacity]) {}
  ~BlockWriter() = default;
  BlockWriter(const BlockWriter &) = delete;
  BlockWriter &operator=(const BlockWriter &) = delete;

  // Room for `n` more bytes (n <= kCapacity), flushing first if needed.
  char *reserve(std::size_t n) {
    if (kCapacity - length_ < n) flush();
    return buffer_.get() + length_;
  }
  void commit(std::size_t n) noexcept { length_ += n; }

  void put(const char *text, std::size_t n) {
    while (n > 0) {
      const std::size_t room = kCapacity - length_;
      const std::size_t part = n < room ? n : room;
      std::memcpy(buffer_.get() + length_, text, part);
      length_ += part;
      text += part;
      n -= part;
      if (length_ == kCapacity) flush();
    }
  }
  void put(char c) {
    *reserve(1) = c;
    commit(1);
  }

  void flush() {
    write_all(fd_, buffer_.get(), length_);
    length_ = 0;
  }

 private:
  static void write_all(int fd, const char *data, std::size_t n);

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t length_ = 0;
};

// Splits the bytes of a file descriptor into lines ended by LF or CRLF (the
// last line may lack its end) and hands each to a callback as a
// NUL-terminated text in the reader's buffer, line end removed.  The text
// is valid until the callback returns.
class LineReader {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;  // 1 MiB per read

  LineReader() : buffer_(new char[kBlock + kMaxLine + 2]) {}

  // on_line(char *text, std::size_t length, long line_number) for each line
  // of at most kMaxLine bytes; on_overlong(long line_number) for a longer
  // one, whose bytes are skipped.  Returns 0, or the errno of a failed
  // read (the lines before it have been handed on).
  template <class OnLine, class OnOverlong>
  int read_lines(int fd, OnLine &&on_line, OnOverlong &&on_overlong);

 private:
  static long read_some(int fd, char *into, std::size_t n);  // -errno on error

  std::unique_ptr<char[]> buffer_;
};

// Bit i set for each LF among the 64 bytes at p.
inline std::uint64_t line_feeds_64(const char *p) noexcept {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == '\n') << i;
  return mask;
#endif
}

// The same for the n < 64 bytes at p.
inline std::uint64_t line_feeds_tail(const char *p, std::size_t n) noexcept {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < n; ++i) mask |= static_cast<std::uint64_t>(p[i] == '\n') << i;
  return mask;
}

template <class OnLine, class OnOverlong>
int LineReader::read_lines(int fd, OnLine &&on_line, OnOverlong &&on_overlong) {
  char *const buffer = buffer_.get();
  std::size_t end = 0;    // bytes held: [0, end)
  long line_number = 0;
  bool skipping = false;  // inside an over-long line, up to its LF

  // A complete line [line, line + length), LF excluded; `line[length]` may
  // be overwritten.
  const auto deliver = [&](char *line, std::size_t length) {
    ++line_number;
    if (length > 0 && line[length - 1] == '\r') --length;
    if (length > kMaxLine) {
      on_overlong(line_number);
      return;
    }
    line[length] = '\0';
    on_line(line, length, line_number);
  };

  for (;;) {
    const long got = read_some(fd, buffer + end, kBlock);
    if (got < 0) return static_cast<int>(-got);
    if (got == 0) break;
    end += static_cast<std::size_t>(got);

    char *start = buffer;  // the start of the current line
    char *const stop = buffer + end;
    // The LFs of 64 bytes at a time, as a bit mask: lines are a few bytes
    // long, so one scan serves several lines where memchr would be called
    // once a line.
    for (char *block = buffer; block < stop; block += 64) {
      const std::size_t n = static_cast<std::size_t>(stop - block);
      std::uint64_t lfs = n >= 64 ? line_feeds_64(block) : line_feeds_tail(block, n);
      while (lfs != 0) {
        char *const lf = block + std::countr_zero(lfs);
        lfs &= lfs - 1;
        if (skipping)
          skipping = false;  // the end of the over-long line: nothing to hand on
        else
          deliver(start, static_cast<std::size_t>(lf - start));
        start = lf + 1;
      }
    }
    // What is left has no LF yet.  More than kMaxLine + 1 bytes (a CR may
    // follow the last one) cannot become an accepted line: report it now
    // and skip to its LF, so the buffer never holds more than one block and
    // one line.
    std::size_t rest = static_cast<std::size_t>(stop - start);
    if (skipping) {
      rest = 0;
    } else if (rest > kMaxLine + 1) {
      on_overlong(++line_number);
      skipping = true;
      rest = 0;
    }
    std::memmove(buffer, start, rest);
    end = rest;
  }
  if (end > 0 && !skipping) deliver(buffer, end);  // a last line without LF
  return 0;
}

}  // namespace temprix_cli
