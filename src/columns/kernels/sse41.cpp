// The SSE4.1 column kernel: eight texts at a time as two 128-bit registers
// of four 32-bit lanes, each lane's 16 bytes read by plain loads and
// transposed into words.  Takes the shapes that kernels/lanes.h lists (one- and
// two-digit month and day fields, a two- or four-digit year, any
// separators, any order letter, and for the strict reading those with the
// settings' separator); every other lane goes back to the scalar reader.
// Built with -msse4.1 and run only where the processor has SSE4.1
// (dispatch.cpp).
// Also instantiates the loops of kernels/lanes.h that the compiler
// vectorises: _TOJULIAN and _FROMJULIAN over arrays, and TODATE's 8- and
// 10-byte layouts in blocks (temprix_todate_column).  No shared state.
#include <immintrin.h>

#include "columns/kernels/lanes.h"

namespace temprix::columns {
namespace {

struct Sse41 {
  struct V {
    __m128i lo, hi;
  };
  using M = V;  // all ones in a lane that is set
  static constexpr int kLanes = 8;

#define TEMPRIX_BOTH(expr_lo, expr_hi) \
  V { expr_lo, expr_hi }
  [[gnu::always_inline]] static inline V set1(std::int32_t x) {
    return TEMPRIX_BOTH(_mm_set1_epi32(x), _mm_set1_epi32(x));
  }
  [[gnu::always_inline]] static inline V zero() {
    return TEMPRIX_BOTH(_mm_setzero_si128(), _mm_setzero_si128());
  }
  [[gnu::always_inline]] static inline V add(V a, V b) {
    return TEMPRIX_BOTH(_mm_add_epi32(a.lo, b.lo), _mm_add_epi32(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline V sub(V a, V b) {
    return TEMPRIX_BOTH(_mm_sub_epi32(a.lo, b.lo), _mm_sub_epi32(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline V band(V a, V b) {
    return TEMPRIX_BOTH(_mm_and_si128(a.lo, b.lo), _mm_and_si128(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline V bor(V a, V b) {
    return TEMPRIX_BOTH(_mm_or_si128(a.lo, b.lo), _mm_or_si128(a.hi, b.hi));
  }
  template <int K>
  [[gnu::always_inline]] static inline V shr(V a) {
    return TEMPRIX_BOTH(_mm_srli_epi32(a.lo, K), _mm_srli_epi32(a.hi, K));
  }
  template <int K>
  [[gnu::always_inline]] static inline V shl(V a) {
    return TEMPRIX_BOTH(_mm_slli_epi32(a.lo, K), _mm_slli_epi32(a.hi, K));
  }
  // Each lane shifted by its own count in [0, 32] (32 gives 0), a whole
  // number of bytes: SSE4.1 has no variable shift, so a byte shuffle
  // whose index for byte b is b + n / 8 (right) or b - n / 8 (left), the
  // indexes that leave the lane's four bytes made 0x80 (a NUL).
  [[gnu::always_inline]] static inline __m128i shift_bytes(__m128i a, __m128i index) {
    const __m128i outside = _mm_cmpgt_epi8(_mm_set1_epi8(0), index);  // before byte 0
    const __m128i past = _mm_cmpgt_epi8(index, _mm_set1_epi8(3));      // after byte 3
    const __m128i lane = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm_shuffle_epi8(
        a, _mm_or_si128(_mm_add_epi8(index, lane), _mm_or_si128(outside, past)));
  }
  [[gnu::always_inline]] static inline __m128i byte_counts(__m128i n) {
    // n / 8 in each byte of its lane: [0, 4].
    return _mm_shuffle_epi8(_mm_srli_epi32(n, 3),
                            _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12));
  }
  [[gnu::always_inline]] static inline V shr_var(V a, V n) {
    const __m128i iota = _mm_set1_epi32(0x03020100);
    return TEMPRIX_BOTH(shift_bytes(a.lo, _mm_add_epi8(iota, byte_counts(n.lo))),
                        shift_bytes(a.hi, _mm_add_epi8(iota, byte_counts(n.hi))));
  }
  [[gnu::always_inline]] static inline V shl_var(V a, V n) {
    const __m128i iota = _mm_set1_epi32(0x03020100);
    return TEMPRIX_BOTH(shift_bytes(a.lo, _mm_sub_epi8(iota, byte_counts(n.lo))),
                        shift_bytes(a.hi, _mm_sub_epi8(iota, byte_counts(n.hi))));
  }
  // The low 16 bits of each lane times k, as one multiply-add of 16-bit
  // pairs (the high halves meet k's high half, 0).
  [[gnu::always_inline]] static inline V mul_small(V a, std::int32_t k) {
    const __m128i f = _mm_set1_epi32(k);
    return TEMPRIX_BOTH(_mm_madd_epi16(a.lo, f), _mm_madd_epi16(a.hi, f));
  }
  [[gnu::always_inline]] static inline M eq(V a, V b) {
    return TEMPRIX_BOTH(_mm_cmpeq_epi32(a.lo, b.lo), _mm_cmpeq_epi32(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline M gt(V a, V b) {
    return TEMPRIX_BOTH(_mm_cmpgt_epi32(a.lo, b.lo), _mm_cmpgt_epi32(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline M lt_ten(V a) {
    const __m128i nine = _mm_set1_epi32(9);
    return TEMPRIX_BOTH(_mm_cmpeq_epi32(_mm_min_epu32(a.lo, nine), a.lo),
                        _mm_cmpeq_epi32(_mm_min_epu32(a.hi, nine), a.hi));
  }
  [[gnu::always_inline]] static inline M mand(M a, M b) { return band(a, b); }
  [[gnu::always_inline]] static inline M mor(M a, M b) {
    return TEMPRIX_BOTH(_mm_or_si128(a.lo, b.lo), _mm_or_si128(a.hi, b.hi));
  }
  [[gnu::always_inline]] static inline M mnot(M a) {
    const __m128i ones = _mm_set1_epi32(-1);
    return TEMPRIX_BOTH(_mm_xor_si128(a.lo, ones), _mm_xor_si128(a.hi, ones));
  }
  [[gnu::always_inline]] static inline V select(M m, V a, V b) {
    return TEMPRIX_BOTH(_mm_blendv_epi8(b.lo, a.lo, m.lo), _mm_blendv_epi8(b.hi, a.hi, m.hi));
  }
  [[gnu::always_inline]] static inline unsigned bits(M m) {
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m.lo))) |
           static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m.hi))) << 4;
  }
  // table[index] for index in [0, 15]: a byte shuffle, the lane's three
  // high bytes forced to zero (a shuffle index with its top bit set).
  [[gnu::always_inline]] static inline V lookup(V index, const std::uint8_t (&table)[16]) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i *>(table));
    const __m128i high = _mm_set1_epi32(static_cast<int>(0x80808000u));
    return TEMPRIX_BOTH(_mm_shuffle_epi8(t, _mm_or_si128(index.lo, high)),
                        _mm_shuffle_epi8(t, _mm_or_si128(index.hi, high)));
  }
  [[gnu::always_inline]] static inline V load(const std::int32_t *p) {
    return TEMPRIX_BOTH(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)),
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 4)));
  }
  [[gnu::always_inline]] static inline void store(std::int32_t *p, V v) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v.lo);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 4), v.hi);
  }
  // Byte-wise: 0xFF for an ASCII digit / a NUL, else 0; the byte less c.
  [[gnu::always_inline]] static inline V digit_bytes(V w) {
    const __m128i zero_digit = _mm_set1_epi8('0'), nine = _mm_set1_epi8(9);
    const __m128i lo = _mm_sub_epi8(w.lo, zero_digit), hi = _mm_sub_epi8(w.hi, zero_digit);
    return TEMPRIX_BOTH(_mm_cmpeq_epi8(_mm_min_epu8(lo, nine), lo),
                        _mm_cmpeq_epi8(_mm_min_epu8(hi, nine), hi));
  }
  [[gnu::always_inline]] static inline V zero_bytes(V w) {
    return TEMPRIX_BOTH(_mm_cmpeq_epi8(w.lo, _mm_setzero_si128()),
                        _mm_cmpeq_epi8(w.hi, _mm_setzero_si128()));
  }
  [[gnu::always_inline]] static inline V sub_bytes(V w, char c) {
    return TEMPRIX_BOTH(_mm_sub_epi8(w.lo, _mm_set1_epi8(c)), _mm_sub_epi8(w.hi, _mm_set1_epi8(c)));
  }
  // Unsigned bytes times the signed bytes of `weights` (the same in every
  // lane), adjacent products summed into 16 bits.
  [[gnu::always_inline]] static inline V maddubs(V a, std::int32_t weights) {
    const __m128i w = _mm_set1_epi32(weights);
    return TEMPRIX_BOTH(_mm_maddubs_epi16(a.lo, w), _mm_maddubs_epi16(a.hi, w));
  }
  // Each lane's low byte copied into its four bytes.
  [[gnu::always_inline]] static inline V spread_low_byte(V a) {
    const __m128i control = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return TEMPRIX_BOTH(_mm_shuffle_epi8(a.lo, control), _mm_shuffle_epi8(a.hi, control));
  }
  // 0xFF in byte b of a lane where 4 k + b is below the lane's spread
  // byte (a length in [0, 16]).
  [[gnu::always_inline]] static inline V bytes_below(V spread, int k) {
    const __m128i at = _mm_set1_epi32(0x03020100 + 0x04040404 * k);
    return TEMPRIX_BOTH(_mm_cmpgt_epi8(spread.lo, at), _mm_cmpgt_epi8(spread.hi, at));
  }
#undef TEMPRIX_BOTH
  // Eight 8-byte records at p: the even words (characters 0-3) and the odd
  // ones (4-7), four records a register.
  [[gnu::always_inline]] static inline void load_eights(const char *p, V (&words)[3]) {
    __m128i even[2], odd[2];
    for (int h = 0; h < 2; ++h) {
      const __m128 a =
          _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32 * h)));
      const __m128 b =
          _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32 * h + 16)));
      even[h] = _mm_castps_si128(_mm_shuffle_ps(a, b, 0x88));
      odd[h] = _mm_castps_si128(_mm_shuffle_ps(a, b, 0xDD));
    }
    words[0] = V{even[0], even[1]};
    words[1] = V{odd[0], odd[1]};
  }
  // Eight texts of 8 bytes at the pointers at(k), as load_eights: two
  // 8-byte loads a register.
  template <class At>
  [[gnu::always_inline]] static inline void load_eights_at(At at, V (&words)[3]) {
    const auto pair = [&](int k) {
      const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at(k)));
      return _mm_castpd_ps(
          _mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double *>(at(k + 1))));
    };
    __m128i even[2], odd[2];
    for (int h = 0; h < 2; ++h) {
      const __m128 a = pair(4 * h), b = pair(4 * h + 2);
      even[h] = _mm_castps_si128(_mm_shuffle_ps(a, b, 0x88));
      odd[h] = _mm_castps_si128(_mm_shuffle_ps(a, b, 0xDD));
    }
    words[0] = V{even[0], even[1]};
    words[1] = V{odd[0], odd[1]};
  }
  // ---- Texts in registers of their own: text k in register k, byte j
  // its character j.
  using T = __m128i;
  static constexpr std::size_t kTextRegisters = 8;
  template <class At>
  [[gnu::always_inline]] static inline void load_texts(At at, T (&t)[kTextRegisters]) {
#pragma GCC unroll 8
    for (int k = 0; k < static_cast<int>(kTextRegisters); ++k)
      t[k] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at(k)));
  }
  // Words 0-2 (characters 0-3, 4-7, 8-11) of every text in lane order: a
  // 4 x 4 transpose of texts 0-3 and one of texts 4-7.
  [[gnu::always_inline]] static inline void words_of(const T (&t)[kTextRegisters],
                                                     V (&words)[3]) {
    __m128i w[2][3];
    for (int h = 0; h < 2; ++h) {
      const __m128i *r = t + 4 * h;
      const __m128i t0 = _mm_unpacklo_epi32(r[0], r[1]), t1 = _mm_unpacklo_epi32(r[2], r[3]);
      const __m128i t2 = _mm_unpackhi_epi32(r[0], r[1]), t3 = _mm_unpackhi_epi32(r[2], r[3]);
      w[h][0] = _mm_unpacklo_epi64(t0, t1);
      w[h][1] = _mm_unpackhi_epi64(t0, t1);
      w[h][2] = _mm_unpacklo_epi64(t2, t3);
    }
    for (int j = 0; j < 3; ++j) words[j] = V{w[0][j], w[1][j]};
  }
  // Bytes at or past each text's length set to NUL; length in lane order,
  // each in [0, 16].
  [[gnu::always_inline]] static inline void keep_below(T (&t)[kTextRegisters], V length) {
    const T iota = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
#pragma GCC unroll 8
    for (int k = 0; k < static_cast<int>(kTextRegisters); ++k) {
      // The low byte of lane k % 4 (the whole length) in every byte.
      const __m128i lengths = _mm_shuffle_epi8(k < 4 ? length.lo : length.hi,
                                               _mm_set1_epi8(static_cast<char>(4 * (k % 4))));
      t[k] = _mm_and_si128(t[k], _mm_cmpgt_epi8(lengths, iota));
    }
  }
  // The same 16 bytes in every text's register.
  [[gnu::always_inline]] static inline T text_bytes(const std::uint8_t (&bytes)[16]) {
    return _mm_load_si128(reinterpret_cast<const __m128i *>(bytes));
  }
  [[gnu::always_inline]] static inline T add_text_bytes(T a, T b) { return _mm_add_epi8(a, b); }
  [[gnu::always_inline]] static inline T sub_text_bytes(T a, T b) { return _mm_sub_epi8(a, b); }
  [[gnu::always_inline]] static inline T and_text_bytes(T a, T b) { return _mm_and_si128(a, b); }
  // 0xFF where a byte is below 10 (unsigned), else 0.
  [[gnu::always_inline]] static inline T below_ten(T a) {
    return _mm_cmpeq_epi8(_mm_min_epu8(a, _mm_set1_epi8(9)), a);
  }
  // Byte j of each text is byte index[j] & 15 of that text, or 0 where
  // index[j] has its top bit set.
  [[gnu::always_inline]] static inline T shuffle_texts(T a, T index) {
    return _mm_shuffle_epi8(a, index);
  }
};

using Kernel = lanes::Lanes<Sse41>;

}  // namespace

constinit const Kernels kSse41Kernels = {&Kernel::fixed, &Kernel::column,
                                         &lanes::eight_byte_texts<Sse41>,
                                         &lanes::ten_byte_texts<Sse41>};

}  // namespace temprix::columns
