// Day numbers as decimal text for the streaming check: one at a time, and
// a batch of them with their line ends, packed one after another (with
// AVX2 where the CPU has it).  No shared state.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace temprix_cli {

// Writes the decimal digits of a day number n (0 to 11390164, so at most 8
// digits) and returns their count; stores 8 bytes in all, the ones after
// the digits being scratch.  The digits are found in one register, all
// lanes at once: n splits into two 4-digit halves in 32-bit lanes, each
// into two 2-digit numbers in 16-bit lanes, each into two digits in bytes,
// the first digit lowest.  Division by a multiply and a shift, exact on
// each lane's range: x / 100 == x * 10486 >> 20 for x < 43699, and
// x / 10 == x * 103 >> 10 for x < 179; no lane's product reaches the lane
// above (9999 * 10486 < 2^27, 99 * 103 < 2^14).
inline std::size_t put_day_number(char *out, std::uint32_t n) noexcept {
  static_assert(std::endian::native == std::endian::little, "the first digit is stored first");
  const std::uint64_t high = n / 10000;           // [0, 1139]
  const std::uint64_t low = n - high * 10000;     // [0, 9999]
  std::uint64_t v = high | low << 32;             // two lanes of [0, 9999]
  std::uint64_t q = (v * 10486 >> 20) & 0x0000007F0000007Full;  // lane / 100: [0, 99]
  v = q | (v - q * 100) << 16;                    // four lanes of [0, 99]
  q = (v * 103 >> 10) & 0x000F000F000F000Full;    // lane / 10: [0, 9]
  v = q | (v - q * 10) << 8;                      // eight digits [0, 9]
  // Leading zero digits are the low zero bytes; 0 keeps its one digit.
  const int zeros = std::countr_zero(v | std::uint64_t{1} << 56) / 8;  // [0, 7]
  const std::uint64_t text = (v + 0x3030303030303030ull) >> (8 * zeros);
  std::memcpy(out, &text, 8);
  return static_cast<std::size_t>(8 - zeros);
}

// The decimal digits of a day number n < 10,000,000 and a line end after
// them, the first character lowest, in 8 bytes (the ones past the line end
// are 0); `length` gets their count, 2 to 8.  The digits are found as in
// put_day_number; the count by comparisons, so that a loop of these has no
// branch and vectorises.
inline std::uint64_t short_day_number_line(std::uint32_t n, std::uint32_t &length) noexcept {
  const std::uint32_t digits = 1u + (n > 9u) + (n > 99u) + (n > 999u) + (n > 9999u) +
                               (n > 99999u) + (n > 999999u);  // [1, 7]
  const std::uint64_t high = n / 10000;           // [0, 999]
  const std::uint64_t low = n - high * 10000;     // [0, 9999]
  std::uint64_t v = high | low << 32;
  std::uint64_t q = (v * 10486 >> 20) & 0x0000007F0000007Full;
  v = q | (v - q * 100) << 16;
  q = (v * 103 >> 10) & 0x000F000F000F000Full;
  v = q | (v - q * 10) << 8;                      // eight digits, the first lowest
  length = digits + 1;
  return (v + 0x3030303030303030ull) >> (8 * (8 - digits)) | std::uint64_t{'\n'} << (8 * digits);
}

// The results of n day numbers as put_short_number_lines writes them, one
// at a time: short_day_number_line of each (a negative number as 0),
// stored 8 bytes each after the last, ends[i] getting the bytes up to and
// including line i's end.  Returns the bytes kept, or kTooLong when a
// number has more than 7 digits (out and ends are then scratch).  Stores at
// most 8 * n bytes; n < 2^28, so that they fit ends[i] and an int32_t
// lane.  TOJUL's results lie in [0, TEMPRIX_LAST_DAY].
inline constexpr std::size_t kTooLong = SIZE_MAX;

