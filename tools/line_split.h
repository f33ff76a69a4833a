// Splitting a block of input into lines, 64 bytes at a time: the offsets
// and lengths of the lines, in the string-column layout the library's
// column functions read (text i runs from offset i to offset i + 1).
// Writes NULs over the line ends of the block it splits.  The algorithm is
// line_split_batch.h, built once per instruction-set level
// (line_split.cpp, line_split_avx2.cpp); the level is chosen at the first
// splitter and kept for the run, the one shared state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace temprix_cli {

// Where a split stands between batches.
struct SplitState {
  char *data;
  std::size_t size;
  std::size_t window = 0;       // the end of the bytes split so far
  std::size_t start = 0;        // the start of the next line
  std::uint64_t carry_cr = 0;   // 1 when the last window ended in a CR before an LF
  bool nul = false;             // a NUL byte was seen
  bool long_line = false;       // the last batch has a line longer than long_line_limit
  std::size_t long_line_limit;
};

// One batch of LineSplitter::next at one instruction-set level.
using SplitBatch = std::size_t (*)(SplitState &state, std::int32_t *starts,
                                   std::uint32_t *lengths, std::size_t max) noexcept;

// The levels this build has, best last, and the best the CPU runs.
enum class SplitLevel { portable, avx2 };
SplitBatch split_batch_at(SplitLevel level) noexcept;  // null when not built or not run here
SplitBatch best_split_batch() noexcept;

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

  // long_line: the length past which has_long_line() is true.
  LineSplitter(char *data, std::size_t size, std::size_t long_line = SIZE_MAX,
               SplitBatch batch = best_split_batch()) noexcept
      : state_{data, size, 0, 0, 0, false, false, long_line}, batch_(batch) {}

  // Finds up to `max` (>= kMinBatch) more lines: line i of the batch
  // starts at starts[i] and is lengths[i] bytes long, its end removed;
  // starts[count] is where the next line starts (size after the last
  // line).  starts holds max + 1 entries and lengths max; entries past the
  // count are scratch.  Returns the count, 0 when every line has been
  // handed on.
  std::size_t next(std::int32_t *starts, std::uint32_t *lengths, std::size_t max) noexcept {
    return batch_(state_, starts, lengths, max);
  }

  bool saw_nul() const noexcept { return state_.nul; }
  // Whether a line of the last batch is longer than `long_line` bytes.
  bool has_long_line() const noexcept { return state_.long_line; }

 private:
  SplitState state_;
  SplitBatch batch_;
};

}  // namespace temprix_cli
