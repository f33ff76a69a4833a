// A list of texts laid out as the column functions take them, each in a
// heap block of exactly the size the layout names, so that AddressSanitizer
// reports a read one byte past the last text; and the check that every
// column reader gives, element by element, what its scalar function gives.
// For the tests and the fuzz target.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "temprix.h"

namespace temprix_test {

struct ColumnLayouts {
  // array: NUL-ended copies (a text is read up to its first NUL, as the
  // scalar function reads its c_str()).
  std::vector<std::string> texts;
  std::vector<const char *> pointers;
  // column: the texts back to back with no NUL, data of exactly
  // offsets[count] bytes.
  std::unique_ptr<char[]> column;
  std::vector<std::int32_t> offsets;
  // fixed: records of `width` bytes, NUL-padded, a text longer than width
  // cut to it; exactly count * width bytes.
  std::size_t width = 0;
  std::unique_ptr<char[]> fixed;

  ColumnLayouts(const std::vector<std::string> &in, std::size_t record_width)
      : texts(in), width(record_width) {
    std::size_t total = 0;
    offsets.push_back(0);
    for (const std::string &t : texts) {
      pointers.push_back(t.c_str());
      total += t.size();
      offsets.push_back(static_cast<std::int32_t>(total));
    }
    column.reset(new char[total == 0 ? 1 : total]);  // new char[0] is fine too, but
                                                     // keep one byte for a NULL-free data
    for (std::size_t i = 0; i < texts.size(); ++i)
      std::memcpy(column.get() + offsets[i], texts[i].data(), texts[i].size());
    const std::size_t bytes = texts.size() * width;
    fixed.reset(new char[bytes == 0 ? 1 : bytes]);
    std::memset(fixed.get(), 0, bytes);
    for (std::size_t i = 0; i < texts.size(); ++i)
      std::memcpy(fixed.get() + i * width, texts[i].data(), std::min(width, texts[i].size()));
  }
  std::size_t count() const { return texts.size(); }
  // Record i as the scalar function sees it: cut to the width, to its first NUL.
  std::string record(std::size_t i) const { return texts[i].substr(0, width); }
};

// The text lengths the column tests sweep: every one from 0 to 4200, and
// those just below, at and past (to 17 bytes past, one more than a vector
// lane loads) 4352, 32768, 65536 and 131072, where a length narrowed to a
// byte or to 16 bits (signed or not) shows.  A sample (for valgrind): 0 to
// 300, every 7th to 4200, and the neighbourhoods of the multiples of 256
// below 4200 and of 65536.
inline std::vector<std::size_t> swept_lengths(bool sample) {
  std::vector<std::size_t> lengths;
  const auto around = [&lengths](std::size_t m) {
    for (std::size_t n = m - 1; n <= m + 17; ++n) lengths.push_back(n);
  };
  for (std::size_t n = 0; n <= 4200; ++n)
    if (!sample || n <= 300 || n % 7 == 0) lengths.push_back(n);
  if (sample) {
    for (std::size_t m = 512; m <= 4200; m += 256) around(m);
    around(65536);
  } else {
    for (std::size_t m : {4352u, 32768u, 65536u, 131072u}) around(m);
  }
  std::sort(lengths.begin(), lengths.end());
  lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
  return lengths;
}

// Where a column reader and the scalar function differ first.
struct Mismatch {
  std::string function;
  std::size_t index = 0;
  std::string text;
  std::int32_t got = 0, want = 0;
  bool found = false;
};

// What the scalar functions give for each text of the layouts, under the
// settings in force when it is made.
struct ScalarResults {
  std::vector<std::int32_t> plain, strict, plain_fixed, strict_fixed;
  std::vector<std::uint8_t> reason;
  explicit ScalarResults(const ColumnLayouts &l) {
    const std::size_t n = l.count();
    plain.resize(n), strict.resize(n), plain_fixed.resize(n), strict_fixed.resize(n);
    reason.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const char *t = l.texts[i].c_str();
      plain[i] = TOJUL(t);
      int r = -1;
      strict[i] = temprix_tojul_strict_reason(t, &r);
      reason[i] = static_cast<std::uint8_t>(r);
      if (l.texts[i].size() <= l.width) {  // the record is the text
        plain_fixed[i] = plain[i], strict_fixed[i] = strict[i];
      } else {
        const std::string cut = l.record(i);
        plain_fixed[i] = TOJUL(cut.c_str());
        strict_fixed[i] = temprix_tojul_strict(cut.c_str());
      }
    }
  }
};

// Runs every text reader over the layouts and compares each element, the
// strict reasons and the zero counts with the scalar functions' results.
inline Mismatch compare_readers(const ColumnLayouts &l, const ScalarResults &scalar) {
  const std::size_t n = l.count();
  const std::vector<std::int32_t> &want_plain = scalar.plain, &want_strict = scalar.strict,
                                  &want_plain_fixed = scalar.plain_fixed,
                                  &want_strict_fixed = scalar.strict_fixed;
  const std::vector<std::uint8_t> &want_reason = scalar.reason;
  const auto zeros = [](const std::vector<std::int32_t> &v) {
    std::size_t z = 0;
    for (std::int32_t x : v) z += x == 0;
    return z;
  };
  Mismatch m;
  const auto check = [&](const char *function, const std::vector<std::int32_t> &got,
                         std::size_t got_zeros, const std::vector<std::int32_t> &want, bool fixed) {
    if (m.found) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (got[i] != want[i]) {
        m = {function, i, fixed ? l.record(i) : l.texts[i], got[i], want[i], true};
        return;
      }
    }
    if (got_zeros != zeros(want))
      m = {std::string(function) + " (zero count)", 0,   "", static_cast<std::int32_t>(got_zeros),
           static_cast<std::int32_t>(zeros(want)),  true};
  };
  std::vector<std::int32_t> out(n, -7);
  std::vector<std::uint8_t> reasons(n, 0xEE);
  const std::int32_t *offsets = l.offsets.data();
  std::size_t z;
  z = temprix_tojul_array(l.pointers.data(), n, out.data());
  check("temprix_tojul_array", out, z, want_plain, false);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_column(l.column.get(), offsets, n, out.data());
  check("temprix_tojul_column", out, z, want_plain, false);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_fixed(l.fixed.get(), l.width, n, out.data());
  check("temprix_tojul_fixed", out, z, want_plain_fixed, true);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_strict_array(l.pointers.data(), n, out.data());
  check("temprix_tojul_strict_array", out, z, want_strict, false);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_strict_column(l.column.get(), offsets, n, out.data());
  check("temprix_tojul_strict_column", out, z, want_strict, false);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_strict_fixed(l.fixed.get(), l.width, n, out.data());
  check("temprix_tojul_strict_fixed", out, z, want_strict_fixed, true);
  std::fill(out.begin(), out.end(), -7);
  z = temprix_tojul_strict_column_reason(l.column.get(), offsets, n, out.data(), reasons.data());
  check("temprix_tojul_strict_column_reason", out, z, want_strict, false);
  if (!m.found) {
    for (std::size_t i = 0; i < n; ++i) {
      if (reasons[i] != want_reason[i]) {
        m = {"temprix_tojul_strict_column_reason (reason)",
             i,
             l.texts[i],
             reasons[i],
             want_reason[i],
             true};
        break;
      }
    }
  }
  return m;
}

}  // namespace temprix_test
