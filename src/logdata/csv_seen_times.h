// The record times an import has brought, day by day, so that lines of a
// day that come back later in the file (files joined with an overlap, lines
// out of order) are counted as repeats too. A day is held as runs of evenly
// spaced times: a few bytes for a day of records at a fixed interval.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace sm {

class CsvSeenTimes {
 public:
  // Takes in a day's times (ascending, distinct; UTC seconds) and returns
  // how many of them it held already.
  size_t Add(int64_t day, const std::vector<int64_t>& times);

 private:
  struct Run {
    int64_t first = 0, step = 0, count = 0;
  };
  static std::vector<Run> Runs(const std::vector<int64_t>& times);
  static std::vector<int64_t> Times(const std::vector<Run>& runs);

  std::map<int64_t, std::vector<Run>> days_;
};

}  // namespace sm
