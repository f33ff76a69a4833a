// The AVX-512 column kernel: sixteen texts at a time in 32-bit lanes of
// 512-bit registers, with mask registers for the lane masks and plain
// loads of each lane's 16 bytes, transposed into words.  Takes the shapes that kernels/lanes.h
// lists (one- and two-digit month and day fields, a two- or four-digit
// year, any separators, any order letter, and for the strict reading those
// with the settings' separator); every other lane goes back to the scalar
// reader.  Built with -mavx512f -mavx512bw and run only where the processor
// has both (dispatch.cpp).
// Also instantiates the loops of kernels/lanes.h that the compiler
// vectorises: _TOJULIAN and _FROMJULIAN over arrays, and TODATE's 8- and
// 10-byte layouts in blocks (temprix_todate_column).  No shared state.
#include <immintrin.h>

// GCC 12's AVX-512 headers make their undefined vectors by initialising a
// variable with itself, which -Wuninitialized reports wherever the
// intrinsics are inlined; nothing of ours is uninitialised.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "columns/kernels/lanes.h"

namespace temprix::columns {
namespace {

struct Avx512 {
  using V = __m512i;
  using M = __mmask16;
  static constexpr int kLanes = 16;

  [[gnu::always_inline]] static inline V set1(std::int32_t x) { return _mm512_set1_epi32(x); }
  [[gnu::always_inline]] static inline V zero() { return _mm512_setzero_si512(); }
  [[gnu::always_inline]] static inline V add(V a, V b) { return _mm512_add_epi32(a, b); }
  [[gnu::always_inline]] static inline V sub(V a, V b) { return _mm512_sub_epi32(a, b); }
  [[gnu::always_inline]] static inline V band(V a, V b) { return _mm512_and_si512(a, b); }
  [[gnu::always_inline]] static inline V bor(V a, V b) { return _mm512_or_si512(a, b); }
  // Each lane shifted by its own count in [0, 32] (32 gives 0).
  [[gnu::always_inline]] static inline V shr_var(V a, V n) { return _mm512_srlv_epi32(a, n); }
  [[gnu::always_inline]] static inline V shl_var(V a, V n) { return _mm512_sllv_epi32(a, n); }
  template <int K>
  [[gnu::always_inline]] static inline V shr(V a) {
    return _mm512_srli_epi32(a, K);
  }
  template <int K>
  [[gnu::always_inline]] static inline V shl(V a) {
    return _mm512_slli_epi32(a, K);
  }
  // The low 16 bits of each lane times k, as one multiply-add of 16-bit
  // pairs (the high halves meet k's high half, 0).
  [[gnu::always_inline]] static inline V mul_small(V a, std::int32_t k) {
    return _mm512_madd_epi16(a, _mm512_set1_epi32(k));
  }
  [[gnu::always_inline]] static inline M eq(V a, V b) { return _mm512_cmpeq_epi32_mask(a, b); }
  [[gnu::always_inline]] static inline M gt(V a, V b) { return _mm512_cmpgt_epi32_mask(a, b); }
  [[gnu::always_inline]] static inline M lt_ten(V a) {
    return _mm512_cmplt_epu32_mask(a, _mm512_set1_epi32(10));
  }
  [[gnu::always_inline]] static inline M mand(M a, M b) { return static_cast<M>(a & b); }
  [[gnu::always_inline]] static inline M mor(M a, M b) { return static_cast<M>(a | b); }
  [[gnu::always_inline]] static inline M mnot(M a) { return static_cast<M>(~a); }
  [[gnu::always_inline]] static inline V select(M m, V a, V b) {
    return _mm512_mask_blend_epi32(m, b, a);
  }
  [[gnu::always_inline]] static inline unsigned bits(M m) { return m; }
  // table[index] for index in [0, 15]: a byte shuffle, the lane's three
  // high bytes forced to zero (a shuffle index with its top bit set).
  [[gnu::always_inline]] static inline V lookup(V index, const std::uint8_t (&table)[16]) {
    const V t = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i *>(table)));
    return _mm512_shuffle_epi8(
        t, _mm512_or_si512(index, _mm512_set1_epi32(static_cast<int>(0x80808000u))));
  }
  [[gnu::always_inline]] static inline V load(const std::int32_t *p) {
    return _mm512_loadu_si512(p);
  }
  [[gnu::always_inline]] static inline void store(std::int32_t *p, V v) {
    _mm512_storeu_si512(p, v);
  }
  // Byte-wise: 0xFF for an ASCII digit / a NUL, else 0; the byte less c.
  [[gnu::always_inline]] static inline V digit_bytes(V w) {
    return _mm512_movm_epi8(
        _mm512_cmplt_epu8_mask(_mm512_sub_epi8(w, _mm512_set1_epi8('0')), _mm512_set1_epi8(10)));
  }
  [[gnu::always_inline]] static inline V zero_bytes(V w) {
    return _mm512_movm_epi8(_mm512_cmpeq_epi8_mask(w, _mm512_setzero_si512()));
  }
  [[gnu::always_inline]] static inline V sub_bytes(V w, char c) {
    return _mm512_sub_epi8(w, _mm512_set1_epi8(c));
  }
  // Unsigned bytes times the signed bytes of `weights` (the same in every
  // lane), adjacent products summed into 16 bits.
  [[gnu::always_inline]] static inline V maddubs(V a, std::int32_t weights) {
    return _mm512_maddubs_epi16(a, _mm512_set1_epi32(weights));
  }
  // Each lane's low byte copied into its four bytes.
  [[gnu::always_inline]] static inline V spread_low_byte(V a) {
    const __m128i control = _mm_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    return _mm512_shuffle_epi8(a, _mm512_broadcast_i32x4(control));
  }
  // 0xFF in byte b of a lane where 4 k + b is below the lane's spread
  // byte (a length in [0, 16]).
  [[gnu::always_inline]] static inline V bytes_below(V spread, int k) {
    return _mm512_movm_epi8(
        _mm512_cmpgt_epi8_mask(spread, _mm512_set1_epi32(0x03020100 + 0x04040404 * k)));
  }
  // Sixteen 8-byte records at p: the even words (characters 0-3) and the
  // odd ones (4-7).
  [[gnu::always_inline]] static inline void load_eights(const char *p, V (&words)[3]) {
    const V a = _mm512_loadu_si512(p), b = _mm512_loadu_si512(p + 64);
    const V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    words[0] = _mm512_permutex2var_epi32(a, even, b);
    words[1] = _mm512_permutex2var_epi32(a, _mm512_add_epi32(even, _mm512_set1_epi32(1)), b);
  }
  // Sixteen texts of 8 bytes at the pointers at(k), as load_eights: two
  // 8-byte loads a 128-bit lane, records 0-7 in one register and 8-15 in
  // the other.
  template <class At>
  [[gnu::always_inline]] static inline void load_eights_at(At at, V (&words)[3]) {
    V halves[2];
#pragma GCC unroll 8
    for (int h = 0; h < 2; ++h) {
      const auto pair = [&](int k) {
        const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at(8 * h + k)));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo),
                                             reinterpret_cast<const double *>(at(8 * h + k + 1))));
      };
      V r = _mm512_castsi128_si512(pair(0));
      r = _mm512_inserti32x4(r, pair(2), 1);
      r = _mm512_inserti32x4(r, pair(4), 2);
      halves[h] = _mm512_inserti32x4(r, pair(6), 3);
    }
    const V even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
    words[0] = _mm512_permutex2var_epi32(halves[0], even, halves[1]);
    words[1] = _mm512_permutex2var_epi32(halves[0], _mm512_add_epi32(even, _mm512_set1_epi32(1)),
                                         halves[1]);
  }
  // ---- Texts in 128-bit lanes of their own: text a + 4 m in lane m of
  // register a, byte j of the lane its character j.
  using T = __m512i;
  static constexpr std::size_t kTextRegisters = 4;
  template <class At>
  [[gnu::always_inline]] static inline void load_texts(At at, T (&t)[kTextRegisters]) {
#pragma GCC unroll 8
    for (int a = 0; a < static_cast<int>(kTextRegisters); ++a) {
      const auto text = [&](int k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at(a + k)));
      };
      T r = _mm512_castsi128_si512(text(0));
      r = _mm512_inserti32x4(r, text(4), 1);
      r = _mm512_inserti32x4(r, text(8), 2);
      t[a] = _mm512_inserti32x4(r, text(12), 3);
    }
  }
  // Words 0-2 (characters 0-3, 4-7, 8-11) of every text in lane order: a
  // 4 x 4 transpose in each quarter.
  [[gnu::always_inline]] static inline void words_of(const T (&t)[kTextRegisters],
                                                     V (&words)[3]) {
    const V t0 = _mm512_unpacklo_epi32(t[0], t[1]), t1 = _mm512_unpacklo_epi32(t[2], t[3]);
    const V t2 = _mm512_unpackhi_epi32(t[0], t[1]), t3 = _mm512_unpackhi_epi32(t[2], t[3]);
    words[0] = _mm512_unpacklo_epi64(t0, t1);
    words[1] = _mm512_unpackhi_epi64(t0, t1);
    words[2] = _mm512_unpacklo_epi64(t2, t3);
  }
  // Bytes at or past each text's length set to NUL; length in lane order,
  // each in [0, 16].
  [[gnu::always_inline]] static inline void keep_below(T (&t)[kTextRegisters], V length) {
    const V spread = spread_low_byte(length);
    const T iota = _mm512_broadcast_i32x4(
        _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
#pragma GCC unroll 8
    for (int a = 0; a < static_cast<int>(kTextRegisters); ++a) {
      const V which = _mm512_setr_epi32(a, a, a, a, a + 4, a + 4, a + 4, a + 4, a + 8, a + 8,
                                        a + 8, a + 8, a + 12, a + 12, a + 12, a + 12);
      const T lengths = _mm512_permutexvar_epi32(which, spread);
      t[a] = _mm512_maskz_mov_epi8(_mm512_cmpgt_epi8_mask(lengths, iota), t[a]);
    }
  }
  // The same 16 bytes in every text's lane.
  [[gnu::always_inline]] static inline T text_bytes(const std::uint8_t (&bytes)[16]) {
    return _mm512_broadcast_i32x4(_mm_load_si128(reinterpret_cast<const __m128i *>(bytes)));
  }
  [[gnu::always_inline]] static inline T add_text_bytes(T a, T b) {
    return _mm512_add_epi8(a, b);
  }
  [[gnu::always_inline]] static inline T sub_text_bytes(T a, T b) {
    return _mm512_sub_epi8(a, b);
  }
  [[gnu::always_inline]] static inline T and_text_bytes(T a, T b) {
    return _mm512_and_si512(a, b);
  }
  // 0xFF where a byte is below 10 (unsigned), else 0.
  [[gnu::always_inline]] static inline T below_ten(T a) {
    return _mm512_movm_epi8(_mm512_cmplt_epu8_mask(a, _mm512_set1_epi8(10)));
  }
  // Byte j of each text's lane is byte index[j] & 15 of that lane, or 0
  // where index[j] has its top bit set.
  [[gnu::always_inline]] static inline T shuffle_texts(T a, T index) {
    return _mm512_shuffle_epi8(a, index);
  }
};

using Kernel = lanes::Lanes<Avx512>;

}  // namespace

constinit const Kernels kAvx512Kernels = {&Kernel::fixed, &Kernel::column,
                                         &lanes::eight_byte_texts<Avx512>,
                                         &lanes::ten_byte_texts<Avx512>};

}  // namespace temprix::columns
