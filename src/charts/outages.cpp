#include "charts/outages.h"

#include <algorithm>

namespace sm {

int LoggingSpacing(std::span<const uint8_t> status) {
  std::vector<int> steps;
  int previous = -1;
  for (size_t r = 0; r < status.size(); ++r) {
    if (status[r] != 1) continue;
    if (previous >= 0) steps.push_back(static_cast<int>(r) - previous);
    previous = static_cast<int>(r);
  }
  if (steps.empty()) return 1;
  auto middle = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2);
  std::nth_element(steps.begin(), middle, steps.end());
  return std::max(1, *middle);
}

void MarkOutages(std::span<const uint8_t> status, int rows_with_data, bool counter, std::vector<uint8_t>& gaps) {
  const int rows = std::min(rows_with_data, static_cast<int>(std::min(status.size(), gaps.size())));
  if (rows <= 0) return;
  // Twice the distance against three spacings keeps the test in whole rows.
  const int twice_limit = 3 * LoggingSpacing(status.first(static_cast<size_t>(rows)));
  auto too_far = [&](int from, int to) { return 2 * (to - from) > twice_limit; };
  int previous = -1;  // the last record before the rows being walked; -1 just before the range
  for (int r = 0; r < rows; ++r) {
    if (status[static_cast<size_t>(r)] != 1) continue;
    const bool after_outage = too_far(previous, r);
    if (after_outage)
      for (int g = previous + 1; g < r; ++g) gaps[static_cast<size_t>(g)] = 1;
    if (counter && (previous < 0 || after_outage)) gaps[static_cast<size_t>(r)] = 1;
    previous = r;
  }
  if (too_far(previous, rows))
    for (int g = previous + 1; g < rows; ++g) gaps[static_cast<size_t>(g)] = 1;
}

}  // namespace sm
