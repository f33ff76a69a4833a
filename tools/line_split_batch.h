// The line splitter's algorithm, written once over the operations of an
// instruction-set level and instantiated by line_split.cpp (SSE2 on
// x86-64, bytes elsewhere) and line_split_avx2.cpp (AVX2, BMI, POPCNT),
// each of which is compiled for its own level.  Everything here is in an
// unnamed namespace, so each instantiation stays private to the file that
// is built for its level.  No shared state.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "line_split.h"

namespace temprix_cli {
namespace {

// What one window of input holds, bit i for its byte i: its LFs and the
// CRs just before an LF (the byte after the window counts), read before any
// byte is overwritten; and whether it has a NUL byte (nonzero then).
struct WindowBits {
  std::uint64_t lf = 0, cr_before_lf = 0, nul = 0;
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
  }
  for (std::size_t i = 0; i < n; ++i)
    if ((w.lf | w.cr_before_lf) >> i & 1) p[i] = '\0';
  return w;
}

// The CRs of a full window that come just before an LF, given its LF and
// CR bits, p[64] being the byte after it; clears them.  The window's LFs
// are cleared by the caller, a vector at a time: CRLF ends are rare enough
// to clear one by one.
inline std::uint64_t clear_crs_before_lfs(char *p, std::uint64_t lf, std::uint64_t cr) noexcept {
  const std::uint64_t before_lf = cr & (lf >> 1 | std::uint64_t{p[64] == '\n'} << 63);
  if (before_lf != 0) [[unlikely]]
    for (std::uint64_t bits = before_lf; bits != 0; bits &= bits - 1) p[std::countr_zero(bits)] = '\0';
  return before_lf;
}

// A run of lines of one width at the start of a batch: from data[start]
// on, lines of `width` bytes each, LF included (2 to 64), with no CR in
// their windows, as a file of one date form has; each window of the run is
// checked against the LF bits such a run must have, so that its line
// starts are start + i * width, written as a sequence with no bit scan.
// Only whole windows: the run ends at the first window that differs (left
// untouched, for the general split), and at max lines.  A line that ends
// inside the last window checked is the run's last; the bytes after it
// may have been checked, but hold no line end, so nothing is changed there.
// Sets starts[0, count], moves start past the run and returns its count,
// 0 when it finds no run.  Ops provides, besides split_batch's:
//   lfs(p): the LF bits of the 64 bytes at p;
//   run_window(p, expected, nul): whether the 64 bytes at p have their
//     LFs exactly where `expected` says and no CR; if so clears the LFs
//     and ors the NUL bits into nul;
//   put_run_starts(starts, base, width, n): starts[j] = base + j * width
//     for j in [0, n].
template <class Ops>
std::size_t split_run(char *data, std::size_t size, std::size_t &start, std::int32_t *starts,
                      std::size_t max, std::uint64_t &nul) noexcept {
  if (size - start < 64) return 0;
  const std::uint64_t first = Ops::lfs(data + start);
  if (first == 0) return 0;
  const unsigned width = static_cast<unsigned>(std::countr_zero(first)) + 1;  // [1, 64]
  if (width < 2) return 0;  // empty lines: no gain
  std::uint64_t period = 0;  // bits 0, width, 2 * width, ...
  for (unsigned bit = 0; bit < 64; bit += width) period |= std::uint64_t{1} << bit;
  // The LFs of the window at offset o of the run are its bytes i with
  // (o + i + 1) % width == 0: period << shift, shift = (width - 1 - o) mod width.
  unsigned shift = width - 1;
  const unsigned step = 64 % width;  // the shift's change from one window to the next
  const std::size_t most_a_window = 64 / width + 1;
  std::size_t count = 0, at = start;
  while (size - at >= 64 && count + most_a_window <= max) {
    const std::uint64_t expected = period << shift;
    if (!Ops::run_window(data + at, expected, nul)) break;
    count += static_cast<std::size_t>(std::popcount(expected));
    at += 64;
    shift = shift >= step ? shift - step : shift + width - step;
  }
  if (count == 0) return 0;
  Ops::put_run_starts(starts, static_cast<std::int32_t>(start), static_cast<std::int32_t>(width), count);
  start += count * width;
  return count;
}

// One batch of LineSplitter::next.  Ops provides, for its level:
//   mark(p): the WindowBits of the 64 bytes at p (p[64] readable), their
//     line ends cleared;
//   put_starts(starts, base, lf, lines): starts[j] = base + the place of
//     the j-th set bit of lf for each of its `lines` bits, and up to 8
//     entries in all whatever lf holds (the ones past its bits are scratch);
//   steps(starts, lengths, n, limit): lengths[i] = starts[i + 1] - starts[i] - 1
//     for i < n, and whether one of them exceeds limit.
template <class Ops>
std::size_t split_batch(SplitState &s, std::int32_t *starts, std::uint32_t *lengths,
                        std::size_t max) noexcept {
  // In locals: the stores through the data could change any member.
  char *const data = s.data;
  const std::size_t size = s.size;
  std::size_t window = s.window, start = s.start;
  std::uint64_t carry_cr = s.carry_cr, nul = 0;
  std::size_t count = 0;
  starts[0] = static_cast<std::int32_t>(start);
  s.long_line = false;
  if (start >= size) return 0;
  // Once a CRLF line is seen, lengths[i] is 1 while line i is known to
  // end in CRLF, else 0; before, lengths is not touched.
  bool crlf_seen = false;
  bool unended = false;  // the batch ends with the last line, which has no LF
  // The bytes from start to window hold no line end (nor, without a CR
  // carried, one cleared), so a run may start there.
  if (carry_cr == 0) {
    count = split_run<Ops>(data, size, start, starts, max, nul);
    if (count != 0) window = start;
  }
  while (count + LineSplitter::kMinBatch <= max) {
    if (window >= size) {
      if (start < size) {  // a last line without its LF
        const bool cr = data[size - 1] == '\r';
        if (cr) data[size - 1] = '\0';
        lengths[count] = static_cast<std::uint32_t>(size - start - (cr ? 1 : 0));
        starts[++count] = static_cast<std::int32_t>(size);
        start = size;
        unended = true;
      }
      break;
    }
    char *const p = data + window;
    const std::size_t n = size - window;
    const WindowBits w = n > 64 ? Ops::mark(p) : mark_window_bytewise(p, n, false);
    nul |= w.nul;
    // The CRLF lines of this window, marked by their LFs (a CR at the end
    // of the last window marks an LF at this one's start).
    if (const std::uint64_t crlf = w.cr_before_lf << 1 | carry_cr; crlf != 0) [[unlikely]] {
      if (!crlf_seen) std::memset(lengths, 0, max * sizeof *lengths);
      crlf_seen = true;
      for (std::uint64_t bits = crlf; bits != 0; bits &= bits - 1) {
        const std::uint64_t before = (std::uint64_t{1} << std::countr_zero(bits)) - 1;
        lengths[count + static_cast<std::size_t>(std::popcount(w.lf & before))] = 1;
      }
    }
    carry_cr = w.cr_before_lf >> 63;
    const unsigned lines = static_cast<unsigned>(std::popcount(w.lf));  // [0, 64]
    Ops::put_starts(starts + count + 1, static_cast<std::int32_t>(window + 1), w.lf, lines);
    count += lines;
    if (lines != 0) start = window + 64 - static_cast<std::size_t>(std::countl_zero(w.lf));
    window += n > 64 ? 64 : n;
  }
  // An LF-ended line is one byte shorter than the step to the next start,
  // two with a CR.
  const std::size_t ended = unended ? count - 1 : count;
  bool long_line = false;
  if (crlf_seen) {
    for (std::size_t i = 0; i < ended; ++i) {
      lengths[i] = static_cast<std::uint32_t>(starts[i + 1] - starts[i] - 1) - lengths[i];
      long_line |= lengths[i] > s.long_line_limit;
    }
  } else {
    long_line = Ops::steps(starts, lengths, ended, s.long_line_limit);
  }
  if (unended) long_line |= lengths[count - 1] > s.long_line_limit;
  s.window = window;
  s.start = start;
  s.carry_cr = carry_cr;
  s.nul = s.nul || nul != 0;
  s.long_line = long_line;
  return count;
}

// put_starts with the common eight entries unrolled.
inline void put_starts_unrolled(std::int32_t *starts, std::int32_t base, std::uint64_t lf,
                                unsigned lines) noexcept {
  // Unrolled: at -O2 g++ keeps an 8-step loop a loop, a branch per line.
#pragma GCC unroll 8
  for (int j = 0; j < 8; ++j) {
    starts[j] = base + std::countr_zero(lf);
    lf &= lf - 1;
  }
  if (lines > 8) [[unlikely]]
    for (int j = 8; lf != 0; ++j) {
      starts[j] = base + std::countr_zero(lf);
      lf &= lf - 1;
    }
}

}  // namespace
}  // namespace temprix_cli
