// Standard output and standard error of check and check --csv: the one
// output flusher and the one diagnostic writer the two share.  Both write
// through a BlockWriter a block at a time, except on a terminal, where
// each result and each diagnostic is written as soon as it is whole, so
// that they show in the order of the input.  No shared state.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "block_io.h"

namespace temprix_cli {

// Writes the decimal digits of n and returns their count (at most 20); for
// the line numbers of diagnostics.
inline std::size_t put_decimal(char *out, std::uint64_t n) noexcept {
  char digits[20];
  std::size_t k = sizeof digits;
  do {
    digits[--k] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  std::memcpy(out, digits + k, sizeof digits - k);
  return sizeof digits - k;
}

// A stream the tool writes in blocks: results (standard output) or
// diagnostics (standard error).
class Output {
 public:
  explicit Output(int fd) : writer_(fd), terminal_(isatty(fd) == 1) {}

  BlockWriter &writer() noexcept { return writer_; }
  bool terminal() const noexcept { return terminal_; }

  // After a whole result, record or diagnostic: on a terminal it is
  // written now.  Throws Failure on a write error, as BlockWriter does.
  void piece_done() {
    if (terminal_) writer_.flush();
  }
  void flush() { writer_.flush(); }
  // After an error of another stream: gets what is held out if it can.
  void flush_quietly() noexcept {
    try {
      writer_.flush();
    } catch (...) {
    }
  }

 private:
  BlockWriter writer_;
  bool terminal_;
};

// Diagnostics, one a line, on standard error: "NAME:LINE: what" about the
// data, or a message of the tool's own ("temprix: NAME: ..."), each after
// the results of the lines before it.
class Diagnostics {
 public:
  explicit Diagnostics(Output &results) : results_(results), err_(STDERR_FILENO) {}

  // Starts "NAME:LINE: " and returns the writer for the rest, which end()
  // closes.  On a terminal the results before it are written first.
  BlockWriter &begin(const char *name, std::size_t name_length, std::uint64_t line) {
    results_.piece_done();
    BlockWriter &w = err_.writer();
    w.put(name, name_length);
    char *p = w.reserve(24);
    std::size_t k = 0;
    p[k++] = ':';
    k += put_decimal(p + k, line);
    p[k++] = ':';
    p[k++] = ' ';
    w.commit(k);
    return w;
  }
  // Ends the diagnostic; with_line_end false when its text held its own.
  void end(bool with_line_end = true) {
    if (with_line_end) err_.writer().put('\n');
    err_.piece_done();
  }
  // A whole message with its line end.
  void message(const std::string &text) {
    results_.piece_done();
    err_.writer().put(text.data(), text.size());
    err_.piece_done();
  }

  bool terminal() const noexcept { return err_.terminal(); }
  void flush() { err_.flush(); }
  void flush_quietly() noexcept { err_.flush_quietly(); }

 private:
  Output &results_;
  Output err_;
};

}  // namespace temprix_cli
