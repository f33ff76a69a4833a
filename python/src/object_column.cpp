// The object path of _parse: day numbers of a column of Python objects
// (str, bytes and missing values), read by the library's column reader
// with the GIL released.  Only taking a reference to each element of a
// block, and dropping it, holds the GIL; everything else (telling the
// elements apart, gathering their bytes into the column layout, reading
// it, fetching the next block's objects into the cache) runs without it.
// Shared state: two atomics, the count of calls in progress and the turn
// that calls running at once pass between them before taking the GIL back;
// and the running totals of where the calls' time went (object_phases).
#include "object_column.h"

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#define NO_IMPORT_ARRAY
#define PY_ARRAY_UNIQUE_SYMBOL temprix_py_ARRAY_API
#include <numpy/arrayobject.h>

namespace temprix_py {
namespace {

// Nanoseconds of the steady clock.  Read a few times a block (thousands of
// elements), so its 20-30 ns cost nothing a value.
inline std::uint64_t now_ns() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The totals of object_phases, over every call on every thread; each call
// adds its own once, at its end.
struct PhaseTotals {
  std::atomic<std::uint64_t> values{0}, held{0}, gather{0}, kernel{0}, wait{0};
};
PhaseTotals phase_totals;

void read_column(const temprix_format &f, bool strict, const char *data,
                 const std::int32_t *offsets, std::size_t count, std::int32_t *out,
                 std::uint64_t &kernel_ns) {
  const std::uint64_t start = now_ns();
  if (strict) {
    temprix_tojul_strict_column_with(&f, data, offsets, count, out);
  } else {
    temprix_tojul_column_with(&f, data, offsets, count, out);
  }
  kernel_ns += now_ns() - start;
}

// Texts of up to kRecord bytes (M/d/yy dates and most short forms) are
// gathered as NUL-padded records of that width, one store each, and read
// by the fixed-width reader; a longer text ends the records and the rest
// of the block is gathered as a column.
constexpr std::size_t kRecord = 8;

// `count` such records.
void read_records(const temprix_format &f, bool strict, const char *data, std::size_t count,
                  std::int32_t *out, std::uint64_t &kernel_ns) {
  const std::uint64_t start = now_ns();
  if (strict) {
    temprix_tojul_strict_fixed_with(&f, data, kRecord, count, out);
  } else {
    temprix_tojul_fixed_with(&f, data, kRecord, count, out);
  }
  kernel_ns += now_ns() - start;
}

// One NUL-ended text, where it lies.
std::int32_t read_one(const temprix_format &f, bool strict, const char *text) {
  std::int32_t out = 0;
  if (strict) {
    temprix_tojul_strict_array_with(&f, &text, 1, &out);
  } else {
    temprix_tojul_array_with(&f, &text, 1, &out);
  }
  return out;
}

// What an element of an object column is, found without the GIL.
enum Element : std::uint8_t {
  kText,     // read as text (str of one-byte kind, bytes)
  kNoDate,   // a str with a code point above 255: no date, and no missing value
  kMissing,  // None, pandas.NA, pandas.NaT, a float NaN
  kLong,     // a text longer than the data block: read where it lies
  kOther,    // anything else: looked at again with the GIL
};

// A numpy floating scalar NaN (with the GIL): missing too.
bool is_numpy_nan(PyObject *item) {
  if (!PyArray_IsScalar(item, Floating)) return false;
  const double value = PyFloat_AsDouble(item);
  if (value == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();  // no float after all: not missing, a wrong type
    return false;
  }
  return std::isnan(value);
}

// Working space of the object path, allocated once per call (about 600
// KiB).  A block holds up to kTexts elements.  While a block is read, the
// next block's objects (a short str is 48 or 64 bytes) are fetched into
// the core's cache, to be there when their references are taken and
// dropped.  Measured with that fetch (1M short texts, in-process rounds):
// - a call alone takes kAlone: its block's objects and the next block's
//   (some 180 KiB each) stay in a core's 1 MiB L2 with the working space
//   (the GIL-held passes 2.2-2.8 ns a value against 3.3-3.9 with 16,384,
//   whose objects spill from L2 before their pass; 1,024 lost as much in
//   per-block costs);
// - threads spinning for the turn (see Turn), 2,048 to 8,192 alike and
//   16,384 slower, so they take kSpinning;
// - threads that sleep for the GIL, large blocks, as every hand-off costs
//   a wake-up.
// The column holds the block's texts up to 16 bytes each on average;
// longer ones end the column early and a new one starts.
struct ObjectBlock {
  static constexpr std::size_t kTexts = 16384;
  static constexpr std::size_t kSpinning = 4096;
  static constexpr std::size_t kAlone = 2048;
  static constexpr std::size_t kBytes = 16 * kTexts;
  PyObject *refs[kTexts];        // the block's elements, a reference held to each
  std::uintptr_t ahead[kTexts];  // the next block's element addresses: cache hints only
  std::uint8_t kind[kTexts];
  std::int32_t offsets[kTexts + 1];
  char data[kBytes];
};
static_assert(ObjectBlock::kBytes < INT32_MAX, "offsets are int32");
static_assert(kRecord * ObjectBlock::kTexts <= ObjectBlock::kBytes, "the records fit the data");
static_assert(ObjectBlock::kSpinning <= ObjectBlock::kTexts &&
                  ObjectBlock::kAlone <= ObjectBlock::kTexts,
              "every block size fits the space");
static_assert(sizeof(std::uintptr_t) == sizeof(PyObject *), "an address copied as its bytes");

// Copies the `length` bytes at `from` to `to`, without a call or a
// branch that depends on the length for texts of 4 to 16 bytes (dates are
// 6 to 10): four moves of 4 bytes at 0, min(4, length - 4), min(8, length
// - 4) and length - 4 cover the text, and none reads outside it.
inline void copy_text(char *to, const char *from, std::size_t length) {
  if (length >= 4 && length <= 16) {
    const std::size_t last = length - 4;  // [0, 12]
    const std::size_t second = last < 4 ? last : 4;
    const std::size_t third = last < 8 ? last : 8;
    std::memcpy(to, from, 4);
    std::memcpy(to + second, from + second, 4);
    std::memcpy(to + third, from + third, 4);
    std::memcpy(to + last, from + last, 4);
  } else if (length < 4) {
    for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
  } else {
    std::memcpy(to, from, length);
  }
}

// The `length` (at most kRecord) bytes at `from` as a record of kRecord
// bytes, NUL-padded, at `to`.  For 4 to 8 bytes, two loads of 4 bytes at 0
// and length - 4 cover the text and read nothing outside it; where they
// overlap they hold the same bytes, so or-ing them is exact.
inline void store_record(char *to, const char *from, std::size_t length) {
  std::uint64_t word = 0;
  if (length >= 4 && std::endian::native == std::endian::little) {
    std::uint32_t low, high;
    std::memcpy(&low, from, 4);
    std::memcpy(&high, from + length - 4, 4);
    word = low | static_cast<std::uint64_t>(high) << (8 * (length - 4));  // shift 0 to 32
  } else {
    std::memcpy(&word, from, length);  // the rest stays NUL
  }
  std::memcpy(to, &word, kRecord);
}

// The two cache lines that a short str (64 bytes, 16-aligned) may span,
// asked for with the intent to write its reference count.  A prefetch
// never faults, so an address that another thread has made stale costs
// nothing but the fetch.  It is an integer here, added to as one: the
// object at it may be gone, or the slot NULL.
inline void fetch_object(std::uintptr_t address) {
  __builtin_prefetch(reinterpret_cast<const void *>(address), 1, 3);
  __builtin_prefetch(reinterpret_cast<const void *>(address + 56), 1, 3);
}

// Without the GIL: reads the n elements whose references the block holds
// into out (and notes the missing ones in missing, when given); returns how
// many are of another type (kOther).  The elements are str and bytes,
// immutable once made ready (done with the GIL before), and the block's
// references keep them alive, so their bytes can be read while other
// threads run, whatever they do to the container.
// On the way it fetches the next block's `ahead` objects (b.ahead, copied
// from the container with the GIL), one per element read, so that their
// loads from memory overlap this block's work instead of following it
// (measured, one thread: 9.0-9.4 ns a value against 10.5 with a fetch
// pass after the read, and 12.5 with neither).  They are cache hints
// only: the pointers are read again from the container, with the GIL,
// before any use.  The column reader's time is added to kernel_ns.
std::size_t read_block(const temprix_format &f, bool strict, const Sentinels &s, ObjectBlock &b,
                       std::size_t n, std::size_t ahead, std::int32_t *out,
                       std::uint8_t *missing, std::uint64_t &kernel_ns) {
  std::size_t start = 0, used = 0;  // the column being filled: elements [start, i)
  std::size_t others = 0, longs = 0;
  bool records = true;  // [start, i) are records of kRecord bytes, not a column
  b.offsets[0] = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < ahead) fetch_object(b.ahead[i]);
    PyObject *item = b.refs[i];
    const char *text = nullptr;
    std::size_t length = 0;
    std::uint8_t kind = kText;
    if (PyUnicode_CheckExact(item) && PyUnicode_IS_COMPACT_ASCII(item)) {
      // The common case first: its bytes follow the object's header.
      text = reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(item));
      length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(item));
    } else if (item == Py_None || item == s.na || item == s.nat) {
      kind = kMissing;
    } else if (PyUnicode_Check(item)) {
      if (PyUnicode_KIND(item) == PyUnicode_1BYTE_KIND) {
        text = reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(item));
        length = static_cast<std::size_t>(PyUnicode_GET_LENGTH(item));
      } else {
        kind = kNoDate;
      }
    } else if (PyBytes_Check(item)) {
      text = PyBytes_AS_STRING(item);
      length = static_cast<std::size_t>(PyBytes_GET_SIZE(item));
    } else if (PyFloat_CheckExact(item) && std::isnan(PyFloat_AS_DOUBLE(item))) {
      kind = kMissing;
    } else {
      kind = kOther;
      ++others;
    }
    // Text after a NUL follows the date, which the strict reading allows
    // nothing after (the column reader would stop at the NUL).
    if (strict && kind == kText && std::memchr(text, 0, length) != nullptr) {
      kind = kNoDate;
      length = 0;
    }
    if (kind == kText && length > ObjectBlock::kBytes) {
      kind = kLong;
      length = 0;
      ++longs;
    }
    if (records && length > kRecord) {  // the records end: read them, go on as a column
      read_records(f, strict, b.data, i - start, out + start, kernel_ns);
      records = false;
      start = i;
      b.offsets[start] = 0;
    }
    if (records) {
      store_record(b.data + (i - start) * kRecord, text, length);
    } else {
      if (used + length > ObjectBlock::kBytes) {  // the column is full: read it
        read_column(f, strict, b.data, b.offsets + start, i - start, out + start, kernel_ns);
        start = i;
        used = 0;
        b.offsets[start] = 0;
      }
      copy_text(b.data + used, text, length);
      used += length;  // <= kBytes < 2^31
      b.offsets[i + 1] = static_cast<std::int32_t>(used);
    }
    b.kind[i] = kind;
    if (missing != nullptr) missing[i] = kind == kMissing;
  }
  for (std::size_t i = n; i < ahead; ++i) fetch_object(b.ahead[i]);
  if (records) {
    read_records(f, strict, b.data, n - start, out + start, kernel_ns);
  } else {
    read_column(f, strict, b.data, b.offsets + start, n - start, out + start, kernel_ns);
  }
  for (std::size_t i = 0; longs != 0 && i < n; ++i) {
    // The text ends at its first NUL: the str's or bytes' own NUL-ended bytes.
    if (b.kind[i] == kLong) {
      const char *text = PyUnicode_Check(b.refs[i])
                             ? reinterpret_cast<const char *>(PyUnicode_1BYTE_DATA(b.refs[i]))
                             : PyBytes_AS_STRING(b.refs[i]);
      out[i] = read_one(f, strict, text);
      --longs;
    }
  }
  return others;
}

