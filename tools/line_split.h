// Splitting a block of input into lines, 64 bytes at a time: the offsets
// and lengths of the lines, in the string-column layout the library's
// column functions read (text i runs from offset i to offset i + 1).
// Writes NULs over the line ends of the block it splits; no shared state.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace temprix_cli {

// What one 64-byte window of input holds, bit i for its byte i: the LFs,
// the CRs just before an LF (the byte after the window counts), and the
// NUL bytes (or only whether it has any: nonzero then); read before any
// byte is overwritten.
struct WindowBits {
  std::uint64_t lf = 0, cr_before_lf = 0, nul = 0;
  unsigned lfs = 0;  // the count of lf's bits
};

// The bits of the n <= 64 bytes at p, of which p[n] (when `next` is true)
// follows; then clears their line ends (the LFs and the CRs before them).
inline WindowBits mark_window_bytewise(char *p, std::size_t n, bool next) noexcept {
  WindowBits w;
  for (std::size_t i = 0; i < n; ++i) {
    const bool lf = p[i] == '\n';
    const bool cr = p[i] == '\r' && (i + 1 < n || next) && p[i + 1] == '\n';
    w.lf |= static_cast<std::uint64_t>(lf) << i;
    w.cr_before_lf |= static_cast<std::uint64_t>(cr) << i;
    w.nul |= static_cast<std::uint64_t>(p[i] == '\0') << i;
    w.lfs += lf ? 1u : 0u;
  }
  for (std::size_t i = 0; i < n; ++i)
    if ((w.lf | w.cr_before_lf) >> i & 1) p[i] = '\0';
  return w;
}

// The same for the 64 bytes at p, of which p[64] must be readable: 16
// bytes a step, each step reading its own bytes and the one after them
// before it writes, and no step writing what a later one reads first.
inline WindowBits mark_window(char *p) noexcept {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
  const auto bits = [](__m128i m) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(m)));
  };
  WindowBits w;
  __m128i is_cr[4];
  __m128i lfs = zero, any_cr = zero, any_nul = zero;  // lfs: the LFs of each byte place
  for (int i = 0; i < 4; ++i) {
    auto *const at = reinterpret_cast<__m128i *>(p + 16 * i);
    const __m128i bytes = _mm_loadu_si128(at);
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i + 1));
    const __m128i is_lf = _mm_cmpeq_epi8(bytes, lf);
    is_cr[i] = _mm_and_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(after, lf));
    _mm_storeu_si128(at, _mm_andnot_si128(_mm_or_si128(is_lf, is_cr[i]), bytes));
    w.lf |= bits(is_lf) << (16 * i);
    lfs = _mm_sub_epi8(lfs, is_lf);
    any_cr = _mm_or_si128(any_cr, is_cr[i]);
    any_nul = _mm_or_si128(any_nul, _mm_cmpeq_epi8(bytes, zero));
  }
  if (bits(any_cr) != 0) [[unlikely]]
    for (int i = 0; i < 4; ++i) w.cr_before_lf |= bits(is_cr[i]) << (16 * i);
  w.nul = bits(any_nul);  // only whether there is one
  lfs = _mm_sad_epu8(lfs, zero);
  w.lfs = static_cast<unsigned>(_mm_cvtsi128_si32(_mm_add_epi64(lfs, _mm_unpackhi_epi64(lfs, lfs))));
  return w;
#else
  return mark_window_bytewise(p, 64, true);
#endif
}

// Splits data[0, size) into lines ended by LF or CRLF, the last of which
// may lack its end, a batch of lines at a time.  Each line end (the LF,
// and a CR just before it) is overwritten with NUL, so that text i of the
// column, data[starts[i]] .. data[starts[i + 1] - 1], reads as the line
// alone: a text ends at its first NUL.  A line's bytes themselves are
// never changed, so its length keeps any NUL byte inside it, and
// saw_nul() says whether the input had any (they would end a text early).
// The line starts are written straight from each window's LF bits, eight
// at a time whatever the window holds, so that no branch depends on where
// a line ends.  size must fit in int32_t.
class LineSplitter {
 public:
  // The least `max` of next(): the lines of one window, and a last line
  // without its end.
  static constexpr std::size_t kMinBatch = 65;

