// Work on a second thread, item after item in the order the items are
// given, while the giving thread goes on: an import reads the next days of
// a file while the days read so far are packed and written. At most
// `capacity` items wait, so memory stays bounded however long the input.
//
// The first item whose work throws stops the worker; the items after it are
// dropped, and Add and Finish throw that error in the giving thread. Without
// Finish (the giving thread failed) the destructor drops what waits and
// joins, so nothing works on after its owner is gone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace sm {

template <typename Item>
class OrderedWorker {
 public:
  OrderedWorker(std::function<void(Item&)> work, size_t capacity)
      : work_(std::move(work)), capacity_(capacity == 0 ? 1 : capacity), thread_([this] { Run(); }) {}

  ~OrderedWorker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      waiting_.clear();
    }
    changed_.notify_all();
    thread_.join();
  }

  OrderedWorker(const OrderedWorker&) = delete;
  OrderedWorker& operator=(const OrderedWorker&) = delete;

  // Waits while `capacity` items wait; throws the worker's error, if any.
  void Add(Item item) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || waiting_.size() < capacity_; });
    if (failure_) std::rethrow_exception(failure_);
    waiting_.push_back(std::move(item));
    lock.unlock();
    changed_.notify_all();
  }

  // An item worked already, to be filled again instead of making a new one
  // (the last `capacity` worked are kept); nothing when none is kept.
  std::optional<Item> Reuse() {
    std::lock_guard lock(mutex_);
    if (worked_.empty()) return std::nullopt;
    std::optional<Item> item(std::move(worked_.back()));
    worked_.pop_back();
    return item;
  }

  // Waits until every item given is worked; throws the first error.
  void Finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || (waiting_.empty() && !busy_); });
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      Item item = std::move(waiting_.front());
      waiting_.pop_front();
      busy_ = true;
      lock.unlock();
      changed_.notify_all();
      std::exception_ptr failed;
      try {
        work_(item);
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      busy_ = false;
      if (!failed && worked_.size() < capacity_) worked_.push_back(std::move(item));
      if (failed) {
        failure_ = failed;
        waiting_.clear();
        stopping_ = true;
      }
      changed_.notify_all();
    }
  }

  std::function<void(Item&)> work_;
  const size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Item> waiting_;
  std::vector<Item> worked_;
  bool busy_ = false, stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace sm