inline std::size_t put_short_number_lines_scalar(const std::int32_t *days, std::size_t n, char *out,
                                                 std::uint32_t *ends) noexcept {
  std::uint32_t too_long = 0;
  std::size_t end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t day = days[i] < 0 ? 0u : static_cast<std::uint32_t>(days[i]);
    too_long |= day > 9999999u ? 1u : 0u;
    std::uint32_t length = 0;
    const std::uint64_t text = short_day_number_line(day < 10000000u ? day : 0u, length);
    std::memcpy(out + end, &text, 8);
    end += length;
    ends[i] = static_cast<std::uint32_t>(end);
  }
  return too_long == 0 ? end : kTooLong;
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TEMPRIX_CLI_AVX2 1
// The same eight numbers at a time in AVX2 registers, for CPUs that have
// it (chosen at run time).  Each number n < 10^7 splits into n / 10000 and
// n % 10000 in its 32-bit lane (the quotient by a 64-bit product of the
// even lanes and one of the odd lanes: n * 13743896 < 2^48 and
// n / 10000 == n * 13743896 >> 37); the two halves are interleaved into
// 64-bit lanes, four numbers a register, for the steps of
// short_day_number_line; the digit counts stay in 32-bit lanes.  The
// unpacks work within 128-bit halves, so the first register holds numbers
// 0, 1, 4, 5 and the second 2, 3, 6, 7.
// The two digit steps of short_day_number_line on four numbers whose
// halves are two lanes of [0, 9999]: eight digits, the first lowest.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i day_number_digits_avx2(__m256i v) noexcept {
  __m256i q = _mm256_srli_epi32(_mm256_mullo_epi32(v, _mm256_set1_epi32(10486)), 20);
  v = _mm256_or_si256(q, _mm256_slli_epi32(_mm256_sub_epi32(v, _mm256_mullo_epi32(q, _mm256_set1_epi32(100))), 16));
  q = _mm256_srli_epi16(_mm256_mullo_epi16(v, _mm256_set1_epi16(103)), 10);
  return _mm256_or_si256(q, _mm256_slli_epi16(_mm256_sub_epi16(v, _mm256_mullo_epi16(q, _mm256_set1_epi16(10))), 8));
}

// The texts of four numbers from their digits and 8 * their digit counts.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i day_number_lines_avx2(__m256i digits,
                                                                                __m256i bits) noexcept {
  return _mm256_or_si256(
      _mm256_srlv_epi64(_mm256_add_epi64(digits, _mm256_set1_epi64x(0x3030303030303030ll)),
                        _mm256_sub_epi64(_mm256_set1_epi64x(64), bits)),
      _mm256_sllv_epi64(_mm256_set1_epi64x('\n'), bits));
}

// The digit count of n < 10^7, 1 to 7.
inline std::uint32_t short_day_number_digits(std::uint32_t n) noexcept {
  return 1u + (n > 9u) + (n > 99u) + (n > 999u) + (n > 9999u) + (n > 99999u) + (n > 999999u);
}

// What put_short_number_lines_avx2 needs to print eight numbers of one
// digit count D (1 to 7) at once, by index D: the byte shuffle that packs
// the D digits of two numbers, each the last D of its 8 bytes, with a
// place for a line end after each (2 * (D + 1) <= 16 bytes, the rest
// zero), the line ends to put there, and the least and the most number of
// D digits.
struct SameWidthLines {
  std::int8_t shuffle[16];
  std::int8_t line_ends[16];
  std::int32_t least, most;
};
inline constexpr auto kSameWidthLines = [] {
  std::array<SameWidthLines, 8> table{};
  std::int32_t least = 0, most = 9;
  for (int d = 1; d <= 7; ++d) {
    SameWidthLines &w = table[static_cast<std::size_t>(d)];
    for (int k = 0; k < 16; ++k) w.shuffle[k] = -128, w.line_ends[k] = 0;  // -128: a zero byte
    for (int half = 0; half < 2; ++half) {
      for (int k = 0; k < d; ++k)
        w.shuffle[half * (d + 1) + k] = static_cast<std::int8_t>(half * 8 + 8 - d + k);
      w.line_ends[half * (d + 1) + d] = '\n';
    }
    w.least = least;
    w.most = most;
    least = most + 1;
    most = 10 * most + 9;
  }
  return table;
}();
static_assert(kSameWidthLines[7].least == 1000000 && kSameWidthLines[7].most == 9999999);

