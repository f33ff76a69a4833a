// The AVX2 column kernel: eight texts at a time in 32-bit lanes of 256-bit
// registers, each lane's 16 bytes read by plain loads and
// transposed into words.  Takes the
// shapes that kernels/lanes.h lists (one- and two-digit month and day
// fields, a two- or four-digit year, any separators, any order letter, and
// for the strict reading those with the settings' separator); every other
// lane goes back to the scalar reader.  Built with -mavx2 and run only where
// the processor has AVX2 (dispatch.cpp).
// Also instantiates the loops of kernels/lanes.h that the compiler
// vectorises: _TOJULIAN and _FROMJULIAN over arrays, and TODATE's 8- and
// 10-byte layouts in blocks (temprix_todate_column).  No shared state.
#include <immintrin.h>

#include "columns/kernels/lanes.h"

namespace temprix::columns {
namespace {

struct Avx2 {
  using V = __m256i;
  using M = __m256i;  // all ones in a lane that is set
  static constexpr int kLanes = 8;

  [[gnu::always_inline]] static inline V set1(std::int32_t x) { return _mm256_set1_epi32(x); }
  [[gnu::always_inline]] static inline V zero() { return _mm256_setzero_si256(); }
  [[gnu::always_inline]] static inline V add(V a, V b) { return _mm256_add_epi32(a, b); }
  [[gnu::always_inline]] static inline V sub(V a, V b) { return _mm256_sub_epi32(a, b); }
  [[gnu::always_inline]] static inline V band(V a, V b) { return _mm256_and_si256(a, b); }
  [[gnu::always_inline]] static inline V bor(V a, V b) { return _mm256_or_si256(a, b); }
  // Each lane shifted by its own count in [0, 32] (32 gives 0).
  [[gnu::always_inline]] static inline V shr_var(V a, V n) { return _mm256_srlv_epi32(a, n); }
  [[gnu::always_inline]] static inline V shl_var(V a, V n) { return _mm256_sllv_epi32(a, n); }
  template <int K>
  [[gnu::always_inline]] static inline V shr(V a) {
    return _mm256_srli_epi32(a, K);
  }
  template <int K>
  [[gnu::always_inline]] static inline V shl(V a) {
    return _mm256_slli_epi32(a, K);
  }
  // The low 16 bits of each lane times k, as one multiply-add of 16-bit
  // pairs (the high halves meet k's high half, 0).
  [[gnu::always_inline]] static inline V mul_small(V a, std::int32_t k) {
    return _mm256_madd_epi16(a, _mm256_set1_epi32(k));
  }
  [[gnu::always_inline]] static inline M eq(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  [[gnu::always_inline]] static inline M gt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  [[gnu::always_inline]] static inline M lt_ten(V a) {
    return _mm256_cmpeq_epi32(_mm256_min_epu32(a, _mm256_set1_epi32(9)), a);
  }
  [[gnu::always_inline]] static inline M mand(M a, M b) { return _mm256_and_si256(a, b); }
  [[gnu::always_inline]] static inline M mor(M a, M b) { return _mm256_or_si256(a, b); }
  [[gnu::always_inline]] static inline M mnot(M a) {
    return _mm256_xor_si256(a, _mm256_set1_epi32(-1));
  }
  [[gnu::always_inline]] static inline V select(M m, V a, V b) {
    return _mm256_blendv_epi8(b, a, m);
  }
  [[gnu::always_inline]] static inline unsigned bits(M m) {
    return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(m)));
  }
  // table[index] for index in [0, 15]: a byte shuffle, the lane's three
  // high bytes forced to zero (a shuffle index with its top bit set).
  [[gnu::always_inline]] static inline V lookup(V index, const std::uint8_t (&table)[16]) {
    const V t =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(table)));
    return _mm256_shuffle_epi8(
        t, _mm256_or_si256(index, _mm256_set1_epi32(static_cast<int>(0x80808000u))));
  }
  [[gnu::always_inline]] static inline V load(const std::int32_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
  }
  [[gnu::always_inline]] static inline void store(std::int32_t *p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
  }
  // Byte-wise: 0xFF for an ASCII digit / a NUL, else 0; the byte less c.
  [[gnu::always_inline]] static inline V digit_bytes(V w) {
    const V d = _mm256_sub_epi8(w, _mm256_set1_epi8('0'));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d);
  }
  [[gnu::always_inline]] static inline V zero_bytes(V w) {
    return _mm256_cmpeq_epi8(w, _mm256_setzero_si256());
  }
  [[gnu::always_inline]] static inline V sub_bytes(V w, char c) {
    return _mm256_sub_epi8(w, _mm256_set1_epi8(c));
  }
  // Unsigned bytes times the signed bytes of `weights` (the same in every
  // lane), adjacent products summed into 16 bits.
  [[gnu::always_inline]] static inline V maddubs(V a, std::int32_t weights) {
    return _mm256_maddubs_epi16(a, _mm256_set1_epi32(weights));
  }
  // Each lane's low byte copied into its four bytes.
  [[gnu::always_inline]] static inline V spread_low_byte(V a) {
    return _mm256_shuffle_epi8(
        a, _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4, 4, 4,
                            4, 8, 8, 8, 8, 12, 12, 12, 12));
  }
  // 0xFF in byte b of a lane where 4 k + b is below the lane's spread
  // byte (a length in [0, 16]).
  [[gnu::always_inline]] static inline V bytes_below(V spread, int k) {
    return _mm256_cmpgt_epi8(spread, _mm256_set1_epi32(0x03020100 + 0x04040404 * k));
  }
  // Eight 8-byte records at p: the even words (characters 0-3) and the odd
  // ones (4-7), the 64-bit halves put back in record order.
  [[gnu::always_inline]] static inline void load_eights(const char *p, V (&words)[3]) {
    const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    const __m256 b =
        _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32)));
    words[0] = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
    words[1] = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD)), 0xD8);
  }
  // Eight texts of 8 bytes at the pointers at(k), as load_eights: two
  // 8-byte loads a 128-bit lane.
  template <class At>
  [[gnu::always_inline]] static inline void load_eights_at(At at, V (&words)[3]) {
    const auto pair = [&](int k) {
      const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(at(k)));
      return _mm_castpd_si128(
          _mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double *>(at(k + 1))));
    };
    const __m256 a = _mm256_castsi256_ps(
        _mm256_inserti128_si256(_mm256_castsi128_si256(pair(0)), pair(2), 1));
    const __m256 b = _mm256_castsi256_ps(
        _mm256_inserti128_si256(_mm256_castsi128_si256(pair(4)), pair(6), 1));
    words[0] = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), 0xD8);
    words[1] = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0xDD)), 0xD8);
  }
  // ---- Texts in 128-bit lanes of their own: text a + 4 m in lane m of
  // register a, byte j of the lane its character j.
  using T = __m256i;
  static constexpr std::size_t kTextRegisters = 4;
  template <class At>
  [[gnu::always_inline]] static inline void load_texts(At at, T (&t)[kTextRegisters]) {
#pragma GCC unroll 8
    for (int a = 0; a < static_cast<int>(kTextRegisters); ++a)
      t[a] = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at(a)))),
          _mm_loadu_si128(reinterpret_cast<const __m128i *>(at(a + 4))), 1);
  }
  // Words 0-2 (characters 0-3, 4-7, 8-11) of every text in lane order: a
  // 4 x 4 transpose in each half.
  [[gnu::always_inline]] static inline void words_of(const T (&t)[kTextRegisters],
                                                     V (&words)[3]) {
    const V t0 = _mm256_unpacklo_epi32(t[0], t[1]), t1 = _mm256_unpacklo_epi32(t[2], t[3]);
    const V t2 = _mm256_unpackhi_epi32(t[0], t[1]), t3 = _mm256_unpackhi_epi32(t[2], t[3]);
    words[0] = _mm256_unpacklo_epi64(t0, t1);
    words[1] = _mm256_unpackhi_epi64(t0, t1);
    words[2] = _mm256_unpacklo_epi64(t2, t3);
  }
  // Bytes at or past each text's length set to NUL; length in lane order,
  // each in [0, 16].
  [[gnu::always_inline]] static inline void keep_below(T (&t)[kTextRegisters], V length) {
    const V spread = spread_low_byte(length);
    const T iota = _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1,
                                    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
#pragma GCC unroll 8
    for (int a = 0; a < static_cast<int>(kTextRegisters); ++a) {
      const T lengths =
          _mm256_permutevar8x32_epi32(spread, _mm256_setr_epi32(a, a, a, a, a + 4, a + 4, a + 4,
                                                                a + 4));
      t[a] = _mm256_and_si256(t[a], _mm256_cmpgt_epi8(lengths, iota));
    }
  }
  // The same 16 bytes in every text's lane.
  [[gnu::always_inline]] static inline T text_bytes(const std::uint8_t (&bytes)[16]) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(bytes)));
  }
  [[gnu::always_inline]] static inline T add_text_bytes(T a, T b) {
    return _mm256_add_epi8(a, b);
  }
  [[gnu::always_inline]] static inline T sub_text_bytes(T a, T b) {
    return _mm256_sub_epi8(a, b);
  }
  [[gnu::always_inline]] static inline T and_text_bytes(T a, T b) {
    return _mm256_and_si256(a, b);
  }
  // 0xFF where a byte is below 10 (unsigned), else 0.
  [[gnu::always_inline]] static inline T below_ten(T a) {
    return _mm256_cmpeq_epi8(_mm256_min_epu8(a, _mm256_set1_epi8(9)), a);
  }
  // Byte j of each text's lane is byte index[j] & 15 of that lane, or 0
  // where index[j] has its top bit set.
  [[gnu::always_inline]] static inline T shuffle_texts(T a, T index) {
    return _mm256_shuffle_epi8(a, index);
  }
};

using Kernel = lanes::Lanes<Avx2>;

}  // namespace

constinit const Kernels kAvx2Kernels = {&Kernel::fixed, &Kernel::column,
                                         &lanes::eight_byte_texts<Avx2>,
                                         &lanes::ten_byte_texts<Avx2>};

}  // namespace temprix::columns
