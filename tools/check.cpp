// The streaming check: one result a line for every line of the files (or
// of standard input), and a diagnostic for each line that names no real
// date.  Input is read in blocks of whole lines, each block's lines are
// read by the library a batch at a time (one call a batch) and formatted
// into the block's own buffers on one of --jobs threads, and the blocks
// are written in input order, so the output does not depend on the number
// of threads.  Reads the library's settings, never writes them: the
// library itself says why a strict reading failed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "block_io.h"
#include "cli.h"
#include "day_number_text.h"
#include "input.h"
#include "line_split.h"
#include "ordered_pipeline.h"
#include "output_format.h"
#include "quote.h"
#include "streams.h"
#include "temprix.h"
#include "trim.h"

namespace temprix_cli {
namespace {


// A byte buffer that grows and is never shrunk, for a block's results.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  // The first allocation holds at least `initial` bytes, so that a buffer
  // whose usual size is known is not regrown (each regrowth frees the old
  // buffer, and a free that hands memory back to the system stops every
  // thread of the process to flush its address cache).  Its pages are
  // only touched as they are written.
  explicit ByteBuffer(std::size_t initial) noexcept : initial_(initial) {}

  // Room for n more bytes.
  char *reserve(std::size_t n) {
    if (capacity_ - size_ < n) grow(size_ + n);
    return data_.get() + size_;
  }
  void commit(std::size_t n) noexcept { size_ += n; }
  void clear() noexcept { size_ = 0; }
  void put(const char *text, std::size_t n) {
    std::memcpy(reserve(n), text, n);
    commit(n);
  }
  const char *data() const noexcept { return data_.get(); }
  std::size_t size() const noexcept { return size_; }