// Numbers d in [0, 9999999] as n / 10000 [0, 999] and n % 10000
// [0, 9999] in their 32-bit lanes: the even lanes' quotient in the low half
// of their 64-bit product by 13743896 shifted by 37, the odd lanes' in the
// high half of theirs shifted by 5 (n * 13743896 < 2^48, and
// n / 10000 == n * 13743896 >> 37 on that range).
[[gnu::target("avx2"), gnu::always_inline]] inline void split_10000_avx2(__m256i d, __m256i &high,
                                                                        __m256i &low) noexcept {
  const __m256i by_10000 = _mm256_set1_epi64x(13743896);
  high = _mm256_blend_epi32(_mm256_srli_epi64(_mm256_mul_epu32(d, by_10000), 37),
                            _mm256_srli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(d, 32), by_10000), 5),
                            0xAA);
  low = _mm256_sub_epi32(d, _mm256_mullo_epi32(high, _mm256_set1_epi32(10000)));
}

// The registers of kSameWidthLines[digits], and the result bytes up to
// each of eight lines' ends.
struct SameWidthAvx2 {
  __m256i least, most, shuffle, line_ends, ends;
  std::uint32_t digits;
};
[[gnu::target("avx2"), gnu::always_inline]] inline SameWidthAvx2 same_width_avx2(
    std::uint32_t digits) noexcept {
  const SameWidthLines &w = kSameWidthLines[digits];
  const auto pair = [](const std::int8_t *bytes) {
    __m128i v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
  };
  const int line = static_cast<int>(digits) + 1;
  return {_mm256_set1_epi32(w.least), _mm256_set1_epi32(w.most),
          _mm256_broadcastsi128_si256(pair(w.shuffle)), _mm256_broadcastsi128_si256(pair(w.line_ends)),
          _mm256_setr_epi32(line, 2 * line, 3 * line, 4 * line, 5 * line, 6 * line, 7 * line, 8 * line),
          digits};
}

// v, as a value the compiler cannot see into.  g++ 12 turns a multiply
// of 16-bit lanes by a known 10 or 100 into three or five shifts and adds,
// which in the loop below cost more than the one multiply they replace
// (the printer took 1.40 against 1.23 ns a number in a loop of 1024).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i opaque_avx2(__m256i v) noexcept {
  __asm__("" : "+x"(v));
  return v;
}

// 16-bit lanes of [0, 99] as their two digits in text, the first lowest.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i digit_pairs_avx2(__m256i v) noexcept {
  const __m256i tens = _mm256_mulhi_epu16(v, _mm256_set1_epi16(6554));
  const __m256i units = _mm256_sub_epi16(v, _mm256_mullo_epi16(tens, opaque_avx2(_mm256_set1_epi16(10))));
  return _mm256_add_epi8(_mm256_or_si256(tens, _mm256_slli_epi16(units, 8)), _mm256_set1_epi8('0'));
}

