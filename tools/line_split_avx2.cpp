// The line splitter with AVX2, BMI and POPCNT (this file is built with
// them; line_split.cpp runs it only where the CPU has them): a window in
// two 32-byte registers, the line starts by TZCNT and BLSR, the lengths
// eight at a time.  No shared state.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "line_split_batch.h"

namespace temprix_cli {
namespace {

struct Avx2 {
  // A window of 64 bytes at p: its two halves, and their LF and CR bytes.
  struct Window {
    __m256i low, high, lf_low, lf_high, cr_low, cr_high;
  };
  static Window load(const char *p) noexcept {
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r');
    const auto *const at = reinterpret_cast<const __m256i *>(p);
    Window w;
    w.low = _mm256_loadu_si256(at);
    w.high = _mm256_loadu_si256(at + 1);
    w.lf_low = _mm256_cmpeq_epi8(w.low, lf);
    w.lf_high = _mm256_cmpeq_epi8(w.high, lf);
    w.cr_low = _mm256_cmpeq_epi8(w.low, cr);
    w.cr_high = _mm256_cmpeq_epi8(w.high, cr);
    return w;
  }
  static std::uint64_t bits(__m256i low, __m256i high) noexcept {
    return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(low))} |
           std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(high))} << 32;
  }
  // Where the window holds a NUL; then its LFs become NULs too.
  static std::uint64_t nuls_then_clear_lfs(char *p, const Window &w) noexcept {
    const std::uint64_t nul =
        bits(_mm256_cmpeq_epi8(_mm256_min_epu8(w.low, w.high), _mm256_setzero_si256()),
             _mm256_setzero_si256());
    auto *const at = reinterpret_cast<__m256i *>(p);
    _mm256_storeu_si256(at, _mm256_andnot_si256(w.lf_low, w.low));
    _mm256_storeu_si256(at + 1, _mm256_andnot_si256(w.lf_high, w.high));
    return nul;
  }

  // The two halves are both read before either is written; p[64] is read
  // and never written.
  static WindowBits mark(char *p) noexcept {
    const Window window = load(p);
    WindowBits w;
    w.lf = bits(window.lf_low, window.lf_high);
    w.nul = nuls_then_clear_lfs(p, window);
    w.cr_before_lf = clear_crs_before_lfs(p, w.lf, bits(window.cr_low, window.cr_high));
    return w;
  }

  static std::uint64_t lfs(const char *p) noexcept {
    const Window w = load(p);
    return bits(w.lf_low, w.lf_high);
  }

  static bool run_window(char *p, std::uint64_t expected, std::uint64_t &nul) noexcept {
    const Window w = load(p);
    const __m256i crs = _mm256_or_si256(w.cr_low, w.cr_high);
    if (bits(w.lf_low, w.lf_high) != expected || !_mm256_testz_si256(crs, crs)) return false;
    nul |= nuls_then_clear_lfs(p, w);
    return true;
  }

  static void put_run_starts(std::int32_t *starts, std::int32_t base, std::int32_t width,
                             std::size_t n) noexcept {
    __m256i at = _mm256_add_epi32(_mm256_set1_epi32(base),
                                  _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                     _mm256_set1_epi32(width)));
    const __m256i step = _mm256_set1_epi32(8 * width);
    std::size_t j = 0;
    for (; j + 8 <= n + 1; j += 8, at = _mm256_add_epi32(at, step))
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(starts + j), at);
    for (; j <= n; ++j) starts[j] = base + static_cast<std::int32_t>(j) * width;
  }

  static void put_starts(std::int32_t *starts, std::int32_t base, std::uint64_t lf,
                         unsigned lines) noexcept {
    put_starts_unrolled(starts, base, lf, lines);
  }

  // Lengths below 2^31 (a block fits int32_t), so a signed compare holds.
  static bool steps(const std::int32_t *starts, std::uint32_t *lengths, std::size_t n,
                    std::size_t limit) noexcept {
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i most =
        _mm256_set1_epi32(static_cast<std::int32_t>(limit < INT32_MAX ? limit : INT32_MAX));
    __m256i any = _mm256_setzero_si256();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(starts + i));
      const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(starts + i + 1));
      const __m256i length = _mm256_sub_epi32(_mm256_sub_epi32(next, here), one);
      any = _mm256_or_si256(any, _mm256_cmpgt_epi32(length, most));
      _mm256_storeu_si256(reinterpret_cast<__m256i *>(lengths + i), length);
    }
    bool over = _mm256_movemask_epi8(any) != 0;
    for (; i < n; ++i) {
      lengths[i] = static_cast<std::uint32_t>(starts[i + 1] - starts[i] - 1);
      over |= lengths[i] > limit;
    }
    return over;
  }
};

}  // namespace

std::size_t split_batch_avx2(SplitState &state, std::int32_t *starts, std::uint32_t *lengths,
                             std::size_t max) noexcept {
  return split_batch<Avx2>(state, starts, lengths, max);
}

}  // namespace temprix_cli
