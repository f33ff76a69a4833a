// The system calls behind BlockWriter and BlockReader: whole-block write(2)
// and read(2), resumed after a signal, and where BlockReader cuts a block.
// No shared state.
#include "block_io.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "cli.h"

namespace temprix_cli {

void BlockWriter::write_all(int fd, const char *data, std::size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw Failure{std::string("write error: ") + std::strerror(errno)};
    }
    data += written;
    n -= static_cast<std::size_t>(written);
  }
}

BlockReader::Fill BlockReader::fill(char *buffer) {
  Fill f;
  std::size_t end = carry_length_;  // bytes held: [0, end)
  std::memcpy(buffer, carry_.get(), end);
  carry_length_ = 0;
  std::size_t lines_end = 0;  // one past the last LF held; the carry has none
  for (;;) {
    const std::size_t asked = kCapacity - end;
    const long got = read_some(fd_, buffer + end, asked);
    if (got < 0) {
      f.error = static_cast<int>(-got);
      f.size = lines_end;  // a line cut by the error is not handed on
      return f;
    }
    if (got == 0) {
      f.end = true;
      f.size = end;  // with the last line, which has no LF
      return f;
    }
    char *const fresh = buffer + end;
    std::size_t n = static_cast<std::size_t>(got);
    if (skipping_) {
      const auto *lf = static_cast<const char *>(std::memchr(fresh, '\n', n));
      if (lf == nullptr) continue;
      skipping_ = false;
      n = static_cast<std::size_t>(fresh + n - (lf + 1));
      std::memmove(fresh, lf + 1, n);
    }
    if (const void *lf = ::memrchr(fresh, '\n', n); lf != nullptr)
      lines_end = static_cast<std::size_t>(static_cast<const char *>(lf) - buffer) + 1;
    end += n;
    if (end == kCapacity) break;
    if (static_cast<std::size_t>(got) < asked && lines_end != 0 && !input_waiting(fd_)) break;
  }
  f.size = lines_end;
  // What follows the last LF starts the next block, unless it is already
  // too long to be accepted: then it is marked and skipped to its LF.
  const std::size_t rest = end - lines_end;
  if (rest > kMaxLine + 1) {
    f.overlong_tail = true;
    skipping_ = true;
  } else {
    std::memcpy(carry_.get(), buffer + lines_end, rest);
    carry_length_ = rest;
  }
  return f;
}

RangeFill read_range(int fd, std::uint64_t input_start, std::uint64_t input_end,
                     std::uint64_t offset, std::size_t length, char *buffer) {
  RangeFill f;
  // From the byte before the range, which says whether a line starts at
  // its first byte, to kMaxLine + 2 bytes past it, which hold the end of
  // any line that starts in the range and is short enough to be accepted;
  // none past the input's end.  The range lies within the input.
  const std::size_t lead = offset > input_start ? 1 : 0;
  const std::uint64_t from = offset - lead;
  const std::size_t most = lead + length + kMaxLine + 2;  // <= kCapacity
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(most, input_end - from));
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::pread(fd, buffer + got, wanted - got, static_cast<off_t>(from + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      f.error = errno;
      return f;
    }
    if (n == 0) {  // the end of the file, before the end it had
      f.shrank = true;
      return f;
    }
    got += static_cast<std::size_t>(n);
  }
  const bool at_end = from + wanted == input_end;  // the input's last byte is held
  const std::size_t range_end = lead + length;  // in the buffer, <= got
  // The first line that starts in the range.
  std::size_t first = 0;
  if (lead != 0) {
    const auto *lf = static_cast<const char *>(std::memchr(buffer, '\n', range_end - 1));
    if (lf == nullptr) return f;  // inside a line that started before
    first = static_cast<std::size_t>(lf - buffer) + 1;
  }
  // The end of the last line that starts in the range: the first LF from
  // the range's last byte on, or the end of the file.
  const auto *lf = static_cast<const char *>(
      std::memchr(buffer + range_end - 1, '\n', got - (range_end - 1)));
  std::size_t last = 0;
  if (lf != nullptr) {
    last = static_cast<std::size_t>(lf - buffer) + 1;
  } else if (at_end) {
    last = got;  // the last line of the file, without its LF
  } else {
    // The line holding the range's last byte has more than kMaxLine + 1
    // bytes before its LF.
    const void *before = first < range_end - 1
                             ? ::memrchr(buffer + first, '\n', range_end - 1 - first)
                             : nullptr;
    last = before != nullptr ? static_cast<std::size_t>(static_cast<const char *>(before) - buffer) + 1
                             : first;
    f.overlong_tail = true;
  }
  f.begin = first;
  f.size = last - first;
  return f;
}

bool BlockReader::input_waiting(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0;
}

long BlockReader::read_some(int fd, char *into, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, into, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -static_cast<long>(errno);
  }
}

}  // namespace temprix_cli