// Eight numbers d of same.digits digits each, [0, 9999999], as lines at
// out: their digits found in 16-bit lanes, the two halves n / 10000 and
// n % 10000 of each number side by side (x / 100 == x * 5243 >> 19 for
// x < 43699, x / 10 == x * 6554 >> 16 for x < 16389), then each pair of
// numbers packed by one byte shuffle, so that every text's place is known
// without a sum of lengths.  Stores 16 bytes at out + 2k * (digits + 1)
// for k < 4, in order, each after the last one's lines: at most 64 bytes.
[[gnu::target("avx2"), gnu::always_inline]] inline void put_same_width_lines_avx2(
    __m256i high, __m256i low, const SameWidthAvx2 &same, char *out) noexcept {
  const __m256i zero = _mm256_setzero_si256();
  // Per number, 16-bit lanes: n / 10000 [0, 999], then n % 10000 [0, 9999].
  const __m256i halves = _mm256_or_si256(high, _mm256_slli_epi32(low, 16));
  const __m256i hundreds = _mm256_srli_epi16(_mm256_mulhi_epu16(halves, _mm256_set1_epi16(5243)), 3);
  // Per number, bytes of [0, 99]: the four digit pairs, the first lowest.
  const __m256i pairs = _mm256_or_si256(
      hundreds,
      _mm256_slli_epi16(
          _mm256_sub_epi16(halves, _mm256_mullo_epi16(hundreds, opaque_avx2(_mm256_set1_epi16(100)))), 8));
  // Numbers 0, 1 and 4, 5; then 2, 3 and 6, 7: their digits, the first lowest.
  const __m256i first = _mm256_or_si256(
      _mm256_shuffle_epi8(digit_pairs_avx2(_mm256_unpacklo_epi8(pairs, zero)), same.shuffle),
      same.line_ends);
  const __m256i second = _mm256_or_si256(
      _mm256_shuffle_epi8(digit_pairs_avx2(_mm256_unpackhi_epi8(pairs, zero)), same.shuffle),
      same.line_ends);
  const std::size_t two = 2 * (same.digits + 1);
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm256_castsi256_si128(first));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out + two), _mm256_castsi256_si128(second));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 2 * two), _mm256_extracti128_si256(first, 1));
  _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 3 * two), _mm256_extracti128_si256(second, 1));
}

[[gnu::target("avx2")]] inline std::size_t put_short_number_lines_avx2(const std::int32_t *days,
                                                                      std::size_t n, char *out,
                                                                      std::uint32_t *ends) noexcept {
  const __m256i limit = _mm256_set1_epi32(9999999), zero = _mm256_setzero_si256();
  __m256i too_long = zero;
  SameWidthAvx2 same = same_width_avx2(n > 0 && days[0] > 0 && days[0] <= 9999999
                                           ? short_day_number_digits(static_cast<std::uint32_t>(days[0]))
                                           : 1);
  std::size_t i = 0, end = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(days + i));
    // Most runs of numbers share their digit count: eight of the count of
    // the last eight (so in [0, 9999999]) are printed by one shuffle a pair.
    if (_mm256_testz_si256(_mm256_or_si256(_mm256_cmpgt_epi32(same.least, raw),
                                           _mm256_cmpgt_epi32(raw, same.most)),
                           _mm256_set1_epi32(-1))) [[likely]] {
      __m256i high, low;
      split_10000_avx2(raw, high, low);
      put_same_width_lines_avx2(high, low, same, out + end);
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(ends + i),
                          _mm256_add_epi32(same.ends, _mm256_set1_epi32(static_cast<int>(end))));
      end += 8 * (same.digits + 1);
      continue;
    }
    const __m256i day = _mm256_max_epi32(raw, zero);
    const __m256i over = _mm256_cmpgt_epi32(day, limit);
    too_long = _mm256_or_si256(too_long, over);
    const __m256i d = _mm256_andnot_si256(over, day);  // [0, 9999999]
    __m256i high, low;
    split_10000_avx2(d, high, low);
    // The digit counts, 1 to 7: 1 plus each power of ten the number passes
    // (a compare is -1 where it holds).
    const __m256i passed = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_cmpgt_epi32(d, _mm256_set1_epi32(9)),
                                          _mm256_cmpgt_epi32(d, _mm256_set1_epi32(99))),
                         _mm256_add_epi32(_mm256_cmpgt_epi32(d, _mm256_set1_epi32(999)),
                                          _mm256_cmpgt_epi32(d, _mm256_set1_epi32(9999)))),
        _mm256_add_epi32(_mm256_cmpgt_epi32(d, _mm256_set1_epi32(99999)),
                         _mm256_cmpgt_epi32(d, _mm256_set1_epi32(999999))));
    const __m256i bits = _mm256_slli_epi32(_mm256_sub_epi32(_mm256_set1_epi32(1), passed), 3);
    // Numbers 0, 1, 4, 5, then 2, 3, 6, 7; taken out of the registers
    // rather than through memory, where a load of part of a vector just
    // stored waits for the store.
    const __m256i first = day_number_lines_avx2(
        day_number_digits_avx2(_mm256_unpacklo_epi32(high, low)), _mm256_unpacklo_epi32(bits, zero));
    const __m256i second = day_number_lines_avx2(
        day_number_digits_avx2(_mm256_unpackhi_epi32(high, low)), _mm256_unpackhi_epi32(bits, zero));
    const __m128i first_high = _mm256_extracti128_si256(first, 1);
    const __m128i second_high = _mm256_extracti128_si256(second, 1);
    // The lengths [2, 8] as bytes, and their running sums by one
    // multiply: byte j of `through` is the sum of lengths 0 to j (at most
    // 64, so no byte carries into the next).
    const __m256i lengths = _mm256_sub_epi32(_mm256_set1_epi32(2), passed);
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(lengths, lengths), zero);
    const std::uint64_t length_bytes =
        std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(bytes)))} |
        std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(bytes, 1)))} << 32;
    const std::uint64_t through = length_bytes * 0x0101010101010101ull;
    const std::uint64_t before = through << 8;  // byte j: lengths 0 to j - 1
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(ends + i),
                        _mm256_add_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(through))),
                                         _mm256_set1_epi32(static_cast<int>(end))));
    char *const at = out + end;
    const auto put = [at, before](int j, long long line) {
      std::memcpy(at + (before >> (8 * j) & 0xFF), &line, 8);
    };
    put(0, _mm_cvtsi128_si64(_mm256_castsi256_si128(first)));
    put(1, _mm_extract_epi64(_mm256_castsi256_si128(first), 1));
    put(2, _mm_cvtsi128_si64(_mm256_castsi256_si128(second)));
    put(3, _mm_extract_epi64(_mm256_castsi256_si128(second), 1));
    put(4, _mm_cvtsi128_si64(first_high));
    put(5, _mm_extract_epi64(first_high, 1));
    put(6, _mm_cvtsi128_si64(second_high));
    put(7, _mm_extract_epi64(second_high, 1));
    end += through >> 56;
    const std::uint32_t last = static_cast<std::uint32_t>(days[i + 7] < 0 ? 0 : days[i + 7]);
    if (last <= 9999999u) same = same_width_avx2(short_day_number_digits(last));
  }
  if (!_mm256_testz_si256(too_long, too_long)) return kTooLong;
  const std::size_t rest = put_short_number_lines_scalar(days + i, n - i, out + end, ends + i);
  if (rest == kTooLong) return kTooLong;
  for (std::size_t j = i; j < n; ++j) ends[j] += static_cast<std::uint32_t>(end);
  return end + rest;
}

