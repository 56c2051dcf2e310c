#include "charts/chart_points.h"

#include <algorithm>
#include <cmath>

namespace sm {

int PointsPerDayFor(int days) {
  for (int points_per_day : {kChartRowsPerDay, 24})
    if (static_cast<long long>(days) * points_per_day <= MaxChartPoints) return points_per_day;
  return 1;
}

int LongestViewDays(int logged_days) { return std::max(logged_days, MaxChartPoints / kChartRowsPerDay); }

BucketedPoints BucketRows(std::span<const double> rows, int rows_per_point) {
  const size_t size = static_cast<size_t>(std::max(1, rows_per_point));
  const size_t count = (rows.size() + size - 1) / size;
  BucketedPoints points;
  points.means.assign(count, NAN);
  points.lows.assign(count, NAN);
  points.highs.assign(count, NAN);
  for (size_t p = 0; p < count; ++p) {
    double sum = 0, low = INFINITY, high = -INFINITY;
    int valid = 0;
    for (const double v : rows.subspan(p * size, std::min(size, rows.size() - p * size))) {
      if (std::isnan(v)) continue;
      sum += v;
      low = std::min(low, v);
      high = std::max(high, v);
      ++valid;
    }
    if (valid == 0) continue;
    points.means[p] = sum / valid;
    points.lows[p] = low;
    points.highs[p] = high;
  }
  return points;
}

}  // namespace sm
