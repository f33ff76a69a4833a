// The data-segment unlock of the load and unload entries, on every target.
// A flat address space (Linux, Win32) has no segments to lock, so the call
// only counts, which lets the lifecycle tests see where it is made.
#include <atomic>

#include "platform/platform.h"

namespace temprix::platform {
namespace {

constinit std::atomic<long> g_unlocks{0};

}  // namespace

void unlock_data_segment() { g_unlocks.fetch_add(1, std::memory_order_relaxed); }

long unlock_data_segment_calls() { return g_unlocks.load(std::memory_order_relaxed); }

}  // namespace temprix::platform