// GCC 12's AVX-512 headers make their undefined vectors by initialising a
// variable with itself, which -Wuninitialized reports wherever the
// intrinsics are inlined; nothing of ours is uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define TEMPRIX_CLI_AVX512 1
#define TEMPRIX_CLI_TARGET_AVX512 gnu::target("avx512f,avx512bw,avx512vbmi")
// Sixteen numbers of one digit count at a time in AVX-512 registers, for
// CPUs with AVX-512 BW and VBMI (chosen at run time): the digits of each
// found as put_same_width_lines_avx2 finds them, in a register of twice
// the width, and the sixteen lines packed by two byte permutes across the
// two registers of digits (VBMI), so that the 16 * (D + 1) bytes of the
// lines are two 64-byte stores.  Any other sixteen numbers, and the last
// ones of a batch, go to the AVX2 printer.
//
// By digit count D (1 to 7), for the stores at out and out + 64: the
// source byte of each output byte (0-63 the first register of digits,
// 64-127 the second; a byte past the lines takes any), and the bytes
// that are line ends.  The registers of digits hold a number in each
// 64-bit lane, its 8 digits the first lowest: the first numbers 0, 1, 4,
// 5, 8, 9, 12, 13 and the second 2, 3, 6, 7, 10, 11, 14, 15, as the
// byte unpacks within 128-bit lanes leave them.
struct SameWidthLines16 {
  std::uint8_t source[2][64];
  std::uint64_t line_ends[2];
};
inline constexpr auto kSameWidthLines16 = [] {
  std::array<SameWidthLines16, 8> table{};
  for (int d = 1; d <= 7; ++d) {
    SameWidthLines16 &t = table[static_cast<std::size_t>(d)];
    const int width = d + 1;  // a line, its LF included
    for (int p = 0; p < 128; ++p) {
      const int j = p / width, c = p % width;  // line j, its byte c
      int source = 0;
      if (j < 16 && c == d) {
        t.line_ends[p / 64] |= std::uint64_t{1} << (p % 64);
      } else if (j < 16) {
        const int lane = 2 * (j / 4) + j % 2;
        source = (j % 4 < 2 ? 0 : 64) + 8 * lane + 8 - d + c;
      }
      t.source[p / 64][p % 64] = static_cast<std::uint8_t>(source);
    }
  }
  return table;
}();
// Line 15's LF is the last byte of the lines: 16 * (D + 1) - 1.
static_assert(kSameWidthLines16[7].line_ends[1] >> 63 == 1 &&
              kSameWidthLines16[3].line_ends[0] >> 63 == 1);

