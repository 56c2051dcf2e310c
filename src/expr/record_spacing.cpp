#include "expr/record_spacing.h"

#include <algorithm>
#include <cmath>

namespace sm {
namespace {

constexpr size_t kRunSteps = 12;

}  // namespace

bool RecordSpacing::Outage(int gap) const {
  // A whole spacing of rows keeps the old test of 1.5 spacings; a fraction
  // (4/3 for 20 minutes) must also pass the longest step the rounding gives.
  const double limit = std::max(1.5 * rows, std::ceil(rows - 1e-9));
  return gap > limit + 1e-9;
}

RecordSpacing SpacingOfRows(std::span<const int> record_rows) {
  const size_t n = record_rows.size();
  if (n < 2) return {};
  const size_t steps = std::min(kRunSteps, n - 1);
  std::vector<double> means;
  means.reserve(n - steps);
  for (size_t i = 0; i + steps < n; ++i)
    means.push_back(static_cast<double>(record_rows[i + steps] - record_rows[i]) / static_cast<double>(steps));
  auto middle = means.begin() + static_cast<std::ptrdiff_t>(means.size() / 2);
  std::nth_element(means.begin(), middle, means.end());
  return {std::max(1.0, *middle)};
}

RecordSpacing SpacingOfStatus(std::span<const uint8_t> status) {
  std::vector<int> rows;
  for (size_t r = 0; r < status.size(); ++r)
    if (status[r] == 1) rows.push_back(static_cast<int>(r));
  return SpacingOfRows(rows);
}

}  // namespace sm
