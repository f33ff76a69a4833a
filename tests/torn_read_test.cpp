// The format state's publication protocol, held open on purpose: a writer
// is paused between the two halves of a publication (datetext/test_hooks.h,
// in this test's own build of the library) while a reader runs.  A reader
// must not finish while the write is in progress (it has to see the odd
// sequence number and read again), and once the writer goes on it must see
// the new settings whole.  Deterministic: no sleeps and no luck with
// timing decide the outcome; the timeouts only turn a hang into a failure.
#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "datetext/test_hooks.h"
#include "support/profile_fixture.h"

namespace {

using namespace std::chrono_literals;

std::atomic<bool> g_paused{false}, g_release{false};
std::atomic<long> g_retries{0};

void pause_writer() {
  g_paused.store(true);
  while (!g_release.load()) std::this_thread::yield();
}
void count_retry() { g_retries.fetch_add(1); }

// Waits for `ready` up to a generous limit; false if it never came.
template <class Ready>
bool wait_for(Ready ready) {
  const auto limit = std::chrono::steady_clock::now() + 20s;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

struct Reader {
  const char *what;
  std::string (*read)();
  const char *under_new;  // what it gives once "dd.MM.yyyy" / "." is in force
};

std::string strdate() {
  char b[TEMPRIX_DATE_TEXT_MAX];
  const int n = STRDATE(b, 12, 25, 1993);
  return std::to_string(n) + ":" + b;
}
std::string todate() {
  char b[TEMPRIX_DATE_TEXT_MAX];
  const int n = TODATE(b, 150186);
  return std::to_string(n) + ":" + b;
}
std::string strict() { return std::to_string(temprix_tojul_strict("25.12.1993")); }
std::string month_end() {
  char b[TEMPRIX_DATE_TEXT_MAX] = "10.2.2000";
  const int32_t n = LASTDAYOFMONTH(b);
  return std::to_string(n) + ":" + b;
}

const Reader kReaders[] = {
    {"STRDATE", strdate, "10:25.12.1993"},
    {"TODATE", todate, "10:25.12.1993"},
    {"strict reading", strict, "150186"},
    {"LASTDAYOFMONTH", month_end, "152443:29.02.2000"},
};

class TornRead : public temprix_test::LibraryState {};

TEST_F(TornRead, AReaderWaitsOutAWriteInProgressAndSeesTheNewStateWhole) {
  for (const Reader &reader : kReaders) {
    temprix_test::apply({"MM/dd/yy", "/"});
    temprix_profile_set("intl", "sShortDate", "dd.MM.yyyy");
    temprix_profile_set("intl", "sDate", ".");
    g_paused = false, g_release = false, g_retries = 0;
    temprix::test_hooks::mid_publish.store(pause_writer);
    temprix::test_hooks::reader_retry.store(count_retry);

    std::thread writer([] { INITDATE(); });
    ASSERT_TRUE(wait_for([] { return g_paused.load(); })) << "the writer never reached the pause";
    // Only this one publication pauses.
    temprix::test_hooks::mid_publish.store(nullptr);

    std::atomic<bool> done{false};
    std::string result;
    std::thread worker([&] {
      result = reader.read();
      done.store(true);
    });
    // With the writer held, the reader either retries (right) or finishes
    // with what it copied (a torn read).
    const bool moved = wait_for([&] { return g_retries.load() > 0 || done.load(); });
    const bool finished_during_write = done.load();
    g_release = true;
    writer.join();
    worker.join();
    temprix::test_hooks::reader_retry.store(nullptr);

    ASSERT_TRUE(moved) << reader.what;
    EXPECT_FALSE(finished_during_write)
        << reader.what << " finished while a write was in progress, giving " << result;
    EXPECT_EQ(result, reader.under_new) << reader.what;
  }
}

}  // namespace
