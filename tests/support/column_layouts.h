// A list of texts laid out as the column functions take them, each in a
// heap block of exactly the size the layout names, so that AddressSanitizer
// reports a read one byte past the last text; and the check that every
// column reader gives, element by element, what its scalar function gives.
// For the tests and the fuzz target.
#pragma once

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

// Where a column reader and the scalar function differ first.
struct Mismatch {
  std::string function;
  std::size_t index = 0;
  std::string text;
  std::int32_t got = 0, want = 0;
  bool found = false;
};

// Runs every text reader over the layouts and compares each element, the
// strict reasons and the zero counts with the scalar functions.
inline Mismatch compare_readers(const ColumnLayouts &l) {
  const std::size_t n = l.count();
  std::vector<std::int32_t> want_plain(n), want_strict(n), want_plain_fixed(n),
      want_strict_fixed(n);
  std::vector<std::uint8_t> want_reason(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char *t = l.texts[i].c_str();
    want_plain[i] = TOJUL(t);
    int reason = -1;
    want_strict[i] = temprix_tojul_strict_reason(t, &reason);
    want_reason[i] = static_cast<std::uint8_t>(reason);
    const std::string r = l.record(i);
    want_plain_fixed[i] = TOJUL(r.c_str());
    want_strict_fixed[i] = temprix_tojul_strict(r.c_str());
  }
  const auto zeros = [](const std::vector<std::int32_t> &v) {
    std::size_t z = 0;
    for (std::int32_t x : v) z += x == 0;
    return z;
  };
  Mismatch m;
  const auto check = [&](const char *function, const std::vector<std::int32_t> &got,
                         std::size_t got_zeros, const std::vector<std::int32_t> &want,
                         bool fixed) {
    if (m.found) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (got[i] != want[i]) {
        m = {function, i, fixed ? l.record(i) : l.texts[i], got[i], want[i], true};
        return;
      }
    }
    if (got_zeros != zeros(want))
      m = {std::string(function) + " (zero count)", 0, "",
           static_cast<std::int32_t>(got_zeros), static_cast<std::int32_t>(zeros(want)), true};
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
  z = temprix_tojul_strict_column_reason(l.column.get(), offsets, n, out.data(),
                                         reasons.data());
  check("temprix_tojul_strict_column_reason", out, z, want_strict, false);
  if (!m.found) {
    for (std::size_t i = 0; i < n; ++i) {
      if (reasons[i] != want_reason[i]) {
        m = {"temprix_tojul_strict_column_reason (reason)", i, l.texts[i], reasons[i],
             want_reason[i], true};
        break;
      }
    }
  }
  return m;
}

}  // namespace temprix_test
