#include "core/ordered_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sm {
namespace {

TEST(OrderedWorkerTest, WorksEveryItemInTheOrderGiven) {
  std::vector<int> done;
  OrderedWorker<int> worker([&](int& item) { done.push_back(item); }, 2);
  for (int i = 0; i < 1000; ++i) worker.Add(i);
  worker.Finish();
  ASSERT_EQ(done.size(), 1000u);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);
}

// The first failure stops the work: later items are never worked, and the
// giving thread hears of it in Add or, at the latest, in Finish.
TEST(OrderedWorkerTest, TheFirstFailureStopsTheWorkAndReachesTheGiver) {
  std::vector<int> done;
  OrderedWorker<int> worker(
      [&](int& item) {
        if (item == 3) throw std::runtime_error("item 3");
        if (item == 5) throw std::runtime_error("item 5");
        done.push_back(item);
      },
      1);
  std::string heard;
  try {
    for (int i = 0; i < 100; ++i) worker.Add(i);
    worker.Finish();
  } catch (const std::runtime_error& e) {
    heard = e.what();
  }
  EXPECT_EQ(heard, "item 3");
  EXPECT_EQ(done, (std::vector<int>{0, 1, 2}));
}

// A giver that fails does not wait for the work it gave.
TEST(OrderedWorkerTest, WithoutFinishTheWaitingItemsAreDropped) {
  std::atomic<int> worked = 0;
  {
    OrderedWorker<int> worker(
        [&](int&) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          ++worked;
        },
        1000);
    for (int i = 0; i < 1000; ++i) worker.Add(i);
  }
  const int at_the_end = worked.load();
  EXPECT_LT(at_the_end, 1000);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(worked.load(), at_the_end);  // the worker's thread is gone
}

}  // namespace
}  // namespace sm