 private:
  void grow(std::size_t wanted) {
    const std::size_t capacity = std::max({wanted, 2 * capacity_, initial_});
    std::unique_ptr<char[]> bigger(new char[capacity]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0, capacity_ = 0, initial_ = 0;
};

// A line that gave no date, for its diagnostic.
// Why a line gave no date; `written` once its diagnostic is in the block.
enum class Refused : std::uint8_t { written, not_a_date, malformed, overlong };

// A line that gave no date, for its diagnostic.  The parser writes the
// diagnostic (all but "NAME:LINE: ") while the block's diagnostics stay
// within kWrittenDiagnostics; beyond that it keeps the line's text and
// reason for the writer, so that a block of refused lines costs 16 bytes a
// line, not the diagnostic's length.
struct BadLine {
  std::uint32_t line;     // its index in the block
  std::uint32_t out_end;  // the block's result bytes up to and including its own
  std::uint32_t text;     // written: the end of its diagnostic among the block's;
                          // otherwise the start of the line's text in the block
  std::uint16_t length;   // of the line's text, when not written (at most kMaxLine)
  Refused why;
};
static_assert(kMaxLine <= UINT16_MAX);
constexpr std::size_t kWrittenDiagnostics = std::size_t{1} << 18;

// What follows "NAME:LINE: " in a diagnostic, with its line end, into any
// buffer with reserve, commit and put: the line's text quoted and why it
// gave no date.  example: a date of the current form, or empty.
template <class Sink>
void put_diagnostic(Sink &sink, Refused why, const char *text, std::size_t length,
                    const std::string &example) {
  if (why == Refused::overlong) {
    static constexpr char kWhat[] = "line is longer than ";
    sink.put(kWhat, sizeof kWhat - 1);
    sink.commit(put_decimal(sink.reserve(20), kMaxLine));
    static constexpr char kUnit[] = " bytes\n";
    sink.put(kUnit, sizeof kUnit - 1);
    return;
  }
  sink.commit(quote_into(sink.reserve(quoted_capacity(length)), text, length));
  if (why == Refused::not_a_date) {
    static constexpr char kInvalid[] = " is not a valid date\n";
    sink.put(kInvalid, sizeof kInvalid - 1);
    return;
  }
  static constexpr char kMalformed[] = " is malformed";
  sink.put(kMalformed, sizeof kMalformed - 1);
  if (!example.empty()) {
    static constexpr char kExpected[] = " (expected a date such as ";
    sink.put(kExpected, sizeof kExpected - 1);
    sink.put(example.data(), example.size());
    sink.put(")", 1);
  }
  sink.put("\n", 1);
}
static_assert(BlockReader::kCapacity <= INT32_MAX, "line offsets are int32_t");

// The lines the library reads in one call: a batch keeps the offsets and
// results in the first-level cache.
constexpr std::size_t kBatch = 1024;

// One block of input on its way through the check.
struct Block {
  // The results of a block in number mode are at most 2 bytes for each of
  // its bytes ("0" and a line end for a line of one byte), and one batch
  // more is reserved: room enough for any block of one to be printed
  // without regrowing the buffer (with --print text a block of dates
  // takes about its own size; only longer patterns may need more).
  static constexpr std::size_t kUsualResults = 2 * BlockReader::kCapacity + kBatch * ResultWriter::kRoom;

  // Set by Inputs.  A block of a regular file names its byte range, which
  // the worker reads; a block of any other input arrives read.
  std::unique_ptr<char[]> data{new char[BlockReader::kCapacity]};
  int fd = -1;                  // a regular file's, with range > 0
  std::uint64_t input_start = 0, offset = 0;
  std::uint64_t input_end = 0;  // the file's size when it was opened
  std::size_t range = 0;        // bytes of the file whose lines are this block's
  bool close_after = false;     // the input's last block: its writer closes fd
  std::size_t begin = 0, size = 0;  // whole lines at data[begin, begin + size)
  bool overlong_tail = false;   // then one over-long line, not held
  bool first_of_input = false;  // line numbers start at 1 again
  const char *name = "";        // the input's name in diagnostics
  std::string message;          // a diagnostic about the input, after the lines
  int read_error = 0;           // a failed read of the range: the input ends here
  bool shrank = false;          // the file was shorter than input_end: it ends here

  // Set by Parser.
  std::uint32_t lines = 0;
  ByteBuffer out{kUsualResults};
  std::vector<BadLine> bad;
  ByteBuffer diagnostics;  // what follows "NAME:LINE: " in each, back to back

  // Parser's scratch for one batch.
  std::int32_t starts[kBatch + 1];
  std::uint32_t lengths[kBatch];
  std::int32_t days[kBatch];
  std::uint8_t reasons[kBatch];
  std::uint32_t ends[kBatch];  // result bytes of the batch up to line i's end

  const char *text() const noexcept { return data.get() + begin; }
};

// The inputs in order, as blocks, filled by one thread at a time (any of
// the run's).  A regular file is handed on as byte ranges for the workers
// to read at once; any other input (a pipe, a terminal) is read here, a
// block at a time.
class Inputs {
 public:
  explicit Inputs(std::vector<std::string> paths) : paths_(std::move(paths)) {
    if (paths_.empty()) paths_.emplace_back("-");
    for (const std::string &path : paths_)
      names_.push_back(path == "-" ? "(standard input)" : display_name(path));
  }
  Inputs(const Inputs &) = delete;
  Inputs &operator=(const Inputs &) = delete;
  ~Inputs() { close_input(); }

  // The next block of lines, or of a diagnostic about an input; false
  // when every input has been handed on.
  bool fill(Block &b) {
    b.fd = -1;
    b.range = 0;
    b.close_after = false;
    b.begin = b.size = 0;
    b.overlong_tail = false;
    b.first_of_input = false;
    b.message.clear();
    b.read_error = 0;
    b.shrank = false;
    for (;;) {
      if (!open_ && !open_next(b)) return !b.message.empty();
      b.name = name_;
      b.first_of_input = first_;
      first_ = false;
      if (ranged_) {
        b.fd = in_.fd;
        b.input_start = in_.start;
        b.input_end = in_.end;
        b.offset = next_offset_;
        b.range = static_cast<std::size_t>(
            std::min<std::uint64_t>(BlockReader::kBlock, in_.end - next_offset_));
        next_offset_ += b.range;
        if (next_offset_ == in_.end) {
          // Standard input is left at its end, as reading it would leave it.
          if (in_.is_stdin) ::lseek(in_.fd, static_cast<off_t>(in_.end), SEEK_SET);
          b.close_after = !in_.is_stdin;
          open_ = false;  // the writer of this block closes the file
        }
        return true;
      }
      const BlockReader::Fill f = reader_->fill(b.data.get());
      b.size = f.size;
      b.overlong_tail = f.overlong_tail;
      if (f.error != 0) {
        b.message = std::string("temprix: ") + name_ + ": " + std::strerror(f.error) + "\n";
        unreadable_ = true;
      }
      if (f.end || f.error != 0) close_input();
      if (b.size > 0 || b.overlong_tail || !b.message.empty()) return true;
    }
  }

  bool any_unreadable() const noexcept { return unreadable_; }

 private:
  // Opens the next input; false when there is none, or it cannot be
  // opened (then b holds the diagnostic).
  bool open_next(Block &b) {
    if (next_ == paths_.size()) return false;
    const std::string &path = paths_[next_];
    // The block's name outlives the Input: it points into names_.
    name_ = names_[next_++].c_str();
    if (const int error = open_input(path, in_); error != 0) {
      b.message = std::string("temprix: ") + name_ + ": " + std::strerror(error) + "\n";
      b.name = name_;
      b.first_of_input = true;
      unreadable_ = true;
      return false;
    }
    // A regular file of known size is read in ranges, by the workers.
    ranged_ = in_.sized;
    if (ranged_)
      next_offset_ = in_.start;
    else
      reader_.emplace(in_.fd);
    open_ = first_ = true;
    return true;
  }

  void close_input() noexcept {
    if (!open_) return;
    open_ = false;
    reader_.reset();
    temprix_cli::close_input(in_);
  }

  std::vector<std::string> paths_;
  std::vector<std::string> names_;  // paths_ as messages show them
  std::size_t next_ = 0;
  bool open_ = false, ranged_ = false, first_ = false, unreadable_ = false;
  Input in_;
  const char *name_ = "";
  std::uint64_t next_offset_ = 0;       // a regular file's next range
  std::optional<BlockReader> reader_;                    // any other input's
};

// Splits a block into lines, reads them through the library a batch at a
// time and formats the results; the workers' part.  Holds only the
// options, so any number of threads can share one.
class Parser {
 public:
  explicit Parser(const Options &o)
      : results_(o), quiet_(o.quiet), strict_(o.strict), trim_(o.trim) {
    // A date in the current form, for the malformed-line diagnostic; none
    // when no text has the strict form (a pattern without its separator).
    char example[TEMPRIX_DATE_TEXT_MAX];
    TODATE(example, 150186);  // 25 December 1993
    if (temprix_tojul_strict(example) != 0) example_ = example;
  }

  const std::string &example() const noexcept { return example_; }

  // The most bytes put_result stores: the result's (scratch included) and,
  // inside them, its line end.
  static constexpr std::size_t kResultMax = ResultWriter::kRoom;
  static_assert(kResultMax >= 9, "a day number of 8 digits and its line end");

  void parse(Block &b) const {
    b.lines = 0;
    b.out.clear();
    b.bad.clear();
    b.diagnostics.clear();
    if (b.range > 0) {
      const RangeFill f =
          read_range(b.fd, b.input_start, b.input_end, b.offset, b.range, b.data.get());
      b.begin = f.begin;
      b.size = f.size;
      b.overlong_tail = f.overlong_tail;
      b.read_error = f.error;
      b.shrank = f.shrank;
    }
    // A UTF-8 byte order mark at the start of an input (as editors on
    // Windows save a text file) is no part of its first line, as --csv
    // takes it.  Only the input's first block starts there (a file's first
    // range, or the first block read from a pipe).
    if (b.first_of_input && b.size >= 3 &&
        std::memcmp(b.data.get() + b.begin, "\xEF\xBB\xBF", 3) == 0) {
      b.begin += 3;
      b.size -= 3;
    }
    LineSplitter split(b.data.get() + b.begin, b.size, kMaxLine);
    for (;;) {
      const std::size_t n = split.next(b.starts, b.lengths, kBatch);
      if (n == 0) break;
      if (trim_) trim_lines(b, n);
      bool refused = read_batch(b, n) != 0;
      refused |= refuse_what_the_library_cannot_see(b, n, split.has_long_line(), split.saw_nul());
      // The results, then the lines that gave none: separate loops, so that
      // the common one does nothing but print.
      std::size_t k = 0;
      if (!quiet_) {
        // In locals: the stores through `out` could change anything else.
        char *const out = b.out.reserve(n * kResultMax);
        const std::int32_t *const days = b.days;
        std::uint32_t *const ends = b.ends;
        const ResultWriter &results = results_;
        if (results.mode() == PrintMode::number) k = put_short_number_lines(days, n, out, ends);
        if (k == kTooLong || results.mode() != PrintMode::number)
          for (std::size_t i = k = 0; i < n; ++i) {
            k += put_result(out + k, days[i], results);
            ends[i] = static_cast<std::uint32_t>(k);
          }
      }
      if (refused) [[unlikely]]
        for (std::size_t i = 0; i < n; ++i)
          if (b.days[i] == 0) note_refused(b, i, quiet_ ? 0 : b.out.size() + b.ends[i]);
      b.out.commit(k);
      b.lines += static_cast<std::uint32_t>(n);
    }
    if (b.overlong_tail) {
      std::size_t k = 0;
      if (!quiet_) k = put_result(b.out.reserve(kResultMax), 0, results_);
      b.out.commit(k);
      note(b, b.lines, b.out.size(), Refused::overlong, 0, 0);
      ++b.lines;
    }
  }

 private:
  // --trim: blanks and tabs around each line's value are no part of it,
  // for either reading and for the diagnostics.  A line of the batch stays
  // inside its own bytes: its start moves past the leading blanks (the
  // texts stay in order, and the one before still ends at its own NUL) and
  // a NUL takes the place of the first trailing blank.  A line too long to
  // be read keeps its length, so it is refused as before.
  void trim_lines(Block &b, std::size_t n) const {
    char *const text = b.data.get() + b.begin;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t length = b.lengths[i];
      if (length > kMaxLine) continue;
      char *start = text + b.starts[i];
      const std::size_t before = length;
      trim_blanks(start, length);
      if (length < before) start[length] = '\0';
      b.starts[i] = static_cast<std::int32_t>(start - text);
      b.lengths[i] = static_cast<std::uint32_t>(length);
    }
  }

  // What the library is not asked: a line longer than kMaxLine gives no
  // date, nor under --strict one with a NUL byte in it (the library would
  // stop reading at the NUL).  long_line: whether the batch may hold a
  // line longer than kMaxLine; saw_nul: whether the input may hold a NUL.
  // Returns whether it refused a line.
  bool refuse_what_the_library_cannot_see(Block &b, std::size_t n, bool long_line,
                                          bool saw_nul) const {
    bool refused = false;
    if (long_line) [[unlikely]]
      for (std::size_t i = 0; i < n; ++i)
        if (b.lengths[i] > kMaxLine) b.days[i] = 0, refused = true;
    if (strict_ && saw_nul) {
      for (std::size_t i = 0; i < n; ++i)
        if (std::memchr(b.text() + b.starts[i], '\0', b.lengths[i]) != nullptr) {
          b.days[i] = 0;
          b.reasons[i] = TEMPRIX_STRICT_MALFORMED;
          refused = true;
        }
    }
    return refused;
  }

  // Line i of the batch gave no date: its diagnostic, after out_end bytes
  // of the block's results.
  [[gnu::noinline]] void note_refused(Block &b, std::size_t i, std::size_t out_end) const {
    const std::uint32_t length = b.lengths[i];
    const Refused why = length > kMaxLine ? Refused::overlong
                        : strict_ && b.reasons[i] == TEMPRIX_STRICT_MALFORMED ? Refused::malformed
                                                                              : Refused::not_a_date;
    note(b, b.lines + i, out_end, why, static_cast<std::size_t>(b.starts[i]),
         why == Refused::overlong ? 0 : length);
  }

  void note(Block &b, std::size_t line, std::size_t out_end, Refused why, std::size_t start,
            std::size_t length) const {
    BadLine bad{static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(out_end),
                static_cast<std::uint32_t>(start), static_cast<std::uint16_t>(length), why};
    if (b.diagnostics.size() < kWrittenDiagnostics) {
      put_diagnostic(b.diagnostics, why, b.text() + start, length, example_);
      bad.text = static_cast<std::uint32_t>(b.diagnostics.size());
      bad.why = Refused::written;
    }
    b.bad.push_back(bad);
  }

  // The day numbers of the batch's n lines (0: no real date), and with
  // --strict why each 0, in one call of the library: the line ends are
  // NULs now, so text i, from starts[i] to starts[i + 1], reads as line i.
  // Returns how many gave 0.
  //
  // The library reads no byte past offsets[n], so without more its vector
  // path cannot take the batch's last lines (a wide load from their start
  // would cross it), and a batch the vector path leaves a line of is
  // looked at again line by line.  So when more lines of the block follow,
  // offsets[n] is moved up to 64 bytes into them: the last text still
  // ends at the NUL that replaced its LF, so it reads as the line alone,
  // and the bytes after it are lines of the block, read from the input.
  std::size_t read_batch(Block &b, std::size_t n) const {
    std::int32_t &end = b.starts[n];
    const std::int32_t line_end = end;
    end += static_cast<std::int32_t>(std::min<std::size_t>(b.size - static_cast<std::size_t>(end), 64));
    const std::size_t zeros =
        strict_ ? temprix_tojul_strict_column_reason(b.text(), b.starts, n, b.days, b.reasons)
                : temprix_tojul_column(b.text(), b.starts, n, b.days);
    end = line_end;
    return zeros;
  }

  // One line's result at p in the form --print asks for (the day number,
  // 0 for none; or the date as text, empty for none) and a line end.
  // Stores at most kResultMax bytes; returns how many it keeps.
  static std::size_t put_result(char *p, std::int32_t n, const ResultWriter &results) noexcept {
    const std::size_t k = results.put_result(p, n);
    p[k] = '\n';
    return k + 1;
  }

  ResultWriter results_;
  bool quiet_, strict_, trim_;
  std::string example_;  // a date of the current form; empty when none has it
};

// Writes the blocks' results and diagnostics in input order; the part of
// whichever thread holds the next block in line, one at a time.
class Writer {
 public:
  explicit Writer(std::string example)
      : example_(std::move(example)), out_(STDOUT_FILENO), diagnostics_(out_) {}