[[TEMPRIX_CLI_TARGET_AVX512, gnu::always_inline]] inline __m512i opaque_avx512(__m512i v) noexcept {
  __asm__("" : "+v"(v));
  return v;
}

// As split_10000_avx2, sixteen lanes.
[[TEMPRIX_CLI_TARGET_AVX512, gnu::always_inline]] inline void split_10000_avx512(
    __m512i d, __m512i &high, __m512i &low) noexcept {
  const __m512i by_10000 = _mm512_set1_epi64(13743896);
  high = _mm512_mask_blend_epi32(
      0xAAAA, _mm512_srli_epi64(_mm512_mul_epu32(d, by_10000), 37),
      _mm512_srli_epi64(_mm512_mul_epu32(_mm512_srli_epi64(d, 32), by_10000), 5));
  low = _mm512_sub_epi32(d, _mm512_mullo_epi32(high, _mm512_set1_epi32(10000)));
}

// As digit_pairs_avx2.
[[TEMPRIX_CLI_TARGET_AVX512, gnu::always_inline]] inline __m512i digit_pairs_avx512(__m512i v) noexcept {
  const __m512i tens = _mm512_mulhi_epu16(v, _mm512_set1_epi16(6554));
  const __m512i units =
      _mm512_sub_epi16(v, _mm512_mullo_epi16(tens, opaque_avx512(_mm512_set1_epi16(10))));
  return _mm512_add_epi8(_mm512_or_si512(tens, _mm512_slli_epi16(units, 8)), _mm512_set1_epi8('0'));
}

// The registers for sixteen numbers of `digits` digits.
struct SameWidthAvx512 {
  __m512i least, most, source_low, source_high, ends;
  __mmask64 line_ends_low, line_ends_high;
  std::uint32_t digits;
};
[[TEMPRIX_CLI_TARGET_AVX512, gnu::always_inline]] inline SameWidthAvx512 same_width_avx512(
    std::uint32_t digits) noexcept {
  const SameWidthLines &w = kSameWidthLines[digits];
  const SameWidthLines16 &t = kSameWidthLines16[digits];
  const int line = static_cast<int>(digits) + 1;
  return {_mm512_set1_epi32(w.least),
          _mm512_set1_epi32(w.most),
          _mm512_loadu_si512(t.source[0]),
          _mm512_loadu_si512(t.source[1]),
          _mm512_mullo_epi32(_mm512_setr_epi32(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16),
                             _mm512_set1_epi32(line)),
          t.line_ends[0],
          t.line_ends[1],
          digits};
}