// Calls of parse_objects in progress, on any thread.  More than one means
// threads parse at once and queue for the GIL after every block.
std::atomic<int> calls_in_progress{0};

// The turn to take the GIL back, among calls running at once.  A waiter
// for the GIL that sleeps takes tens of microseconds to wake (measured
// 20-60 us a hand-off on a virtual machine), during which the GIL stays
// free while the other threads wait for it: with blocks of a few thousand
// elements that idle time came near the GIL-held time itself.  So a call
// that finished reading a block may spin, for at most kTurnWait, until it
// wins the turn, and only then take the GIL; it gives the turn back as
// soon as it releases the GIL again.  The turn guards no data (the GIL
// does): it only lets the next thread be awake when the GIL comes free.
// Spinning takes a processor, so no call spins while more calls run than
// the process has processors: there a spinner would take the processor of
// a thread with work to do (measured: 8 threads on 3 processors ran 1.7x
// slower spinning).  Letting only one waiter spin at a time was tried too:
// the GIL then went round the two or three threads that were awake, and 8
// threads ran no faster than without the turn.  A call that did not spin,
// or waited in vain, takes the GIL as usual.
std::atomic<bool> gil_turn{false};
constexpr auto kTurnWait = std::chrono::microseconds(1000);

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// The processors this process may run on (at least 1).
int usable_processors() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

