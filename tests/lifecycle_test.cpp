// The load entry and WEP, and the data-segment unlock they make.
#include <gtest/gtest.h>

#include "frame/lifecycle.h"
#include "platform/platform.h"
#include "temprix.h"

namespace {

using temprix::platform::unlock_data_segment_calls;

TEST(Lifecycle, LoadEntryUnlocksOnlyForALocalHeap) {
  for (uint16_t heap : {uint16_t{0}, uint16_t{1}, uint16_t{1024}, uint16_t{65535}}) {
    // The counter runs for the whole process and the load entry has already raised it, so only the
    // difference across the call counts.
    const long before = unlock_data_segment_calls();
    EXPECT_EQ(temprix::load_entry(nullptr, 0, heap, ""), 1) << heap;
    EXPECT_EQ(unlock_data_segment_calls() - before, heap != 0 ? 1 : 0) << heap;
  }
}

TEST(Lifecycle, WepAlwaysReturnsOneAndUnlocks) {
  // The extremes and both signs show that neither the result nor the single unlock depends on the
  // exit code.
  for (int16_t code : {int16_t{0}, int16_t{1}, int16_t{-1}, int16_t{INT16_MIN}, int16_t{INT16_MAX}}) {
    const long before = unlock_data_segment_calls();
    EXPECT_EQ(WEP(code), 1) << code;
    EXPECT_EQ(unlock_data_segment_calls() - before, 1) << code;
  }
}

}  // namespace
