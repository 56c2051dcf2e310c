// Lines whose local times lie in an hour a zone repeats (the clocks going
// back) could each mean either occurrence. A run of such lines is placed as
// a whole, whatever the file's direction: the places must keep the lines in
// the file's order of time, next to the lines around the run; where several
// placements do, the one whose steps best fit the logger's own spacing is
// taken; where that does not settle a line either, the line is not placed.
#pragma once

#include <optional>
#include <vector>

#include "logdata/log_time.h"

namespace sm {

struct RepeatedTime {
  LogMillis first = 0, second = 0;  // UTC of its first and its second occurrence
};

struct RunSurroundings {
  std::optional<LogMillis> before, after;  // UTC of the lines just before and after the run
  int direction = 1;                       // +1: the file's times rise; -1: they fall
  std::optional<LogMillis> spacing;        // the logger's usual step
};

// One UTC time per line of the run, in order; nothing for a line that
// cannot be placed.
std::vector<std::optional<LogMillis>> PlaceRepeatedRun(const std::vector<RepeatedTime>& run,
                                                       const RunSurroundings& around);

// The usual step between a file's lines: the median of the last few steps
// that are not 0.
class StepTracker {
 public:
  void Add(LogMillis utc);
  std::optional<LogMillis> Spacing() const;
  int Direction() const { return falling_ > rising_ ? -1 : 1; }
  std::optional<LogMillis> Last() const { return last_; }

 private:
  std::optional<LogMillis> last_;
  std::vector<LogMillis> steps_;  // the latest, at most kSteps
  size_t rising_ = 0, falling_ = 0;
};

}  // namespace sm