  void write(const Block &b) {
    if (b.first_of_input) line_base_ = 0, input_failed_ = false;
    if (b.close_after) ::close(b.fd);  // every block of the file has been read
    // After a failed read the input's later blocks are not written, as a
    // reader that stops at the error would never have read them.
    if (input_failed_) return;
    if (b.read_error != 0 || b.shrank) {
      input_failed_ = read_failed_ = true;
      diagnostics_.message(b.shrank ? shrank_message(b.name, b.input_end)
                                    : std::string("temprix: ") + b.name + ": " +
                                          std::strerror(b.read_error) + "\n");
      return;
    }
    if (!out_.terminal() && !diagnostics_.terminal()) {
      // The block's results in one piece, written from the block when
      // large, then its diagnostics.
      put_results(b.out.data(), b.out.size());
      std::size_t text = 0;  // diagnostic bytes written
      for (const BadLine &bad : b.bad) diagnostic(b, bad, text);
    } else {
      // Each diagnostic after the results up to its own line, so that on
      // a terminal they show in the order of the lines.
      std::size_t done = 0, text = 0;  // result and diagnostic bytes written
      for (const BadLine &bad : b.bad) {
        put_results(b.out.data() + done, bad.out_end - done);
        done = bad.out_end;
        diagnostic(b, bad, text);
      }
      put_results(b.out.data() + done, b.out.size() - done);
    }
    line_base_ += b.lines;
    if (!b.message.empty()) diagnostics_.message(b.message);
  }

