#include "logdata/repeated_hour.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace sm {
namespace {

constexpr size_t kSteps = 12;

// Lines [0, split) take one occurrence and the rest the other: the first
// occurrence comes first in a rising file, the second in a falling one.
LogMillis TimeAt(const std::vector<RepeatedTime>& run, size_t split, size_t i, int direction) {
  const bool first = direction > 0 ? i < split : i >= split;
  return first ? run[i].first : run[i].second;
}

std::vector<LogMillis> Sequence(const std::vector<RepeatedTime>& run, const RunSurroundings& around, size_t split) {
  std::vector<LogMillis> s;
  if (around.before) s.push_back(*around.before);
  for (size_t i = 0; i < run.size(); ++i) s.push_back(TimeAt(run, split, i, around.direction));
  if (around.after) s.push_back(*around.after);
  return s;
}

bool InOrder(const std::vector<LogMillis>& s, int direction, bool strict) {
  for (size_t i = 1; i < s.size(); ++i) {
    const LogMillis step = (s[i] - s[i - 1]) * direction;
    if (step < 0 || (strict && step == 0)) return false;
  }
  return true;
}

// How far the steps stray from the spacing.
LogMillis Misfit(const std::vector<LogMillis>& s, LogMillis spacing) {
  LogMillis misfit = 0;
  for (size_t i = 1; i < s.size(); ++i) misfit += std::llabs(std::llabs(s[i] - s[i - 1]) - spacing);
  return misfit;
}

// Where the old rule of file order splits: at the first line whose first
// occurrence does not go on in the file's direction.
size_t OrderSplit(const std::vector<RepeatedTime>& run, int direction) {
  for (size_t i = 1; i < run.size(); ++i)
    if ((run[i].first - run[i - 1].first) * direction <= 0) return i;
  return direction > 0 ? run.size() : 0;
}

}  // namespace

std::vector<std::optional<LogMillis>> PlaceRepeatedRun(const std::vector<RepeatedTime>& run,
                                                       const RunSurroundings& around) {
  std::vector<size_t> splits;
  for (bool strict : {true, false}) {
    for (size_t k = 0; k <= run.size(); ++k)
      if (InOrder(Sequence(run, around, k), around.direction, strict)) splits.push_back(k);
    if (!splits.empty()) break;
  }
  // Lines in no order of time: they keep the rule of their order.
  if (splits.empty()) splits.push_back(OrderSplit(run, around.direction));
  if (splits.size() > 1 && around.spacing) {
    LogMillis best = std::numeric_limits<LogMillis>::max();
    std::vector<size_t> fitting;
    for (size_t k : splits) {
      const LogMillis misfit = Misfit(Sequence(run, around, k), *around.spacing);
      if (misfit < best) fitting.clear();
      if (misfit <= best) {
        best = misfit;
        fitting.push_back(k);
      }
    }
    splits = fitting;
  }
  std::vector<std::optional<LogMillis>> placed;
  for (size_t i = 0; i < run.size(); ++i) {
    const LogMillis t = TimeAt(run, splits.front(), i, around.direction);
    const bool settled = std::all_of(splits.begin(), splits.end(),
                                     [&](size_t k) { return TimeAt(run, k, i, around.direction) == t; });
    placed.push_back(settled ? std::optional<LogMillis>(t) : std::nullopt);
  }
  return placed;
}

void StepTracker::Add(LogMillis utc) {
  if (last_ && utc != *last_) {
    (utc > *last_ ? rising_ : falling_) += 1;
    if (steps_.size() == kSteps) steps_.erase(steps_.begin());
    steps_.push_back(std::llabs(utc - *last_));
  }
  last_ = utc;
}

std::optional<LogMillis> StepTracker::Spacing() const {
  if (steps_.empty()) return std::nullopt;
  std::vector<LogMillis> sorted = steps_;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
  return sorted[sorted.size() / 2];
}

}  // namespace sm
