// Splitting a block of input into lines, 64 bytes at a time: the offsets
// and lengths of the lines, in the string-column layout the library's
// column functions read (text i runs from offset i to offset i + 1).
// Writes NULs over the line ends of the block it splits; no shared state.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace temprix_cli {

// Bit i set for each byte equal to c among the 64 bytes at p.
inline std::uint64_t bytes_equal_64(const char *p, char c) noexcept {
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(c);
  std::uint64_t mask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * i);
  }
  return mask;
#else
  std::uint64_t mask = 0;
  for (unsigned i = 0; i < 64; ++i) mask |= static_cast<std::uint64_t>(p[i] == c) << i;
  return mask;
#endif
}

// The same for the n < 64 bytes at p; reads nothing beyond them.
inline std::uint64_t bytes_equal_tail(const char *p, std::size_t n, char c) noexcept {
  std::uint64_t mask = 0;
  for (std::size_t i = 0; i < n; ++i) mask |= static_cast<std::uint64_t>(p[i] == c) << i;
  return mask;
}

// Splits data[0, size) into lines ended by LF or CRLF, the last of which
// may lack its end, a batch of lines at a time.  Each line end (the LF,
// and a CR just before it) is overwritten with NUL, so that text i of the
// column, data[starts[i]] .. data[starts[i + 1] - 1], reads as the line
// alone: a text ends at its first NUL.  A line's bytes themselves are
// never changed, so its length keeps any NUL byte inside it, and
// saw_nul() says whether the input had any (they would end a text early).
// size must fit in int32_t.
class LineSplitter {
 public:
  LineSplitter(char *data, std::size_t size) noexcept : data_(data), size_(size) {}

  // Finds up to `max` (>= 1) more lines: line i of the batch starts at
  // starts[i] and is lengths[i] bytes long, its end removed; starts[count]
  // is where the next line starts (size after the last line).  Returns the
  // count, 0 when every line has been handed on.
  std::size_t next(std::int32_t *starts, std::uint32_t *lengths, std::size_t max) noexcept {
    std::size_t count = 0;
    while (count < max) {
      while (lfs_ == 0) {
        if (window_ >= size_) {
          if (start_ < size_) {  // a last line without its LF
            std::size_t length = size_ - start_;
            if (data_[size_ - 1] == '\r') {
              data_[size_ - 1] = '\0';
              --length;
            }
            emit(starts, lengths, count++, length);
            start_ = size_;
          }
          starts[count] = static_cast<std::int32_t>(start_);
          return count;
        }
        load_window();
      }
      const std::size_t lf = window_ - 64 + static_cast<std::size_t>(std::countr_zero(lfs_));
      lfs_ &= lfs_ - 1;
      std::size_t length = lf - start_;
      data_[lf] = '\0';
      if (length > 0 && data_[lf - 1] == '\r') {
        data_[lf - 1] = '\0';
        --length;
      }
      emit(starts, lengths, count++, length);
      start_ = lf + 1;
    }
    starts[count] = static_cast<std::int32_t>(start_);
    return count;
  }

  bool saw_nul() const noexcept { return nuls_ != 0; }

 private:
  // The LFs (and whether any NUL) of the next 64 bytes, read before any of
  // them is overwritten.
  void load_window() noexcept {
    const char *p = data_ + window_;
    const std::size_t n = size_ - window_;
    if (n >= 64) {
      lfs_ = bytes_equal_64(p, '\n');
      nuls_ |= bytes_equal_64(p, '\0');
    } else {
      lfs_ = bytes_equal_tail(p, n, '\n');
      nuls_ |= bytes_equal_tail(p, n, '\0');
    }
    window_ += 64;
  }

  void emit(std::int32_t *starts, std::uint32_t *lengths, std::size_t i,
            std::size_t length) const noexcept {
    starts[i] = static_cast<std::int32_t>(start_);
    lengths[i] = static_cast<std::uint32_t>(length);
  }

  char *data_;
  std::size_t size_;
  std::size_t window_ = 0;  // the end of the bytes scanned so far (may pass size_)
  std::uint64_t lfs_ = 0;   // the LFs of the last window not yet handed on
  std::uint64_t nuls_ = 0;  // nonzero once a NUL byte was seen
  std::size_t start_ = 0;   // the start of the next line
};

}  // namespace temprix_cli
