// The line splitter at the base level (SSE2 on x86-64, a byte loop
// elsewhere) and the choice of level, made once at the first splitter: the
// one shared state, set once and read only.
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "line_split_batch.h"

namespace temprix_cli {

#if defined(TEMPRIX_CLI_SPLIT_AVX2)
// Finds the line ends in 64-byte windows and turns them into line starts and lengths. Portable
// holds the operations on one window and on the two arrays; split_batch takes it as a template
// argument, and split_batch_portable gives that instance the signature of a SplitBatch.
// split_batch_at maps a level to such a function, or to null when it cannot run, and
// best_split_batch keeps the preferred result for later calls.
std::size_t split_batch_avx2(SplitState &state, std::int32_t *starts, std::uint32_t *lengths,
                             std::size_t max) noexcept;  // line_split_avx2.cpp
#endif

namespace {

struct Portable {
  // 16 bytes a step; each step reads its own bytes before it writes, and
  // no step writes what a later one reads first (p[64] is never written).
  static WindowBits mark(char *p) noexcept {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
    std::uint64_t lfs = 0, crs = 0;
    __m128i least = _mm_set1_epi8(-1);
    for (int i = 0; i < 4; ++i) {
      auto *const at = reinterpret_cast<__m128i *>(p + 16 * i);
      const __m128i bytes = _mm_loadu_si128(at);
      const __m128i is_lf = _mm_cmpeq_epi8(bytes, lf);
      // An LF at p[35] is bit 3 of chunk 2 and lands on bit 3 + 32 = 35.
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_lf))} << (16 * i);
      crs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, cr)))}
             << (16 * i);
      // The unsigned minimum of each of the 16 byte columns, so that one compare with zero after
      // the loop finds a NUL in any chunk. It takes the bytes as loaded, before LFs turn into
      // NULs.
      least = _mm_min_epu8(least, bytes);
      _mm_storeu_si128(at, _mm_andnot_si128(is_lf, bytes));
    }
    WindowBits w;
    w.lf = lfs;
    // Bit k stands for offsets k, k + 16, k + 32 and k + 48 alike: the mask tells that a NUL was
    // there, not where.
    w.nul = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(least, zero)));
    w.cr_before_lf = clear_crs_before_lfs(p, lfs, crs);
    return w;
#else
    return mark_window_bytewise(p, 64, true);
#endif
  }

  static std::uint64_t lfs(const char *p) noexcept {
    std::uint64_t lfs = 0;
#if defined(__SSE2__)
    for (int i = 0; i < 4; ++i)
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(
                 _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i)), _mm_set1_epi8('\n'))))}
             << (16 * i);
#else
    for (int i = 0; i < 64; ++i) lfs |= std::uint64_t{p[i] == '\n'} << i;
#endif
    return lfs;
  }

  // Accepts the window only if its LFs are exactly those of `expected` and it holds no CR at all.
  // On false neither the block nor `nul` has changed, so the window can still be handled another
  // way.
  static bool run_window(char *p, std::uint64_t expected, std::uint64_t &nul) noexcept {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
    __m128i bytes[4], crs = _mm_setzero_si128(), least = _mm_set1_epi8(-1);
    std::uint64_t lfs = 0;
    for (int i = 0; i < 4; ++i) {
      bytes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
      lfs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes[i], lf)))}
             << (16 * i);
      crs = _mm_or_si128(crs, _mm_cmpeq_epi8(bytes[i], cr));
      least = _mm_min_epu8(least, bytes[i]);
    }
    if (lfs != expected || _mm_movemask_epi8(crs) != 0) return false;
    nul |= static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(least, _mm_setzero_si128())));
    for (int i = 0; i < 4; ++i)
      _mm_storeu_si128(reinterpret_cast<__m128i *>(p + 16 * i),
                       _mm_andnot_si128(_mm_cmpeq_epi8(bytes[i], lf), bytes[i]));
    return true;
#else
    std::uint64_t lfs = 0, crs = 0, nuls = 0;
    for (int i = 0; i < 64; ++i) {
      lfs |= std::uint64_t{p[i] == '\n'} << i;
      crs |= std::uint64_t{p[i] == '\r'} << i;
      nuls |= std::uint64_t{p[i] == '\0'} << i;
    }
    if (lfs != expected || crs != 0) return false;
    nul |= nuls;
    for (int i = 0; i < 64; ++i)
      if (p[i] == '\n') p[i] = '\0';
    return true;
#endif
  }

  // Writes n + 1 entries, the last being the start after the run: base 100, width 10 and n 3 give
  // 100, 110, 120, 130. The width includes the line end.
  static void put_run_starts(std::int32_t *starts, std::int32_t base, std::int32_t width,
                             std::size_t n) noexcept {
    for (std::size_t j = 0; j <= n; ++j) starts[j] = base + static_cast<std::int32_t>(j) * width;
  }

  static void put_starts(std::int32_t *starts, std::int32_t base, std::uint64_t lf,
                         unsigned lines) noexcept {
    put_starts_unrolled(starts, base, lf, lines);
  }

  // Each length is the distance to the next start less one for the LF: starts 0, 6, 7 give lengths
  // 5 and 0. A CR before the LF is still counted here. starts[n] must already be set.
  static bool steps(const std::int32_t *starts, std::uint32_t *lengths, std::size_t n,
                    std::size_t limit) noexcept {
    std::size_t i = 0;
    bool over = false;
#if defined(__SSE2__)
    // Lengths below 2^31 (a block fits int32_t), so a signed compare holds.
    const __m128i one = _mm_set1_epi32(1);
    // Without the clamp a limit of SIZE_MAX would become -1, and every line would count as too
    // long.
    const __m128i most = _mm_set1_epi32(static_cast<std::int32_t>(limit < INT32_MAX ? limit : INT32_MAX));
    __m128i any = _mm_setzero_si128();
    // The load from i + 1 reaches starts[i + 4], which is at most starts[n].
    for (; i + 4 <= n; i += 4) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i *>(starts + i));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(starts + i + 1));
      const __m128i length = _mm_sub_epi32(_mm_sub_epi32(next, here), one);
      any = _mm_or_si128(any, _mm_cmpgt_epi32(length, most));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(lengths + i), length);
    }
    over = _mm_movemask_epi8(any) != 0;
#endif
    for (; i < n; ++i) {
      lengths[i] = static_cast<std::uint32_t>(starts[i + 1] - starts[i] - 1);
      over |= lengths[i] > limit;
    }
    return over;
  }
};

std::size_t split_batch_portable(SplitState &state, std::int32_t *starts, std::uint32_t *lengths,
                                 std::size_t max) noexcept {
  return split_batch<Portable>(state, starts, lengths, max);
}

}  // namespace

SplitBatch split_batch_at(SplitLevel level) noexcept {
  switch (level) {
    case SplitLevel::portable:
      return split_batch_portable;
    case SplitLevel::avx2:
#if defined(TEMPRIX_CLI_SPLIT_AVX2)
      __builtin_cpu_init();
      // The AVX2 splitter is built with all of these, so a CPU lacking one could stop on an
      // illegal instruction.
      if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt"))
        return split_batch_avx2;
#endif
      return nullptr;
  }
  return nullptr;
}

SplitBatch best_split_batch() noexcept {
  // Initialised once even if several threads arrive together. The portable level never gives null,
  // so the result can always be called.
  static const SplitBatch best = [] {
    const SplitBatch avx2 = split_batch_at(SplitLevel::avx2);
    return avx2 != nullptr ? avx2 : split_batch_at(SplitLevel::portable);
  }();
  return best;
}

}  // namespace temprix_cli