  bool any_failed() const noexcept { return failed_; }
  bool any_read_failed() const noexcept { return read_failed_; }

  void flush() {
    out_.flush();
    diagnostics_.flush();
  }
  // After an output error: gets the diagnostics out if it can.
  void flush_diagnostics_quietly() noexcept { diagnostics_.flush_quietly(); }

 private:
  void put_results(const char *p, std::size_t n) {
    if (n == 0) return;
    out_.writer().put(p, n);
    out_.piece_done();
  }

  // "NAME:LINE: " and the rest, which the parser wrote (from text_start
  // among the block's diagnostics) or which is written here.
  void diagnostic(const Block &b, const BadLine &bad, std::size_t &text_start) {
    failed_ = true;
    BlockWriter &w = diagnostics_.begin(b.name, std::strlen(b.name), line_base_ + bad.line + 1);
    if (bad.why == Refused::written) {
      w.put(b.diagnostics.data() + text_start, bad.text - text_start);
      text_start = bad.text;
    } else {
      put_diagnostic(w, bad.why, b.text() + bad.text, bad.length, example_);
    }
    diagnostics_.end(false);  // the text holds its line end
  }

  std::string example_;  // as the parser's
  Output out_;  // on a terminal each line is written at once
  Diagnostics diagnostics_;
  std::uint64_t line_base_ = 0;  // lines of the current input before the block
  bool input_failed_ = false;    // a read of the current input failed
  bool failed_ = false, read_failed_ = false;
};

}  // namespace

int run_check(const Options &o) {
  const unsigned jobs = o.jobs != 0 ? o.jobs : available_cpus();
  const Parser parser(o);
  Writer writer(parser.example());
  Inputs inputs(o.operands);
  // Two blocks a thread: one being parsed while the other waits to be
  // written or filled.
  std::vector<Block> blocks(jobs > 1 ? 2 * std::size_t{jobs} : 1);
  try {
    OrderedPipeline<Block>::run(
        blocks, jobs, [&](Block &b) { return inputs.fill(b); }, [&](Block &b) { parser.parse(b); },
        [&](Block &b) { writer.write(b); });
    writer.flush();
  } catch (const Failure &) {
    writer.flush_diagnostics_quietly();
    throw;
  } catch (const std::system_error &e) {
    writer.flush_diagnostics_quietly();
    throw Failure{std::string("cannot start the threads: ") + e.what()};
  }
  if (inputs.any_unreadable() || writer.any_read_failed()) return kExitError;
  return writer.any_failed() ? kExitNoDate : kExitOk;
}

}  // namespace temprix_cli