  LineSplitter(char *data, std::size_t size) noexcept : data_(data), size_(size) {}

  // Finds up to `max` (>= kMinBatch) more lines: line i of the batch
  // starts at starts[i] and is lengths[i] bytes long, its end removed;
  // starts[count] is where the next line starts (size after the last
  // line).  starts holds max + 1 entries and lengths max; entries past the
  // count are scratch.  Returns the count, 0 when every line has been
  // handed on.
  std::size_t next(std::int32_t *starts, std::uint32_t *lengths, std::size_t max) noexcept {
    std::size_t count = 0;
    starts[0] = static_cast<std::int32_t>(start_);
    if (start_ >= size_) return 0;
    // lengths[i] is 1 while line i is known to end in CRLF, else 0.
    std::memset(lengths, 0, max * sizeof *lengths);
    bool unended = false;  // the batch ends with the last line, which has no LF
    while (count + kMinBatch <= max) {
      if (window_ >= size_) {
        if (start_ < size_) {  // a last line without its LF
          const bool cr = data_[size_ - 1] == '\r';
          if (cr) data_[size_ - 1] = '\0';
          lengths[count] = static_cast<std::uint32_t>(size_ - start_ - (cr ? 1 : 0));
          starts[++count] = static_cast<std::int32_t>(size_);
          start_ = size_;
          unended = true;
        }
        break;
      }
      char *const p = data_ + window_;
      const std::size_t n = size_ - window_;
      const WindowBits w = n > 64 ? mark_window(p) : mark_window_bytewise(p, n, false);
      nuls_ |= w.nul;
      // The CRLF lines of this window, marked by their LFs (a CR at the
      // end of the last window marks an LF at this one's start).
      if (const std::uint64_t crlf = w.cr_before_lf << 1 | carry_cr_; crlf != 0) [[unlikely]]
        for (std::uint64_t bits = crlf; bits != 0; bits &= bits - 1) {
          const std::uint64_t before = (std::uint64_t{1} << std::countr_zero(bits)) - 1;
          lengths[count + static_cast<std::size_t>(std::popcount(w.lf & before))] = 1;
        }
      carry_cr_ = w.cr_before_lf >> 63;
      put_starts(starts + count + 1, static_cast<std::int32_t>(window_ + 1), w.lf, w.lfs);
      const std::size_t lines = w.lfs;
      count += lines;
      if (lines != 0) start_ = static_cast<std::size_t>(starts[count]);
      window_ += n > 64 ? 64 : n;
    }
    // An LF-ended line is one byte shorter than the step to the next
    // start, two with a CR.
    const std::size_t ended = unended ? count - 1 : count;
    for (std::size_t i = 0; i < ended; ++i)
      lengths[i] = static_cast<std::uint32_t>(starts[i + 1] - starts[i] - 1) - lengths[i];
    return count;
  }

  bool saw_nul() const noexcept { return nuls_ != 0; }

 private:
  // starts[j] = base + the place of the j-th set bit of lf, for each; up to
  // 16 entries are written whatever lf holds (lines: the count of its bits) (the ones past its bits are
  // scratch), more only when it has more.
  static void put_starts(std::int32_t *starts, std::int32_t base, std::uint64_t lf,
                         unsigned lines) noexcept {
    for (int j = 0; j < 8; ++j) {
      starts[j] = base + std::countr_zero(lf);
      lf &= lf - 1;
    }
    if (lines > 8) [[unlikely]] {
      for (int j = 8; j < 16; ++j) {
        starts[j] = base + std::countr_zero(lf);
        lf &= lf - 1;
      }
      for (int j = 16; lf != 0; ++j) {
        starts[j] = base + std::countr_zero(lf);
        lf &= lf - 1;
      }
    }
  }

  char *data_;
  std::size_t size_;
  std::size_t window_ = 0;     // the end of the bytes split so far
  std::size_t start_ = 0;      // the start of the next line
  std::uint64_t carry_cr_ = 0; // 1 when the last window ended in a CR before an LF
  std::uint64_t nuls_ = 0;     // nonzero once a NUL byte was seen
};

}  // namespace temprix_cli
