// The streaming check: one result a line for every line of the files (or
// of standard input), and a diagnostic for each line that names no real
// date.  One input buffer and two output buffers serve the whole run; the
// per-line path makes no system call and allocates nothing.  Reads the
// library's settings; to tell a malformed line from an impossible date it
// moves the base year for one call and puts it back.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "block_io.h"
#include "cli.h"
#include "output_format.h"
#include "quote.h"
#include "temprix.h"
#include "trim.h"

namespace temprix_cli {
namespace {

// Writes the decimal digits of n and returns their count (at most 20); for
// the line numbers of diagnostics.
std::size_t put_decimal(char *out, std::uint64_t n) noexcept {
  char digits[20];
  std::size_t k = sizeof digits;
  do {
    digits[--k] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  std::memcpy(out, digits + k, sizeof digits - k);
  return sizeof digits - k;
}

constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

class Checker {
 public:
  explicit Checker(const Options &o)
      : results_(o), quiet_(o.quiet), strict_(o.strict), trim_(o.trim), out_(STDOUT_FILENO),
        err_(STDERR_FILENO), out_to_terminal_(isatty(STDOUT_FILENO) == 1),
        err_to_terminal_(isatty(STDERR_FILENO) == 1) {
    // A date in the current form, for the malformed-line diagnostic; none
    // when no text has the strict form (a pattern without its separator).
    char example[TEMPRIX_DATE_TEXT_MAX];
    TODATE(example, 150186);  // 25 December 1993
    if (temprix_tojul_strict(example) != 0) example_ = example;
  }

  // Checks every line of an open file; returns 0 or the errno of a failed
  // read.
  int check(int fd, const char *name) {
    name_ = name;
    name_length_ = std::strlen(name);
    return reader_.read_lines(
        fd, [this](char *text, std::size_t length, long line) { on_line(text, length, line); },
        [this](long line) { on_overlong(line); });
  }

  // A diagnostic about a whole input ("temprix: NAME: reason").
  void input_error(const std::string &name, const char *reason) {
    const std::string message = "temprix: " + name + ": " + reason + "\n";
    err_.put(message.data(), message.size());
    if (err_to_terminal_) err_.flush();
  }

  bool any_failed() const noexcept { return failed_; }

  void flush() {
    out_.flush();
    err_.flush();
  }
  // After an output error: gets the diagnostics out if it can.
  void flush_diagnostics_quietly() noexcept {
    try {
      err_.flush();
    } catch (...) {
    }
  }

 private:
  void on_line(char *text, std::size_t length, long line) {
    if (trim_) {  // before either reading, strict included
      trim_blanks(text, length);
      text[length] = '\0';
    }
    std::int32_t n;
    if (strict_) {
      // A NUL byte would hide the rest of the line from the library.
      n = std::memchr(text, '\0', length) != nullptr ? 0 : temprix_tojul_strict(text);
    } else {
      n = TOJUL(text);
    }
    if (!quiet_) put_result(n);
    if (n == 0) [[unlikely]]
      report(text, length, line);
  }

  [[gnu::noinline]] void on_overlong(long line) {
    if (!quiet_) put_result(0);
    failed_ = true;
    begin_diagnostic(line);
    static constexpr char kWhat[] = "line is longer than ";
    err_.put(kWhat, sizeof kWhat - 1);
    char *p = err_.reserve(20);
    err_.commit(put_decimal(p, kMaxLine));
    static constexpr char kUnit[] = " bytes";
    err_.put(kUnit, sizeof kUnit - 1);
    end_diagnostic();
  }

  void put_result(std::int32_t n) {
    // The result's bytes and scratch after them; the line end follows.
    char *p = out_.reserve(ResultWriter::kRoom + 1);
    const std::size_t k = results_.put_result(p, n);
    p[k] = '\n';
    out_.commit(k + 1);
    if (out_to_terminal_) out_.flush();
  }

  [[gnu::noinline]] void report(const char *text, std::size_t length, long line) {
    failed_ = true;
    begin_diagnostic(line);
    char *p = err_.reserve(quoted_capacity(length));
    err_.commit(quote_into(p, text, length));
    if (!strict_ || well_formed(text, length)) {
      static constexpr char kInvalid[] = " is not a valid date";
      err_.put(kInvalid, sizeof kInvalid - 1);
    } else {
      static constexpr char kMalformed[] = " is malformed";
      err_.put(kMalformed, sizeof kMalformed - 1);
      if (!example_.empty()) {
        static constexpr char kExpected[] = " (expected a date such as ";
        err_.put(kExpected, sizeof kExpected - 1);
        err_.put(example_.data(), example_.size());
        err_.put(')');
      }
    }
    end_diagnostic();
  }

  // Whether text that temprix_tojul_strict refused has the strict form, so
  // names an impossible date rather than being malformed.  Asks the library
  // itself, so the form is defined in one place: a copy of the text whose
  // digit runs are replaced by runs of the same length that name a real
  // date wherever they stand, with the base century at 19: a month or day
  // of 1 or 2 digits becomes 1 or 12, a year of 1 to 5 digits 1901, 1912,
  // 1700 ("700" + 1000), 1700 or 10000.  The copy has the form exactly when
  // the text has it, and then it is a real date, so strict accepts it.
  bool well_formed(const char *text, std::size_t length) {
    if (std::memchr(text, '\0', length) != nullptr) return false;
    static constexpr const char *kRun[] = {"1", "12", "700", "1700", "10000"};
    char probe[kMaxLine + 1];
    for (std::size_t i = 0; i < length;) {
      if (!is_digit(text[i])) {
        probe[i] = text[i];
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < length && is_digit(text[j])) ++j;
      if (j - i > 5) return false;  // no field has more than 5 digits
      std::memcpy(probe + i, kRun[j - i - 1], j - i);
      i = j;
    }
    probe[length] = '\0';
    const std::int16_t century = SETBASEYEAR(19);
    const bool accepted = temprix_tojul_strict(probe) != 0;
    SETBASEYEAR(century);
    return accepted;
  }

  void begin_diagnostic(long line) {
    err_.put(name_, name_length_);
    char *p = err_.reserve(24);
    std::size_t k = 0;
    p[k++] = ':';
    k += put_decimal(p + k, static_cast<std::uint64_t>(line));
    p[k++] = ':';
    p[k++] = ' ';
    err_.commit(k);
  }
  void end_diagnostic() {
    err_.put('\n');
    if (err_to_terminal_) err_.flush();
  }

  ResultWriter results_;
  bool quiet_, strict_, trim_;
  BlockWriter out_, err_;
  bool out_to_terminal_, err_to_terminal_;  // then each line is written at once
  LineReader reader_;
  std::string example_;
  const char *name_ = "";
  std::size_t name_length_ = 0;
  bool failed_ = false;
};

}  // namespace

int run_check(const Options &o) {
  Checker checker(o);
  std::vector<std::string> inputs = o.operands;
  if (inputs.empty()) inputs.emplace_back("-");
  bool unreadable = false;
  try {
    for (const std::string &path : inputs) {
      const bool is_stdin = path == "-";
      const char *name = is_stdin ? "(standard input)" : path.c_str();
      const int fd = is_stdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) {
        checker.input_error(path, std::strerror(errno));
        unreadable = true;
        continue;
      }
      ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint; failure is harmless
      if (const int error = checker.check(fd, name); error != 0) {
        checker.input_error(name, std::strerror(error));
        unreadable = true;
      }
      if (!is_stdin) ::close(fd);
    }
    checker.flush();
  } catch (const Failure &) {
    checker.flush_diagnostics_quietly();
    throw;
  }
  if (unreadable) return kExitError;
  return checker.any_failed() ? kExitNoDate : kExitOk;
}

}  // namespace temprix_cli
