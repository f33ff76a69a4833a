// Opening the inputs of check and check --csv: a file by name or standard
// input as "-", with what the readers need to know of it.  Only this file
// and the readers call the system for input.
#pragma once

#include <cstdint>
#include <string>

namespace temprix_cli {

// One open input.  A regular file of known size is read as it was when it
// was opened: from where it stood (standard input may stand past its
// start) up to the size it had then.  Bytes added later are not read; a
// file that turns out shorter than that size shrank while it was read
// (another program truncated or rewrote it), and what was read of it
// cannot be trusted to end on a whole line.  Any other input (a pipe, a
// terminal, a file of size 0 such as those under /proc) is read to its
// end.
struct Input {
  int fd = -1;
  std::string name;        // the path, or "(standard input)"
  bool is_stdin = false;
  bool sized = false;      // a regular file of known size: start and end hold
  std::uint64_t start = 0; // where reading begins
  std::uint64_t end = 0;   // the size when it was opened
};

// Opens the input of `path` ("-": standard input) and returns 0, or the
// errno of the failed open.
int open_input(const std::string &path, Input &input);

// Closes it (standard input stays open).
void close_input(Input &input) noexcept;

// The diagnostic of an input that shrank, with its line end.
std::string shrank_message(const Input &input);
std::string shrank_message(const std::string &name, std::uint64_t size);

}  // namespace temprix_cli
