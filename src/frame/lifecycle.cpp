// The load entry and WEP.  Nothing is allocated at load and nothing is
// saved at unload; the only trace is the data-segment unlock.
#include <atomic>

#include "frame/lifecycle.h"
#include "platform/platform.h"

namespace temprix {
namespace {

constinit std::atomic<bool> g_load_completed{false};

// The library's exit routine: nothing to release.  Ignores the code.
int exit_routine(std::int16_t /*exit_code*/) noexcept { return 1; }

}  // namespace

int load_entry(const void * /*instance*/, std::uint16_t /*data_segment*/,
               std::uint16_t heap_size, const char * /*command_line*/) noexcept {
  if (heap_size != 0) platform::unlock_data_segment();
  g_load_completed.store(true, std::memory_order_relaxed);
  return 1;
}

std::int16_t unload_entry(std::int16_t exit_code) noexcept {
  if (g_load_completed.load(std::memory_order_relaxed)) {
    exit_routine(exit_code);
    // The run time's exit processing follows; the library registers none.
  }
  platform::unlock_data_segment();
  return 1;
}

}  // namespace temprix
