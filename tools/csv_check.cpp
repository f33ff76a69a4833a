// check --csv: reads CSV records from files or standard input, converts
// the chosen columns and writes the records back with only those fields
// replaced; every other byte, quoting included, is copied.  A record that
// cannot be read for sure (too few fields, an unterminated quote, text
// after a closing quote, longer than kMaxRecord) is copied unchanged and
// reported.  Each column is read and printed in its own format: the one
// its --column gives, through the per-call forms (temprix_tojul_with...),
// or the shared settings, through TOJUL and the strict reading as before
// (the one-column speed: the _with forms copy the format in each call).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "block_io.h"
#include "cli.h"
#include "csv_reader.h"
#include "input.h"
#include "output_format.h"
#include "quote.h"
#include "streams.h"
#include "temprix.h"
#include "trim.h"

namespace temprix_cli {
namespace {

// The format of a --column and what its malformed-value diagnostic shows.
struct ColumnFormat {
  bool shared;            // the shared settings (no pattern given); else `format`
  temprix_format format;  // the pattern's, or the shared settings at the start
  std::string example;    // a date in the format; empty when none has its strict form
};

// A chosen column: its 0-based index in the record, how diagnostics name
// it (column "born", or column 3), and its format.
struct Column {
  std::size_t index;
  std::string label;
  const ColumnFormat *format;
};

bool all_digits(const std::string &s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// A field's value: the bytes of an unquoted field, or those between the
// quotes of a quoted one with each "" made one quote.
void unquote(const CsvSpan &span, std::string &into) {
  into.clear();
  if (!span.quoted) {
    into.append(span.begin, span.end);
    return;
  }
  const char *p = span.begin + 1;
  // An unterminated field has no closing quote; a closed one ends in one.
  const char *end = span.end;
  if (end > p && end[-1] == '"') --end;
  while (p < end) {
    const char c = *p++;
    into.push_back(c);
    if (c == '"' && p < end && *p == '"') ++p;
  }
}

// Copies [from, to) to o and returns its length.  Pieces between the
// replaced fields are short: up to 32 bytes are copied as two whole
// 16-byte blocks, which reads up to 32 bytes from `from` (within the
// record's bytes and the reader's CsvReader::kPad after them) and writes
// up to kPieceOvershoot bytes past the piece (within the reservation).
constexpr std::size_t kPieceOvershoot = 32;
static_assert(CsvReader::kPad >= 32);
inline std::size_t copy_piece(char *o, const char *from, const char *to) noexcept {
  const auto n = static_cast<std::size_t>(to - from);
  if (n <= 32) [[likely]]
    std::memcpy(o, from, 32);
  else
    std::memcpy(o, from, n);
  return n;
}

// Whether a result of --print can hold the delimiter, a quote or a line
// break, and so may need quoting: day numbers are digits, ISO dates
// digits, '-' and '+'; text and patterns hold any separator.
bool may_need_quotes(const Options &o) {
  const bool digit = o.delimiter >= '0' && o.delimiter <= '9';
  if (o.print == PrintMode::number) return digit;
  if (o.print == PrintMode::iso) return digit || o.delimiter == '-' || o.delimiter == '+';
  return true;
}

// The most bytes of a value a diagnostic quotes.
constexpr std::size_t kShownValue = 256;

class CsvChecker {
 public:
  explicit CsvChecker(const Options &o)
      : o_(o), results_(o), may_need_quotes_(may_need_quotes(o)), reader_(o.delimiter),
        output_(STDOUT_FILENO), diagnostics_(output_) {
    // The options' patterns name dates (checked when parsed); they read
    // two-digit years in the window the settings leave.
    temprix_format shared;
    temprix_format_current(&shared);
    for (const std::string &pattern : o.column_patterns) {
      ColumnFormat f{pattern.empty(), shared, {}};
      if (!pattern.empty() &&
          temprix_format_init(&f.format, pattern.c_str(), nullptr, temprix_year_window()) != 0)
        throw Failure{"--column: the pattern " + pattern + " names no date"};
      char example[TEMPRIX_DATE_TEXT_MAX];
      temprix_todate_with(&f.format, example, 150186);  // 25 December 1993
      if (temprix_tojul_strict_with(&f.format, example, nullptr) != 0) f.example = example;
      formats_.push_back(f);
    }
  }

  // Checks one input; returns 0, the errno of a failed read,
  // CsvReader::kShrank, or kSkipped when a column is not in its header
  // (reported already).
  static constexpr int kSkipped = -2;
  static_assert(CsvReader::kShrank != kSkipped && CsvReader::kShrank < 0);
  int check(const Input &input) {
    name_ = input.name;
    columns_.clear();
    missing_column_ = false;
    // The last input's last record had no line end: end it, so that this
    // input's first record does not run on from it.
    if (open_line_ && !o_.quiet) out_.put('\n');
    open_line_ = false;
    // Columns given by number alone need no header to be found: a header
    // is then copied as any record is, even one too long to hold.
    const bool by_number = std::all_of(o_.columns.begin(), o_.columns.end(), all_digits);
    if (by_number) {
      choose_by_number();
      if (!distinct_columns(1)) return kSkipped;
      select_columns();
    } else {
      reader_.select_every_field(header_names_);
    }
    bool header = !o_.no_header;
    const int error = reader_.read(
        input.fd, input.sized ? input.end - input.start : CsvReader::kUnknownSize,
        [&](const CsvRecord &record) {
          if (missing_column_) return false;
          open_line_ = record.end[-1] != '\n';
          if (header) {
            header = false;
            return on_header(record);
          }
          on_record(record);
          return true;
        },
        [&](long line) {
          failed_ = true;
          const bool was_header = header;
          header = false;
          if (columns_.empty()) {  // a header too long to hold names no columns
            diagnostic(line, "the header is longer than " + std::to_string(kMaxRecord) +
                                 " bytes");
            missing_column_ = true;
            return;
          }
          diagnostic(line, std::string(was_header ? "the header" : "record") + " is longer than " +
                               std::to_string(kMaxRecord) + " bytes; copied unchanged");
        },
        [&](const char *bytes, std::size_t n) {
          if (missing_column_ || n == 0) return;
          if (!o_.quiet) out_.put(bytes, n);
          open_line_ = bytes[n - 1] != '\n';
        });
    if (missing_column_) open_line_ = false;  // nothing of it was written
    if (error == 0 && missing_column_) return kSkipped;
    return error;
  }

  void input_error(const std::string &name, const char *reason) {
    input_message("temprix: " + name + ": " + reason + "\n");
  }
  void input_message(const std::string &message) {
    diagnostics_.message(message);
  }

  bool any_failed() const noexcept { return failed_; }
  void flush() {
    output_.flush();
    diagnostics_.flush();
  }
  void flush_diagnostics_quietly() noexcept { diagnostics_.flush_quietly(); }

 private:
  void choose_by_number() {
    for (std::size_t k = 0; k < o_.columns.size(); ++k)
      columns_.push_back({std::stoul(o_.columns[k]) - 1, "column " + o_.columns[k], &formats_[k]});
    sort_columns();
  }
  // Two --column options may name one column ("born" and 3, or 3 and 03).
  bool distinct_columns(long line) {
    for (std::size_t i = 1; i < columns_.size(); ++i)
      if (columns_[i].index == columns_[i - 1].index) {
        diagnostic(line, columns_[i - 1].label + " and " + columns_[i].label +
                             " are the same column");
        missing_column_ = true;
        return false;
      }
    return true;
  }
  void sort_columns() {
    std::stable_sort(columns_.begin(), columns_.end(),
              [](const Column &a, const Column &b) { return a.index < b.index; });
  }
  // The data records keep the spans of the chosen columns only.
  void select_columns() {
    std::vector<std::size_t> fields;
    for (const Column &c : columns_) fields.push_back(c.index);
    reader_.select(fields);
  }

  // Where each column given by name stands in the header, found field by
  // field as the reader parses it: memory for the names given, whatever
  // the header's size.
  class HeaderNames final : public CsvFieldSink {
   public:
    explicit HeaderNames(const std::vector<std::string> &columns) {
      for (const std::string &c : columns)
        if (!all_digits(c)) names_.push_back({c, SIZE_MAX, false});
    }
    void restart() override {
      for (Name &n : names_) n.index = SIZE_MAX, n.twice = false;
    }
    void field(std::size_t index, const CsvSpan &span) override {
      unquote(span, value_);
      for (Name &n : names_)
        if (n.name == value_) {
          if (n.index != SIZE_MAX) n.twice = true;
          else n.index = index;
        }
    }
    struct Name {
      std::string name;
      std::size_t index;  // SIZE_MAX: not in the header
      bool twice;
    };
    const Name &find(const std::string &name) const {
      return *std::find_if(names_.begin(), names_.end(),
                           [&](const Name &n) { return n.name == name; });
    }

   private:
    std::vector<Name> names_;
    std::string value_;
  };

  // The header: copied as it is; names the columns given by name.  A
  // column given by number is a number even with a header.
  bool on_header(const CsvRecord &record) {
    if (columns_.empty()) {  // some are given by name
      for (std::size_t k = 0; k < o_.columns.size(); ++k) {
        const std::string &c = o_.columns[k];
        if (all_digits(c)) {
          columns_.push_back({std::stoul(c) - 1, "column " + c, &formats_[k]});
          continue;
        }
        const HeaderNames::Name &found = header_names_.find(c);
        if (found.index == SIZE_MAX) {
          diagnostic(record.line, "column " + quoted(c.data(), c.size()) + " is not in the header");
          missing_column_ = true;
          return false;
        }
        if (found.twice) {
          diagnostic(record.line, "column " + quoted(c.data(), c.size()) +
                                      " appears more than once in the header");
          missing_column_ = true;
          return false;
        }
        columns_.push_back({found.index, "column " + quoted(c.data(), c.size()), &formats_[k]});
      }
      sort_columns();
      if (!distinct_columns(record.line)) return false;
      select_columns();
    }
    copy(record.begin, record.end);
    output_.piece_done();
    if (record.status != CsvStatus::ok) report_status(record);
    return true;
  }

  // Inline into the reader's loop: one call less for every record.  The
  // diagnostics of a record follow it, as a line's follow its result.
  [[gnu::always_inline]] void on_record(const CsvRecord &record) {
    if (record.status != CsvStatus::ok) [[unlikely]] {
      copy(record.begin, record.end);
      report_status(record);
      return;
    }
    if (record.fields <= columns_.back().index) [[unlikely]] {
      copy(record.begin, record.end);
      for (const Column &c : columns_)
        if (c.index >= record.fields) {
          failed_ = true;
          diagnostic(record.line, c.label + " is missing: the record has " +
                                      std::to_string(record.fields) +
                                      (record.fields == 1 ? " field" : " fields"));
          break;
        }
      return;
    }
    bool bad = false;  // a chosen value names no date: report_values
    if (o_.quiet) {
      for (std::size_t j = 0; j < columns_.size(); ++j)
        bad |= convert(record.span[j], *columns_[j].format) == 0;
    } else {
      // Room for the record and each replacement, quoted, every quote
      // doubled, and for the last copy_piece's overshoot.
      const auto length = static_cast<std::size_t>(record.end - record.begin);
      const std::size_t room =
          length + columns_.size() * (2 * ResultWriter::kRoom + 2) + kPieceOvershoot;
      if (room > BlockWriter::kCapacity) [[unlikely]] {
        bad = put_long_record(record);
      } else {
        char *const start = out_.reserve(room);
        char *o = start;
        const char *cursor = record.begin;
        for (std::size_t j = 0; j < columns_.size(); ++j) {
          const CsvSpan &span = record.span[j];
          const ColumnFormat &format = *columns_[j].format;
          const std::int32_t n = convert(span, format);
          bad |= n == 0;
          o += copy_piece(o, cursor, span.begin);
          o += put_field(o, span.quoted, n, format);
          cursor = span.end;
        }
        o += copy_piece(o, cursor, record.end);
        out_.commit(static_cast<std::size_t>(o - start));
      }
      output_.piece_done();
    }
    if (bad) [[unlikely]]
      report_values(record);
  }

  // A record too long for one reservation of the writer, piece by piece;
  // whether a chosen value names no date.
  [[gnu::noinline]] bool put_long_record(const CsvRecord &record) {
    const char *cursor = record.begin;
    char field[2 * ResultWriter::kRoom + 2];
    bool bad = false;
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      const CsvSpan &span = record.span[j];
      const ColumnFormat &format = *columns_[j].format;
      const std::int32_t n = convert(span, format);
      bad |= n == 0;
      copy(cursor, span.begin);
      out_.put(field, put_field(field, span.quoted, n, format));
      cursor = span.end;
    }
    copy(cursor, record.end);
    return bad;
  }

  // The day number of a NUL-ended value (0: no date), and whether the
  // strict reading found it malformed rather than impossible.
  struct Reading {
    std::int32_t n;
    bool malformed;
  };
  Reading read_value(const char *text, std::size_t length,
                     const ColumnFormat &format) const noexcept {
    if (!o_.strict)
      return {format.shared ? TOJUL(text) : temprix_tojul_with(&format.format, text), false};
    // A NUL byte would hide the rest of the value from the library.
    if (std::memchr(text, '\0', length) != nullptr) return {0, true};
    int reason = TEMPRIX_STRICT_NOT_A_DATE;
    const std::int32_t n = format.shared ? temprix_tojul_strict_reason(text, &reason)
                                         : temprix_tojul_strict_with(&format.format, text, &reason);
    return {n, reason == TEMPRIX_STRICT_MALFORMED};
  }

  // A field's value, unquoted and trimmed as --trim asks, in value_.
  void value_of(const CsvSpan &span) {
    unquote(span, value_);
    const char *text = value_.data();
    std::size_t length = value_.size();
    if (o_.trim) trim_blanks(text, length);
    value_.assign(text, length);  // text may lie in value_: assign allows it
  }

  // The day number of a field's value (0: no date).  An unquoted value is read where it lies: the byte
  // after it (a delimiter, a line end or the reader's sentinel, in the
  // reader's writable buffer) is a NUL for the call and then put back.
  // Inline, as on_record: the per-record path is one function.
  [[gnu::always_inline]] std::int32_t convert(const CsvSpan &span, const ColumnFormat &format) {
    std::int32_t n;
    if (!span.quoted) {
      char *text = const_cast<char *>(span.begin);
      std::size_t length = static_cast<std::size_t>(span.end - span.begin);
      if (o_.trim) trim_blanks(text, length);
      const char saved = text[length];
      text[length] = '\0';
      n = read_value(text, length, format).n;
      text[length] = saved;
    } else {
      value_of(span);
      n = read_value(value_.c_str(), value_.size(), format).n;
    }
    return n;
  }

  // The diagnostics of the chosen values of a record that name no date.
  [[gnu::noinline]] void report_values(const CsvRecord &record) {
    for (std::size_t j = 0; j < columns_.size(); ++j) {
      value_of(record.span[j]);
      const Reading r = read_value(value_.c_str(), value_.size(), *columns_[j].format);
      if (r.n == 0) report_date(value_.data(), value_.size(), record.line, columns_[j], r.malformed);
    }
  }

  // Writes a field's replacement at o (room: 2 * kRoom + 2) and returns
  // its length: quoted if the field was, or if the text holds the
  // delimiter, a quote or a line break (a pattern may; a day number or an
  // ISO date only under a delimiter of digits, '-' or '+').
  std::size_t put_field(char *o, bool was_quoted, std::int32_t n, const ColumnFormat &format) {
    const temprix_format *const text_format = format.shared ? nullptr : &format.format;
    if (!was_quoted) {
      const std::size_t k = results_.put_result(o, n, text_format);
      if (!may_need_quotes_ || !needs_quotes(o, k)) [[likely]]
        return k;
    }
    char text[ResultWriter::kRoom];
    const std::size_t k = results_.put_result(text, n, text_format);
    std::size_t m = 0;
    o[m++] = '"';
    for (std::size_t i = 0; i < k; ++i) {
      if (text[i] == '"') o[m++] = '"';
      o[m++] = text[i];
    }
    o[m++] = '"';
    return m;
  }

  bool needs_quotes(const char *text, std::size_t k) const noexcept {
    for (std::size_t i = 0; i < k; ++i)
      if (text[i] == o_.delimiter || text[i] == '"' || text[i] == '\n' || text[i] == '\r')
        return true;
    return false;
  }

  void copy(const char *from, const char *to) {
    if (!o_.quiet) out_.put(from, static_cast<std::size_t>(to - from));
  }

  [[gnu::noinline]] void report_status(const CsvRecord &record) {
    failed_ = true;
    const std::string field = "field " + std::to_string(record.bad_field + 1);
    if (record.status == CsvStatus::unterminated_quote)
      diagnostic(record.line, field + ": unterminated quote; the record runs to the end of the "
                              "input and is copied unchanged");
    else
      diagnostic(record.line, field + ": text after the closing quote; record copied unchanged");
  }

  // Written piece by piece into the diagnostics' buffer: a file with many
  // bad dates makes many of these.
  [[gnu::noinline]] void report_date(const char *text, std::size_t length, long line,
                                     const Column &column, bool malformed) {
    failed_ = true;
    begin_diagnostic(line);
    err_->put(column.label.data(), column.label.size());
    err_->put(": ", 2);
    // A value may be as long as a record: show its start only, cut
    // between two UTF-8 characters.
    const std::size_t shown = utf8_prefix(text, length, kShownValue);
    char *p = err_->reserve(quoted_capacity(shown));
    err_->commit(quote_into(p, text, shown));
    if (shown < length) {
      char more[48];
      const int k = std::snprintf(more, sizeof more, "... (%zu bytes)", length);
      err_->put(more, static_cast<std::size_t>(k));
    }
    if (!malformed) {
      put_text(" is not a valid date");
    } else {
      put_text(" is malformed");
      if (const std::string &example = column.format->example; !example.empty()) {
        put_text(" (expected a date such as ");
        err_->put(example.data(), example.size());
        err_->put(')');
      }
    }
    end_diagnostic();
  }

  void diagnostic(long line, const std::string &what) {
    begin_diagnostic(line);
    err_->put(what.data(), what.size());
    end_diagnostic();
  }
  // The records before it are written first on a terminal (Diagnostics).
  void begin_diagnostic(long line) {
    err_ = &diagnostics_.begin(name_.data(), name_.size(), static_cast<std::uint64_t>(line));
  }
  void end_diagnostic() { diagnostics_.end(); }
  template <std::size_t n>
  void put_text(const char (&text)[n]) {
    err_->put(text, n - 1);
  }

  const Options &o_;
  ResultWriter results_;
  bool may_need_quotes_;  // whether a result can hold the delimiter or a quote
  CsvReader reader_;
  Output output_;
  BlockWriter &out_ = output_.writer();
  Diagnostics diagnostics_;
  BlockWriter *err_ = nullptr;  // the diagnostic being written
  std::vector<Column> columns_;  // ascending index, no two alike
  HeaderNames header_names_{o_.columns};
  bool open_line_ = false;       // the output's last record has no line end
  std::string value_;            // the current field's value, NUL-ended
  std::vector<ColumnFormat> formats_;  // one for each --column, in their order
  std::string name_;
  bool missing_column_ = false;
  bool failed_ = false;
};

}  // namespace

int run_csv_check(const Options &o) {
  CsvChecker checker(o);
  std::vector<std::string> inputs = o.operands;
  if (inputs.empty()) inputs.emplace_back("-");
  bool unusable = false;
  try {
    for (const std::string &path : inputs) {
      Input input;
      if (const int error = open_input(path, input); error != 0) {
        checker.input_error(display_name(path), std::strerror(error));
        unusable = true;
        continue;
      }
      const int error = checker.check(input);
      if (error > 0) checker.input_error(input.name, std::strerror(error));
      if (error == CsvReader::kShrank) checker.input_message(shrank_message(input));
      if (error != 0) unusable = true;
      close_input(input);
    }
    checker.flush();
  } catch (const Failure &) {
    checker.flush_diagnostics_quietly();
    throw;
  }
  if (unusable) return kExitError;
  return checker.any_failed() ? kExitNoDate : kExitOk;
}

}  // namespace temprix_cli
