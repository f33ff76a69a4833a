// An ordered pipeline over a ring of slots: one thread (the caller) fills
// slots in sequence, worker threads parse them in any order, and each slot
// is written in the order it was filled, by whichever worker finds it next
// in line.  Its own mutex guards its counters; a slot belongs to one thread
// at a time (filler, parser, then writer), handed on under that mutex.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace temprix_cli {

template <class Slot>
class OrderedPipeline {
 public:
  // fill(Slot &) -> bool: the next slot's input, false when there is none
  //   (the slot then holds nothing); runs on the calling thread.
  // parse(Slot &): on a worker; slots of one run in any order, at once.
  // write(Slot &): in fill order, one at a time.
  // With one worker, everything runs on the calling thread, one slot after
  // another.  The first exception from any of them stops the run: the
  // slots not yet written are dropped, and run() throws it once every
  // thread has ended.
  template <class Fill, class Parse, class Write>
  static void run(std::vector<Slot> &slots, unsigned workers, Fill &&fill, Parse &&parse,
                  Write &&write) {
    if (workers <= 1 || slots.size() < 2) {
      Slot &slot = slots.front();
      while (fill(slot)) {
        parse(slot);
        write(slot);
      }
      return;
    }
    OrderedPipeline pipeline(slots.size());
    std::vector<std::thread> threads;
    threads.reserve(workers);
    try {
      for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back([&] { pipeline.work(slots, parse, write); });
      pipeline.produce(slots, fill);
    } catch (...) {
      pipeline.fail(std::current_exception());
    }
    for (std::thread &t : threads) t.join();
    if (pipeline.error_) std::rethrow_exception(pipeline.error_);
  }

 private:
  enum class State { free, filled, parsed };

  explicit OrderedPipeline(std::size_t slots) : state_(slots, State::free) {}

  template <class Fill>
  void produce(std::vector<Slot> &slots, Fill &fill) {
    for (std::size_t seq = 0;; ++seq) {
      const std::size_t i = seq % slots.size();
      {
        std::unique_lock lock(mutex_);
        slot_freed_.wait(lock, [&] { return stop_ || state_[i] == State::free; });
        if (stop_) return;
      }
      const bool more = fill(slots[i]);
      std::unique_lock lock(mutex_);
      if (!more) {
        input_done_ = true;
        lock.unlock();
        work_ready_.notify_all();
        return;
      }
      state_[i] = State::filled;
      filled_ = seq + 1;
      // Each wake-up after the mutex is let go: a thread woken while it is
      // held would only wait again, for the mutex (here, in a VM, a
      // second sleep and wake-up of tens of microseconds a block).
      lock.unlock();
      work_ready_.notify_one();
    }
  }

  template <class Parse, class Write>
  void work(std::vector<Slot> &slots, Parse &parse, Write &write) {
    std::unique_lock lock(mutex_);
    for (;;) {
      work_ready_.wait(lock, [&] { return stop_ || next_parse_ < filled_ || input_done_; });
      if (stop_ || next_parse_ == filled_) return;  // stopped, or all input taken
      const std::size_t seq = next_parse_++;
      Slot &slot = slots[seq % slots.size()];
      lock.unlock();
      try {
        parse(slot);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      lock.lock();
      state_[seq % slots.size()] = State::parsed;
      // Write every slot that is next in line and parsed, unless another
      // worker is at it: that one looks again after each write.
      while (!writing_ && !stop_ && state_[next_write_ % slots.size()] == State::parsed &&
             next_write_ < filled_) {
        const std::size_t i = next_write_ % slots.size();
        writing_ = true;
        lock.unlock();
        try {
          write(slots[i]);
        } catch (...) {
          fail(std::current_exception());
          return;
        }
        lock.lock();
        writing_ = false;
        state_[i] = State::free;
        ++next_write_;
        lock.unlock();
        slot_freed_.notify_one();
        lock.lock();
      }
    }
  }

  void fail(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    if (!error_) error_ = error;
    stop_ = true;
    work_ready_.notify_all();
    slot_freed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable work_ready_, slot_freed_;
  std::vector<State> state_;
  std::size_t filled_ = 0;      // slots filled so far, in sequence
  std::size_t next_parse_ = 0;  // the next filled slot no worker has taken
  std::size_t next_write_ = 0;  // the next slot to write
  bool input_done_ = false, writing_ = false, stop_ = false;
  std::exception_ptr error_;
};

}  // namespace temprix_cli
