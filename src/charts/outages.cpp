/*
 * Walks the status bytes once, filling runs of missing rows that RecordSpacing judges too long
 * between records.
 */
#include "charts/outages.h"

#include <algorithm>

#include "expr/record_spacing.h"

namespace sm {

void MarkOutages(std::span<const uint8_t> status, int rows_with_data, bool counter, std::vector<uint8_t>& gaps) {
  const int rows = std::min(rows_with_data, static_cast<int>(std::min(status.size(), gaps.size())));
  if (rows <= 0) return;
  const RecordSpacing spacing = SpacingOfStatus(status.first(static_cast<size_t>(rows)));
  auto too_far = [&](int from, int to) { return spacing.Outage(to - from); };
  // Starting at -1 lets a first record far from the range start mark the rows before it.
  int previous = -1;  // the last record before the rows being walked; -1 just before the range
  for (int r = 0; r < rows; ++r) {
    if (status[static_cast<size_t>(r)] != 1) continue;
    const bool after_outage = too_far(previous, r);
    if (after_outage)
      for (int g = previous + 1; g < r; ++g) gaps[static_cast<size_t>(g)] = 1;
    if (counter && (previous < 0 || after_outage)) gaps[static_cast<size_t>(r)] = 1;
    previous = r;
  }
  // The end of the range acts as a record at row `rows`, so a long silence after the last record,
  // or no record at all, marks the tail.
  if (too_far(previous, rows))
    for (int g = previous + 1; g < rows; ++g) gaps[static_cast<size_t>(g)] = 1;
}

}  // namespace sm
