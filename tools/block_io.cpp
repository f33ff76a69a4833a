// The system calls behind BlockWriter and LineReader: whole-block write(2)
// and read(2), resumed after a signal.  No shared state.
#include "block_io.h"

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

long LineReader::read_some(int fd, char *into, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd, into, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -static_cast<long>(errno);
  }
}

}  // namespace temprix_cli