class Turn {
 public:
  Turn() = default;
  Turn(const Turn &) = delete;
  Turn &operator=(const Turn &) = delete;
  ~Turn() { give_back(); }

  // Whether this call is to wait for the turn: other calls run at once,
  // and no more of them than the process has processors.
  bool spins(int calls) {
    if (calls <= 1) return false;
    if (processors_ == 0) processors_ = usable_processors();
    return calls <= processors_;
  }

  // Without the GIL, before taking it back: spins until this call holds
  // the turn or kTurnWait has passed.
  void wait() {
    const auto until = std::chrono::steady_clock::now() + kTurnWait;
    for (unsigned k = 1;; ++k) {
      if (!gil_turn.load(std::memory_order_relaxed) &&
          !gil_turn.exchange(true, std::memory_order_acquire)) {
        held_ = true;
        return;
      }
      // The clock is read every 64 pauses (a pause is some 10-40 ns).
      if (k % 64 == 0 && std::chrono::steady_clock::now() >= until) return;
      spin_pause();
    }
  }

  void give_back() {
    if (held_) gil_turn.store(false, std::memory_order_release);
    held_ = false;
  }

 private:
  bool held_ = false;
  int processors_ = 0;  // usable_processors(), once needed
};

// Counts the call in progress for as long as it lives.
struct InProgress {
  InProgress() { calls_in_progress.fetch_add(1, std::memory_order_relaxed); }
  ~InProgress() { calls_in_progress.fetch_sub(1, std::memory_order_relaxed); }
  InProgress(const InProgress &) = delete;
  InProgress &operator=(const InProgress &) = delete;
};

}  // namespace