// Sixteen numbers d of same.digits digits each, [0, 9999999], as lines at
// out, by the steps of put_same_width_lines_avx2.  Stores 64 bytes at out
// and at out + 64.
[[TEMPRIX_CLI_TARGET_AVX512, gnu::always_inline]] inline void put_same_width_lines_avx512(
    __m512i d, const SameWidthAvx512 &same, char *out) noexcept {
  const __m512i zero = _mm512_setzero_si512();
  __m512i high, low;
  split_10000_avx512(d, high, low);
  const __m512i halves = _mm512_or_si512(high, _mm512_slli_epi32(low, 16));
  const __m512i hundreds = _mm512_srli_epi16(_mm512_mulhi_epu16(halves, _mm512_set1_epi16(5243)), 3);
  const __m512i pairs = _mm512_or_si512(
      hundreds,
      _mm512_slli_epi16(
          _mm512_sub_epi16(halves, _mm512_mullo_epi16(hundreds, opaque_avx512(_mm512_set1_epi16(100)))),
          8));
  const __m512i first = digit_pairs_avx512(_mm512_unpacklo_epi8(pairs, zero));
  const __m512i second = digit_pairs_avx512(_mm512_unpackhi_epi8(pairs, zero));
  const __m512i lf = _mm512_set1_epi8('\n');
  _mm512_storeu_si512(out, _mm512_mask_blend_epi8(same.line_ends_low,
                                                  _mm512_permutex2var_epi8(first, same.source_low, second), lf));
  _mm512_storeu_si512(out + 64, _mm512_mask_blend_epi8(same.line_ends_high,
                                                       _mm512_permutex2var_epi8(first, same.source_high, second),
                                                       lf));
}

// put_short_number_lines_avx2, sixteen numbers of one digit count at a
// time.  Stores at most 8 * n bytes: a group of sixteen starts at most
// 8 * i bytes into out and stores 128.
[[TEMPRIX_CLI_TARGET_AVX512]] inline std::size_t put_short_number_lines_avx512(
    const std::int32_t *days, std::size_t n, char *out, std::uint32_t *ends) noexcept {
  const auto digits_of = [](std::int32_t day) {
    return day > 0 && day <= 9999999 ? short_day_number_digits(static_cast<std::uint32_t>(day)) : 1u;
  };
  SameWidthAvx512 same = same_width_avx512(n > 0 ? digits_of(days[0]) : 1);
  std::size_t i = 0, end = 0;
  for (; i + 16 <= n; i += 16) {
    const __m512i raw = _mm512_loadu_si512(days + i);
    std::size_t k = 0;
    if ((_mm512_cmpgt_epi32_mask(same.least, raw) | _mm512_cmpgt_epi32_mask(raw, same.most)) == 0)
        [[likely]] {
      put_same_width_lines_avx512(raw, same, out + end);
      _mm512_storeu_si512(ends + i, _mm512_add_epi32(same.ends, _mm512_set1_epi32(static_cast<int>(end))));
      end += 16 * (same.digits + 1);
      continue;
    }
    k = put_short_number_lines_avx2(days + i, 16, out + end, ends + i);
    if (k == kTooLong) return kTooLong;
    _mm512_storeu_si512(ends + i, _mm512_add_epi32(_mm512_loadu_si512(ends + i),
                                                   _mm512_set1_epi32(static_cast<int>(end))));
    end += k;
    same = same_width_avx512(digits_of(days[i + 15]));
  }
  const std::size_t rest = put_short_number_lines_avx2(days + i, n - i, out + end, ends + i);
  if (rest == kTooLong) return kTooLong;
  for (std::size_t j = i; j < n; ++j) ends[j] += static_cast<std::uint32_t>(end);
  return end + rest;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

// put_short_number_lines_scalar, with AVX-512 or AVX2 where the CPU has it.
inline std::size_t put_short_number_lines(const std::int32_t *days, std::size_t n, char *out,
                                          std::uint32_t *ends) noexcept {
#if defined(TEMPRIX_CLI_AVX2)
  static const int level = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                   __builtin_cpu_supports("avx512vbmi")
                               ? 2
                           : __builtin_cpu_supports("avx2") ? 1
                                                            : 0;
  if (level == 2) return put_short_number_lines_avx512(days, n, out, ends);
  if (level == 1) return put_short_number_lines_avx2(days, n, out, ends);
#endif
  return put_short_number_lines_scalar(days, n, out, ends);
}

}  // namespace temprix_cli
