/*
 * Keeps, for each day, the times already imported as runs of evenly spaced times, and Add answers
 * how many of a day's new times were already there.
 */
#include "logdata/csv_seen_times.h"

#include <algorithm>
#include <iterator>

namespace sm {

std::vector<CsvSeenTimes::Run> CsvSeenTimes::Runs(const std::vector<int64_t>& times) {
  std::vector<Run> runs;
  for (const int64_t t : times) {
    if (!runs.empty()) {
      Run& last = runs.back();
      const int64_t end = last.first + last.step * (last.count - 1);
      // A second time always joins a one-time run and sets its step: 0, 60, 120, 300 gives {0, 60,
      // 3}, then {300, 0, 1}.
      if (last.count == 1) {
        last.step = t - last.first;
        ++last.count;
        continue;
      }
      if (t - end == last.step) {
        ++last.count;
        continue;
      }
    }
    runs.push_back({t, 0, 1});
  }
  return runs;
}

std::vector<int64_t> CsvSeenTimes::Times(const std::vector<Run>& runs) {
  std::vector<int64_t> times;
  for (const Run& run : runs)
    for (int64_t k = 0; k < run.count; ++k) times.push_back(run.first + k * run.step);
  return times;
}

size_t CsvSeenTimes::Add(int64_t day, const std::vector<int64_t>& times) {
  auto [at, fresh] = days_.try_emplace(day);
  if (fresh) {
    at->second = Runs(times);
    return 0;
  }
  // A day that comes back: rare, and one day's times at most.
  const std::vector<int64_t> held = Times(at->second);
  std::vector<int64_t> both;
  std::set_union(held.begin(), held.end(), times.begin(), times.end(), std::back_inserter(both));
  at->second = Runs(both);
  // The union holds each shared time once, so 3 held and 2 new times with 4 in the union means 1
  // repeat.
  return held.size() + times.size() - both.size();
}

}  // namespace sm
