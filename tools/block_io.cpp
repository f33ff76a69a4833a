// The system calls behind BlockWriter and BlockReader: whole-block write(2)
// and read(2), resumed after a signal, and where BlockReader cuts a block.
// No shared state.
#include "block_io.h"

#include <poll.h>
#include <unistd.h>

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
