// Reading a profile file whole, up to TEMPRIX_PROFILE_FILE_MAX bytes (see
// profile_store.h).  A file that never ends (/dev/zero, a FIFO that a
// writer keeps filling) or only claims to be small (one that grows while it
// is read) stops at the first byte past the limit, so memory stays bounded
// whatever the path names.  No shared state.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/linux/profile_store.h"
#include "temprix.h"

namespace temprix::platform {
namespace {

constexpr std::size_t kLimit = TEMPRIX_PROFILE_FILE_MAX;
// The buffer never holds more than the limit and one byte: that byte, read,
// is what tells a file at the limit from a larger one.
constexpr std::size_t kMostHeld = kLimit + 1;
constexpr std::size_t kFirstChunk = 64 * 1024;

class Descriptor {
 public:
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileStatus read_profile_file(const char *path, char *&data, std::size_t &size,
                             int &error_number) noexcept {
  const Descriptor file(open(path, O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    error_number = errno;
    return FileStatus::kSystemError;
  }
  // A regular file says its size: one past the limit is refused unread, and
  // one within it gets a buffer of its size and one byte (to see it end).
  std::size_t capacity = kFirstChunk;
  struct stat status {};
  if (fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode)) {
    if (status.st_size > static_cast<off_t>(kLimit)) return FileStatus::kTooLarge;
    capacity = static_cast<std::size_t>(status.st_size) + 1;  // <= kMostHeld
    if (capacity < 4096) capacity = 4096;  // /proc files say 0 and are not empty
  }

  char *buffer = static_cast<char *>(std::malloc(capacity));
  if (buffer == nullptr) return FileStatus::kOutOfMemory;
  std::size_t used = 0;
  for (;;) {
    if (used == capacity) {
      if (capacity == kMostHeld) {
        std::free(buffer);
        return FileStatus::kTooLarge;
      }
      const std::size_t grown = capacity > kMostHeld / 2 ? kMostHeld : capacity * 2;
      char *larger = static_cast<char *>(std::realloc(buffer, grown));
      if (larger == nullptr) {
        std::free(buffer);
        return FileStatus::kOutOfMemory;
      }
      buffer = larger;
      capacity = grown;
    }
    const ssize_t n = read(file.get(), buffer + used, capacity - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      error_number = errno;
      std::free(buffer);
      return FileStatus::kSystemError;
    }
    used += static_cast<std::size_t>(n);  // <= capacity
  }
  data = buffer;
  size = used;
  return FileStatus::kRead;
}

}  // namespace temprix::platform
