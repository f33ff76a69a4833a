// Large-block input and output for the streaming check: a line reader over
// a file descriptor and a block writer to one.  Each holds one fixed buffer
// for its whole life, so memory stays constant whatever the input size, and
// a system call moves a whole block, never a line.  No shared state.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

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

    char *start = buffer;
    char *const stop = buffer + end;
    while (char *lf = static_cast<char *>(std::memchr(start, '\n', static_cast<std::size_t>(stop - start)))) {
      if (skipping)
        skipping = false;  // the end of the over-long line: nothing to hand on
      else
        deliver(start, static_cast<std::size_t>(lf - start));
      start = lf + 1;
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
