// The AVX2 column kernel: eight texts at a time in 32-bit lanes of 256-bit
// registers, each lane's 12 bytes fetched by masked gathers.  Takes the
// shapes that column_lanes.h lists (one- and two-digit month and day
// fields, a two- or four-digit year, any separators, any order letter, and
// for the strict reading those with the settings' separator); every other
// lane goes back to the scalar reader.  Built with -mavx2 and run only where
// the processor has AVX2 (column_dispatch.cpp).  No shared state.
#include <immintrin.h>

#include "datetext/column_lanes.h"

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
  template <int K>
  [[gnu::always_inline]] static inline V shr(V a) { return _mm256_srli_epi32(a, K); }
  template <int K>
  [[gnu::always_inline]] static inline V shl(V a) { return _mm256_slli_epi32(a, K); }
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
    const V t = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(table)));
    return _mm256_shuffle_epi8(t, _mm256_or_si256(index, _mm256_set1_epi32(
                                                             static_cast<int>(0x80808000u))));
  }
  [[gnu::always_inline]] static inline V load(const std::int32_t *p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
  }
  [[gnu::always_inline]] static inline void store(std::int32_t *p, V v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
  }
  // The lanes in safe load base[offset .. offset + 11]; the others load
  // nothing and hold 0.
  [[gnu::always_inline]] static inline void load_words(const char *base, V offsets, M safe,
                                                       V (&words)[3]) {
    const int *b = reinterpret_cast<const int *>(base);
    for (int k = 0; k < 3; ++k)
      words[k] = _mm256_mask_i32gather_epi32(zero(), b, add(offsets, set1(4 * k)), safe, 1);
  }
};

using Kernel = lanes::Lanes<Avx2>;

}  // namespace

Kernels avx2_kernels() noexcept { return {&Kernel::fixed, &Kernel::column}; }

}  // namespace temprix::columns
