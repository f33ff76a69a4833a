// The CSV reader of `temprix check --csv` (tools/csv_reader.h) against a
// byte-at-a-time reference splitter written from the same rules: every
// record's bytes, starting line, status, first fields and field count
// agree, and the records tile the input exactly.  The first input byte
// picks the delimiter and how many fields the reader keeps; the rest is
// the file, read through a memory file descriptor.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "csv_reader.h"
#include "fuzz_check.h"

namespace {

using temprix_cli::CsvReader;
using temprix_cli::CsvSpan;
using temprix_cli::CsvStatus;

struct RefField {
  std::size_t begin, end;
  bool quoted;
};
struct RefRecord {
  std::size_t begin, end;
  long line;
  CsvStatus status = CsvStatus::ok;
  std::size_t bad_field = 0;
  std::vector<RefField> fields;
};

// The rules: a field that starts with '"' runs to the quote not followed
// by another; after it, a delimiter, a LF, a CRLF or a CR that ends the
// input must follow, else the field runs on to the next delimiter or LF
// (text after the quote).  Other fields run to the next delimiter or LF,
// without a CR just before a LF or at the end of the input.  A byte order
// mark at the start belongs to the first record but not to its field; a
// byte order mark and nothing else is an empty input (no record: the
// reader hands its bytes on raw).
std::vector<RefRecord> reference(const unsigned char *d, std::size_t n, unsigned char delim) {
  std::vector<RefRecord> records;
  if (n == 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) return records;
  std::size_t i = 0;
  long line = 1;
  const auto is_line_end_cr = [&](std::size_t at) {
    return d[at] == '\r' && (at + 1 == n || d[at + 1] == '\n');
  };
  while (i < n) {
    RefRecord r;
    r.begin = i;
    r.line = line;
    if (i == 0 && n >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) i = 3;
    long feeds = 0;
    const auto flag = [&](CsvStatus s) {
      if (r.status == CsvStatus::ok) {
        r.status = s;
        r.bad_field = r.fields.size();
      }
    };
    for (;;) {
      RefField f{i, i, false};
      if (i < n && d[i] == '"') {
        f.quoted = true;
        std::size_t j = i + 1;
        for (;;) {
          if (j >= n) {
            flag(CsvStatus::unterminated_quote);
            break;
          }
          if (d[j] == '"') {
            if (j + 1 < n && d[j + 1] == '"') {
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          if (d[j] == '\n') ++feeds;
          ++j;
        }
        i = j;
        f.end = j;
        if (i < n && d[i] != delim && d[i] != '\n' && !is_line_end_cr(i)) {
          flag(CsvStatus::text_after_quote);
          while (i < n && d[i] != delim && d[i] != '\n') ++i;
          f.end = i;
          if (f.end > f.begin && is_line_end_cr(f.end - 1)) --f.end;
        }
      } else {
        while (i < n && d[i] != delim && d[i] != '\n') ++i;
        f.end = i;
        if (f.end > f.begin && is_line_end_cr(f.end - 1)) --f.end;
      }
      r.fields.push_back(f);
      if (i >= n) break;
      if (d[i] == delim) {
        ++i;
        continue;
      }
      if (d[i] == '\r') ++i;  // before the LF, or the last byte
      if (i < n) ++i;         // the LF
      break;
    }
    r.end = i;
    records.push_back(r);
    line += feeds + 1;
  }
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 1) return 0;
  static constexpr unsigned char kDelimiters[] = {',', ';', '\t', ' '};
  const unsigned char delim = kDelimiters[data[0] & 3];
  // The fields kept: the first 1 to 8 (the fast path), or every other one of
  // the first 2 to 16 (bit 5: a selection with gaps, as --column 3 --column 7).
  const std::size_t picks = 1 + ((data[0] >> 2) & 7);
  const std::size_t step = (data[0] & 0x20) != 0 ? 2 : 1;
  std::vector<std::size_t> selected;
  for (std::size_t j = 0; j < picks; ++j) selected.push_back(j * step);
  const std::size_t needed = selected.back() + 1;  // fields up to the last selected
  const unsigned char *const text = data + 1;
  const std::size_t n = size - 1;

  const int fd = memfd_create("csv", 0);
  FUZZ_CHECK(fd >= 0, "memfd_create failed");
  FUZZ_CHECK(write(fd, text, n) == static_cast<ssize_t>(n), "write failed");
  lseek(fd, 0, SEEK_SET);

  const std::vector<RefRecord> want = reference(text, n, delim);
  // One reader per delimiter for the whole run: its buffer (2 MiB) is
  // allocated once, as the tool's is for all of its inputs.
  static CsvReader readers[] = {CsvReader(','), CsvReader(';'), CsvReader('\t'), CsvReader(' ')};
  CsvReader &reader = readers[data[0] & 3];
  reader.select(selected);
  std::size_t k = 0, offset = 0;
  const int error = reader.read(
      fd, static_cast<std::uint64_t>(n),
      [&](const temprix_cli::CsvRecord &got) {
        FUZZ_CHECK(k < want.size(), "more records than the reference's %zu", want.size());
        const RefRecord &r = want[k];
        const auto length = static_cast<std::size_t>(got.end - got.begin);
        FUZZ_CHECK(r.begin == offset && r.end - r.begin == length,
                   "record %zu: bytes [%zu, %zu), reference [%zu, %zu)", k, offset, offset + length,
                   r.begin, r.end);
        FUZZ_CHECK(std::memcmp(got.begin, text + offset, length) == 0, "record %zu: bytes differ", k);
        FUZZ_CHECK(got.line == r.line, "record %zu: line %ld, reference %ld", k, got.line, r.line);
        FUZZ_CHECK(got.status == r.status && (r.status == CsvStatus::ok || got.bad_field == r.bad_field),
                   "record %zu: status %d field %zu, reference %d field %zu", k,
                   static_cast<int>(got.status), got.bad_field, static_cast<int>(r.status), r.bad_field);
        FUZZ_CHECK((got.fields < needed) == (r.fields.size() < needed) &&
                       (got.fields >= needed || got.fields == r.fields.size()),
                   "record %zu: %zu fields, reference %zu", k, got.fields, r.fields.size());
        for (std::size_t j = 0; j < selected.size() && selected[j] < r.fields.size(); ++j) {
          const std::size_t i = selected[j];
          const CsvSpan &s = got.span[j];
          const auto b = static_cast<std::size_t>(s.begin - got.begin) + offset;
          const auto e = static_cast<std::size_t>(s.end - got.begin) + offset;
          FUZZ_CHECK(b == r.fields[i].begin && e == r.fields[i].end && s.quoted == r.fields[i].quoted,
                     "record %zu field %zu: [%zu, %zu) quoted %d, reference [%zu, %zu) quoted %d", k, i,
                     b, e, s.quoted, r.fields[i].begin, r.fields[i].end, r.fields[i].quoted);
        }
        offset += length;
        ++k;
        return true;
      },
      [&](long) { FUZZ_CHECK(false, "no fuzz input is longer than the record limit"); },
      [&](const char *raw, std::size_t length) {
        FUZZ_CHECK(k == 0 && want.empty() && offset == 0 && length == n &&
                       std::memcmp(raw, text, n) == 0,
                   "raw bytes outside a byte-order-mark-only input");
        offset += length;
      });
  close(fd);
  FUZZ_CHECK(error == 0, "read error %d", error);
  FUZZ_CHECK(k == want.size() && offset == n, "%zu records of %zu bytes, reference %zu of %zu", k,
             offset, want.size(), n);
  return 0;
}
