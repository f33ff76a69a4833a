// Large-block input and output for the streaming check: a reader of blocks
// of whole lines from a file descriptor and a block writer to one.  Each
// holds one fixed buffer for its whole life, so memory stays constant
// whatever the input size, and a system call moves a whole block, never a
// line.  No shared state.
#pragma once

#include <cstddef>
#include <cstdint>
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
    if (n >= kCapacity / 4) {  // large: written from where it is, after what is held
      flush();
      write_all(fd_, text, n);
      return;
    }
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

// Reads a file descriptor in blocks of whole lines (ended by LF; the last
// line of the input may lack its end), for the check to split and parse
// elsewhere.  The bytes of a line that cannot fit a block are not kept: a
// line of more than kMaxLine + 1 bytes before its LF (a CR may follow the
// last byte kept) is marked at the end of its block and skipped up to its
// LF.  Holds at most kMaxLine + 1 bytes of its own between blocks.
class BlockReader {
 public:
  // The input bytes of a block, and the size of a buffer that holds one.
  static constexpr std::size_t kBlock = std::size_t{1} << 18;  // 256 KiB
  static constexpr std::size_t kCapacity = kBlock + kMaxLine + 3;

  struct Fill {
    std::size_t size = 0;        // bytes of whole lines at the buffer's start
    bool overlong_tail = false;  // then one line longer than kMaxLine, not held
    bool end = false;            // the input has ended (after these lines)
    int error = 0;               // the errno of a failed read (after these lines)
  };

  explicit BlockReader(int fd) : fd_(fd), carry_(new char[kMaxLine + 2]) {}

  // Fills `buffer` (kCapacity bytes) with the next lines.  After a Fill
  // with `end` or `error` set, nothing more is read.  A read that returns
  // less than asked for (a pipe, a terminal) hands on what it has as soon
  // as that holds a whole line and no more input is waiting, so lines
  // typed at a terminal are answered at once.
  Fill fill(char *buffer);

 private:
  static long read_some(int fd, char *into, std::size_t n);  // -errno on error
  static bool input_waiting(int fd);

  int fd_;
  std::unique_ptr<char[]> carry_;  // the start of a line the last block cut
  std::size_t carry_length_ = 0;
  bool skipping_ = false;          // inside an over-long line, up to its LF
};

// The lines of a regular file that start in [offset, offset + length), with
// length at most BlockReader::kBlock, read with pread(2): the blocks of one
// file are read by several threads at once, each finding its own first and
// last line, so that together they hand on every line once and in the same
// blocks whatever the number of threads.  The input is the file's bytes
// [input_start, input_end) as it was opened: a line starts at input_start,
// the last line ends at input_end, and bytes past it are not read.  A line
// that starts in the range and has more than kMaxLine + 1 bytes before its
// LF is marked, not held.  A file found shorter than input_end where the
// range needs its bytes has shrunk since it was opened: no lines then, as
// the last of them may be cut.
struct RangeFill {
  std::size_t begin = 0;       // the lines are buffer[begin, begin + size)
  std::size_t size = 0;
  bool overlong_tail = false;  // then one line longer than kMaxLine, not held
  int error = 0;               // the errno of a failed read; no lines then
  bool shrank = false;         // the file is shorter than input_end; no lines then
};
RangeFill read_range(int fd, std::uint64_t input_start, std::uint64_t input_end,
                     std::uint64_t offset, std::size_t length,
                     char *buffer);  // buffer: BlockReader::kCapacity bytes

}  // namespace temprix_cli