ObjectPhases object_phases() {
  return ObjectPhases{phase_totals.values.load(std::memory_order_relaxed),
                      phase_totals.held.load(std::memory_order_relaxed),
                      phase_totals.gather.load(std::memory_order_relaxed),
                      phase_totals.kernel.load(std::memory_order_relaxed),
                      phase_totals.wait.load(std::memory_order_relaxed)};
}

bool parse_objects(const temprix_format &f, PyObject *container, std::size_t count, bool strict,
                   const Sentinels &s, std::int32_t *out, std::uint8_t *missing) {
  const bool is_array = PyArray_Check(container);
  auto items_of = [&]() -> PyObject *const * {
    return is_array ? static_cast<PyObject *const *>(
                          PyArray_DATA(reinterpret_cast<PyArrayObject *>(container)))
                    : PySequence_Fast_ITEMS(container);
  };
  auto size_of = [&]() -> std::size_t {
    return is_array ? static_cast<std::size_t>(
                          PyArray_SIZE(reinterpret_cast<PyArrayObject *>(container)))
                    : static_cast<std::size_t>(PySequence_Fast_GET_SIZE(container));
  };
  if (count == 0) return true;
  // Where this call's time goes (object_phases): held = the whole call
  // less the time without the GIL (reading blocks, waiting to take it back).
  const std::uint64_t call_start = now_ns();
  std::uint64_t free_ns = 0, kernel_ns = 0, wait_ns = 0;
  auto *block = static_cast<ObjectBlock *>(PyMem_Malloc(sizeof(ObjectBlock)));
  if (block == nullptr) {
    PyErr_NoMemory();
    return false;
  }
  const InProgress in_progress;
  Turn turn;
  constexpr std::size_t kTexts = ObjectBlock::kTexts;
  bool ok = true;
  std::size_t first = 0;  // the first element of the block to take next
  // The block read last, whose references are still held: [held_first,
  // held_first + held), of which `others` are of another type.
  std::size_t held_first = 0, held = 0, others = 0;
  for (;;) {
    // With the GIL, the block read last is finished: elements of other
    // types looked at, references dropped.
    if (held != 0) {
      std::uint8_t *missing_block = missing != nullptr ? missing + held_first : nullptr;
      for (std::size_t i = 0; ok && others != 0 && i < held; ++i) {
        if (block->kind[i] != kOther) continue;
        --others;
        PyObject *item = block->refs[i];
        if (is_numpy_nan(item)) {
          if (missing_block != nullptr) missing_block[i] = 1;
          continue;
        }
        PyErr_Format(PyExc_TypeError,
                     "parse(): element %zu is %.100s; expected str, bytes, None, NaN, "
                     "pandas.NA or pandas.NaT",
                     held_first + i, Py_TYPE(item)->tp_name);
        ok = false;
      }
      for (std::size_t i = 0; i < held; ++i) Py_DECREF(block->refs[i]);
      held = 0;
    }
    if (!ok || first >= count) break;
    // The next block: a new reference to each element, the one pass that
    // needs the GIL.  `items` is re-read for each block (a list may have
    // been resized meanwhile).
    if (size_of() != count) {
      PyErr_SetString(PyExc_RuntimeError, "parse(): the sequence changed size during the call");
      ok = false;
      break;
    }
    const int calls = calls_in_progress.load(std::memory_order_relaxed);
    const bool spins = turn.spins(calls);
    const std::size_t size =
        calls <= 1 ? ObjectBlock::kAlone : spins ? ObjectBlock::kSpinning : kTexts;
    PyObject *const *items = items_of() + first;
    const std::size_t n = count - first < size ? count - first : size;
    std::size_t taken = 0;
    for (; taken < n; ++taken) {
      PyObject *item = items[taken] != nullptr ? items[taken] : Py_None;
      if (PyUnicode_Check(item) && PyUnicode_READY(item) != 0) {
        ok = false;
        break;
      }
      Py_INCREF(item);
      block->refs[taken] = item;
    }
    held_first = first;
    held = taken;
    others = 0;
    if (!ok) continue;  // drops the references taken
    // The pointers of the block after it, as hints for the cache.
    const std::size_t rest = count - first - n;
    const std::size_t m = rest < size ? rest : size;
    std::memcpy(block->ahead, items + n, m * sizeof(PyObject *));
    const std::uint64_t released = now_ns();
    PyThreadState *thread = PyEval_SaveThread();
    turn.give_back();
    others = read_block(f, strict, s, *block, n, m, out + first,
                        missing != nullptr ? missing + first : nullptr, kernel_ns);
    const std::uint64_t read = now_ns();
    // With other calls running at once, the GIL changes hands between them
    // after every block: wait for the turn (see Turn).
    if (spins) turn.wait();
    PyEval_RestoreThread(thread);
    const std::uint64_t taken_back = now_ns();
    free_ns += read - released;
    wait_ns += taken_back - read;
    first += n;
  }
  turn.give_back();
  PyMem_Free(block);
  const std::uint64_t total = now_ns() - call_start;
  phase_totals.values.fetch_add(first, std::memory_order_relaxed);
  phase_totals.held.fetch_add(total - free_ns - wait_ns, std::memory_order_relaxed);
  phase_totals.gather.fetch_add(free_ns - kernel_ns, std::memory_order_relaxed);
  phase_totals.kernel.fetch_add(kernel_ns, std::memory_order_relaxed);
  phase_totals.wait.fetch_add(wait_ns, std::memory_order_relaxed);
  return ok;
}

}  // namespace temprix_py
