// Opening the inputs of check and check --csv (input.h).  No shared state.
#include "input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli.h"

namespace temprix_cli {

// Opens a path or standard input, asks the system for its kind, size and position, and records in
// Input the byte range to read; shrank_message later quotes the recorded end as the size at
// opening.
int open_input(const std::string &path, Input &input) {
  input = Input{};
  input.is_stdin = path == "-";
  input.name = input.is_stdin ? "(standard input)" : display_name(path);
  input.fd = input.is_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input.fd < 0) return errno;
  ::posix_fadvise(input.fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; failure is harmless
  struct stat st;
  const off_t here = ::lseek(input.fd, 0, SEEK_CUR);
  // A pipe fails the lseek (-1) and so stays unsized. Standard input already 100 bytes into a
  // 4096-byte file gives start 100 and end 4096; standing at or past the end, it is unsized too.
  input.sized = ::fstat(input.fd, &st) == 0 && S_ISREG(st.st_mode) && here >= 0 &&
                st.st_size > here;
  if (input.sized) {
    input.start = static_cast<std::uint64_t>(here);
    input.end = static_cast<std::uint64_t>(st.st_size);
  }
  return 0;
}

void close_input(Input &input) noexcept {
  if (!input.is_stdin && input.fd >= 0) ::close(input.fd);
  // A second call then finds -1 and closes nothing.
  input.fd = -1;
}

std::string shrank_message(const std::string &name, std::uint64_t size) {
  return "temprix: " + name + ": the file shrank while it was read (it had " +
         std::to_string(size) + " bytes when opened); the rest of it is not checked\n";
}

std::string shrank_message(const Input &input) { return shrank_message(input.name, input.end); }

}  // namespace temprix_cli
