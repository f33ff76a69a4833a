// A list of texts laid out as the column functions take them, each in a
// heap block of exactly the size the layout names, so that AddressSanitizer
// reports a read one byte past the last text; and the check that every
// column reader, in its shared-settings form and in its _with form under
// the same settings, gives element by element what its scalar function
// gives.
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
// The _with forms run under `format` when it is given: a format that must
// read as the shared settings do.
inline Mismatch compare_readers(const ColumnLayouts &l, const ScalarResults &scalar,
                                const temprix_format *format = nullptr) {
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
  const char *const *texts = l.pointers.data();
  const char *column = l.column.get(), *fixed = l.fixed.get();
  const std::size_t width = l.width;
  // Each reader through its shared-settings form and through its _with
  // form under `format`, or without one under the same settings taken as a
  // value (temprix_format_current).
  temprix_format current;
  temprix_format_current(&current);
  const temprix_format *const f = format != nullptr ? format : &current;
  struct Reader {
    const char *name;
    bool fixed, strict;
    std::size_t (*run)(const temprix_format *f, const char *const *texts, const char *column,
                       const std::int32_t *offsets, const char *fixed, std::size_t width,
                       std::size_t n, std::int32_t *out, std::uint8_t *reasons);
  };
  const Reader readers[] = {
      {"temprix_tojul_array", false, false,
       [](auto, auto t, auto, auto, auto, auto, auto k, auto o, auto) { return temprix_tojul_array(t, k, o); }},
      {"temprix_tojul_array_with", false, false,
       [](auto fm, auto t, auto, auto, auto, auto, auto k, auto o, auto) { return temprix_tojul_array_with(fm, t, k, o); }},
      {"temprix_tojul_column", false, false,
       [](auto, auto, auto c, auto of, auto, auto, auto k, auto o, auto) { return temprix_tojul_column(c, of, k, o); }},
      {"temprix_tojul_column_with", false, false,
       [](auto fm, auto, auto c, auto of, auto, auto, auto k, auto o, auto) { return temprix_tojul_column_with(fm, c, of, k, o); }},
      {"temprix_tojul_fixed", true, false,
       [](auto, auto, auto, auto, auto x, auto w, auto k, auto o, auto) { return temprix_tojul_fixed(x, w, k, o); }},
      {"temprix_tojul_fixed_with", true, false,
       [](auto fm, auto, auto, auto, auto x, auto w, auto k, auto o, auto) { return temprix_tojul_fixed_with(fm, x, w, k, o); }},
      {"temprix_tojul_strict_array", false, true,
       [](auto, auto t, auto, auto, auto, auto, auto k, auto o, auto) { return temprix_tojul_strict_array(t, k, o); }},
      {"temprix_tojul_strict_array_with", false, true,
       [](auto fm, auto t, auto, auto, auto, auto, auto k, auto o, auto) { return temprix_tojul_strict_array_with(fm, t, k, o); }},
      {"temprix_tojul_strict_column", false, true,
       [](auto, auto, auto c, auto of, auto, auto, auto k, auto o, auto) { return temprix_tojul_strict_column(c, of, k, o); }},
      {"temprix_tojul_strict_column_with", false, true,
       [](auto fm, auto, auto c, auto of, auto, auto, auto k, auto o, auto) { return temprix_tojul_strict_column_with(fm, c, of, k, o); }},
      {"temprix_tojul_strict_fixed", true, true,
       [](auto, auto, auto, auto, auto x, auto w, auto k, auto o, auto) { return temprix_tojul_strict_fixed(x, w, k, o); }},
      {"temprix_tojul_strict_fixed_with", true, true,
       [](auto fm, auto, auto, auto, auto x, auto w, auto k, auto o, auto) { return temprix_tojul_strict_fixed_with(fm, x, w, k, o); }},
  };
  for (const Reader &r : readers) {
    std::fill(out.begin(), out.end(), -7);
    const std::size_t z = r.run(f, texts, column, offsets, fixed, width, n, out.data(), nullptr);
    check(r.name, out, z,
          r.strict ? (r.fixed ? want_strict_fixed : want_strict)
                   : (r.fixed ? want_plain_fixed : want_plain),
          r.fixed);
  }
  const auto check_reasons = [&](const char *function) {
    if (m.found) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (reasons[i] != want_reason[i]) {
        m = {function, i, l.texts[i], reasons[i], want_reason[i], true};
        return;
      }
    }
  };
  std::fill(out.begin(), out.end(), -7);
  std::size_t z = temprix_tojul_strict_column_reason(column, offsets, n, out.data(), reasons.data());
  check("temprix_tojul_strict_column_reason", out, z, want_strict, false);
  check_reasons("temprix_tojul_strict_column_reason (reason)");
  std::fill(out.begin(), out.end(), -7);
  std::fill(reasons.begin(), reasons.end(), 0xEE);
  z = temprix_tojul_strict_column_reason_with(f, column, offsets, n, out.data(), reasons.data());
  check("temprix_tojul_strict_column_reason_with", out, z, want_strict, false);
  check_reasons("temprix_tojul_strict_column_reason_with (reason)");
  return m;
}

}  // namespace temprix_test
