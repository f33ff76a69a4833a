// Which vector path the column functions take: the best level that this
// build and the processor have, or a lower one that TEMPRIX_SIMD asks for
// (through the platform layer; the tests also force levels directly).
// Shared state: the chosen level, one atomic, set on the first call.
//
// The choice is made by __builtin_cpu_supports on the first column call,
// not by an ifunc resolver or target_clones: a resolver runs while the
// library is being relocated, before the platform layer may be asked for
// the override, ifuncs do not exist on every target (MinGW, static links
// under some sanitizers), and one atomic read per call costs nothing
// against a column.  Two threads that choose at once choose the same.
#include <atomic>
#include <cstring>

#include "columns/columns.h"
#include "platform/platform.h"

namespace temprix::columns {
namespace {

constexpr int kUnchosen = -1;
constinit std::atomic<int> g_level{kUnchosen};

bool processor_has(Level level) noexcept {
#if defined(TEMPRIX_X86_KERNELS)
  switch (level) {
    case Level::portable:
      return true;
    case Level::sse41:
      return __builtin_cpu_supports("sse4.1");
    case Level::avx2:
      return __builtin_cpu_supports("avx2");
    case Level::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }
  return false;
#else
  return level == Level::portable;
#endif
}

// The highest available level, no higher than the override.
Level choose() noexcept {
  int ceiling = kLevelCount - 1;
  if (const char *request = platform::simd_level_request(); request != nullptr) {
    for (int i = 0; i < kLevelCount; ++i)
      if (std::strcmp(request, kLevelNames[i]) == 0) ceiling = i;
  }
  for (int i = ceiling; i > 0; --i)
    if (processor_has(static_cast<Level>(i))) return static_cast<Level>(i);
  return Level::portable;
}

}  // namespace

bool level_available(Level level) noexcept { return processor_has(level); }

Level active_level() noexcept {
  int level = g_level.load(std::memory_order_relaxed);
  if (level == kUnchosen) [[unlikely]] {
    level = static_cast<int>(choose());
    g_level.store(level, std::memory_order_relaxed);
  }
  return static_cast<Level>(level);
}

const Kernels *active_kernels() noexcept {
#if defined(TEMPRIX_X86_KERNELS)
  static constexpr const Kernels *kTables[kLevelCount] = {nullptr, &kSse41Kernels, &kAvx2Kernels,
                                                          &kAvx512Kernels};
  return kTables[static_cast<int>(active_level())];
#else
  return nullptr;
#endif
}

bool force_level(Level level) noexcept {
  if (!level_available(level)) return false;
  g_level.store(static_cast<int>(level), std::memory_order_relaxed);
  return true;
}

}  // namespace temprix::columns
