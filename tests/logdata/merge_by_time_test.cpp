#include <gtest/gtest.h>

#include <random>

#include "logdata/log_source.h"

namespace sm {
namespace {

// Merging runs that each ascend gives exactly what sorting the whole gives:
// the same samples, in time order, the last run's sample kept where runs
// share a time; runs that do not ascend are sorted as before.
TEST(MergeByTime, RunsMergeAsASortWouldWhateverTheyOverlap) {
  std::mt19937 random(7);
  for (int trial = 0; trial < 400; ++trial) {
    SCOPED_TRACE(trial);
    const bool ascending = trial % 4 != 3;
    std::vector<Sample> samples{{-5, -1}};  // before the merged part, left alone
    std::vector<size_t> runs;
    const int run_count = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < run_count; ++k) {
      runs.push_back(samples.size());
      LogMillis t = static_cast<LogMillis>(random() % 20);
      const int n = static_cast<int>(random() % 6);
      for (int i = 0; i < n; ++i) {
        samples.push_back({t, static_cast<double>(k * 100 + i)});
        t = ascending ? t + 1 + static_cast<LogMillis>(random() % 4) : static_cast<LogMillis>(random() % 20);
      }
    }
    std::vector<Sample> sorted = samples;
    MergeByTimeLastWins(sorted, runs.front());
    MergeRunsByTimeLastWins(samples, runs);
    ASSERT_EQ(samples.size(), sorted.size());
    for (size_t i = 0; i < samples.size(); ++i) {
      EXPECT_EQ(samples[i].time, sorted[i].time) << i;
      EXPECT_EQ(samples[i].value, sorted[i].value) << i;
    }
  }
}

}  // namespace
}  // namespace sm
