// Pauses inside the format state's publication protocol, for the tests
// only: with TEMPRIX_TEST_HOOKS defined (the test build's own copy of the
// date-text layer, never the shipped library) a test can hold a writer
// between the two halves of a publication and see each retry of a reader,
// so the protocol's guarantee is checked deterministically instead of
// hoped for under timing.  Without the macro both calls compile to nothing.
#pragma once

#include <atomic>

namespace temprix::test_hooks {

using Hook = void (*)();

#if defined(TEMPRIX_TEST_HOOKS)
// Called by the writer with the first half of the words stored and the
// sequence number odd.
extern std::atomic<Hook> mid_publish;
// Called by a reader each time its copy was not consistent and it reads
// again.
extern std::atomic<Hook> reader_retry;
#endif

inline void at_mid_publish() noexcept {
#if defined(TEMPRIX_TEST_HOOKS)
  if (const Hook hook = mid_publish.load(std::memory_order_acquire)) hook();
#endif
}

inline void at_reader_retry() noexcept {
#if defined(TEMPRIX_TEST_HOOKS)
  if (const Hook hook = reader_retry.load(std::memory_order_acquire)) hook();
#endif
}

}  // namespace temprix::test_hooks
