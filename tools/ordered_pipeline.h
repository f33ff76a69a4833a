// An ordered pipeline over a ring of slots: slots are filled in sequence,
// parsed in any order, and each is written in the order it was filled.
// Every thread of the run (the caller and the workers it starts) does
// whichever of the three is there to do: the next slot's fill when that
// slot is free and no other thread is filling, a filled slot's parse, and
// the writes of the slots next in line.  Its own mutex guards its
// counters; a slot belongs to one thread at a time (filler, parser, then
// writer), handed on under that mutex.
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
  //   (the slot then holds nothing); one at a time, in sequence.
  // parse(Slot &): slots of one run in any order, at once.
  // write(Slot &): in fill order, one at a time.
  // Any of them may run on any of the run's `workers` threads, the
  // calling one included.  With one worker, everything runs on the calling
  // thread, one slot after another.  The first exception from any of them
  // stops the run: the slots not yet written are dropped, and run() throws
  // it once every thread has ended.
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
    threads.reserve(workers - 1);
    {
      // Held while the threads start, so that no slot is filled before
      // all of them have started (or one has failed to, which stops the run).
      std::unique_lock lock(pipeline.mutex_);
      try {
        for (unsigned i = 1; i < workers; ++i)
          threads.emplace_back([&] { pipeline.work(slots, fill, parse, write); });
      } catch (...) {
        pipeline.error_ = std::current_exception();
        pipeline.stop_ = true;
      }
    }
    pipeline.work(slots, fill, parse, write);
    for (std::thread &t : threads) t.join();
    if (pipeline.error_) std::rethrow_exception(pipeline.error_);
  }

 private:
  enum class State { free, filled, parsed };

  explicit OrderedPipeline(std::size_t slots) : state_(slots, State::free) {}

  // Each wake-up (changed_) follows the unlock: a thread woken while the
  // mutex is held would only wait again, for the mutex (here, in a VM, a
  // second sleep and wake-up of tens of microseconds a block).  Every
  // change that may give a waiting thread something to do wakes one: a
  // slot filled (its filler parses it; another may fill the next one) and
  // a slot written (it may be filled again); the end of the input and a
  // stop wake them all.
  template <class Fill, class Parse, class Write>
  void work(std::vector<Slot> &slots, Fill &fill, Parse &parse, Write &write) {
    std::unique_lock lock(mutex_);
    for (;;) {
      if (stop_) return;
      if (next_parse_ < filled_) {
        parse_and_write(lock, slots, next_parse_++, parse, write);
        continue;
      }
      if (input_done_) return;  // every slot filled has been taken
      const std::size_t i = filled_ % slots.size();
      if (filling_ || state_[i] != State::free) {
        changed_.wait(lock);
        continue;
      }
      filling_ = true;
      lock.unlock();
      bool more = false;
      try {
        more = fill(slots[i]);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      lock.lock();
      filling_ = false;
      if (more) {
        state_[i] = State::filled;
        ++filled_;
      } else {
        input_done_ = true;
      }
      lock.unlock();
      if (more)
        changed_.notify_one();
      else
        changed_.notify_all();
      lock.lock();
    }
  }

  // Parses slot `seq` (taken under the lock, which is held on entry and
  // on return), then writes every slot in line whose parse is done, unless
  // another thread is writing (it then writes this one too).
  template <class Parse, class Write>
  void parse_and_write(std::unique_lock<std::mutex> &lock, std::vector<Slot> &slots, std::size_t seq,
                       Parse &parse, Write &write) {
    lock.unlock();
    try {
      parse(slots[seq % slots.size()]);
    } catch (...) {
      fail(std::current_exception());
      lock.lock();
      return;
    }
    lock.lock();
    state_[seq % slots.size()] = State::parsed;
    while (!writing_ && !stop_ && state_[next_write_ % slots.size()] == State::parsed &&
           next_write_ < filled_) {
      const std::size_t i = next_write_ % slots.size();
      writing_ = true;
      lock.unlock();
      try {
        write(slots[i]);
      } catch (...) {
        fail(std::current_exception());
        lock.lock();
        return;
      }
      lock.lock();
      writing_ = false;
      state_[i] = State::free;
      ++next_write_;
      lock.unlock();
      changed_.notify_one();
      lock.lock();
    }
  }

  void fail(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = error;
      stop_ = true;
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<State> state_;
  std::size_t filled_ = 0;      // slots filled so far, in sequence
  std::size_t next_parse_ = 0;  // the next filled slot no thread has taken
  std::size_t next_write_ = 0;  // the next slot to write
  bool input_done_ = false, filling_ = false, writing_ = false, stop_ = false;
  std::exception_ptr error_;
};

}  // namespace temprix_cli
