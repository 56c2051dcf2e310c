/*
 * Picks a view's point step and groups 15-minute rows into points, keeping each point's mean,
 * least and greatest value and the rows where these lie.
 */
#include "charts/chart_points.h"

#include <algorithm>
#include <cmath>

namespace sm {

int PointsPerDayFor(int days) {
  for (int points_per_day : {kChartRowsPerDay, 24})
    if (static_cast<long long>(days) * points_per_day <= MaxChartPoints) return points_per_day;
  return 1;
}

// 4800 / 96 is 50, so the result is never below 50 days.
int LongestViewDays(int logged_days) { return std::max(logged_days, MaxChartPoints / kChartRowsPerDay); }

BucketedPoints BucketRows(std::span<const double> rows, int rows_per_point) {
  const size_t size = static_cast<size_t>(std::max(1, rows_per_point));
  // This is ceiling division, e.g. 10 rows in groups of 4 give 3 points, the last of 2 rows.
  const size_t count = (rows.size() + size - 1) / size;
  BucketedPoints points;
  points.means.assign(count, NAN);
  points.lows.assign(count, NAN);
  points.highs.assign(count, NAN);
  points.low_rows.assign(count, -1);
  points.high_rows.assign(count, -1);
  for (size_t p = 0; p < count; ++p) {
    double sum = 0, low = INFINITY, high = -INFINITY;
    int valid = 0, low_row = -1, high_row = -1;
    // For p < count, first is below rows.size(), so the subtraction cannot wrap.
    const size_t first = p * size, end = first + std::min(size, rows.size() - first);
    for (size_t r = first; r < end; ++r) {
      const double v = rows[r];
      if (std::isnan(v)) continue;
      sum += v;
      // Strict comparisons keep the first row among equal lows or highs.
      if (v < low) {
        low = v;
        low_row = static_cast<int>(r);
      }
      if (v > high) {
        high = v;
        high_row = static_cast<int>(r);
      }
      ++valid;
    }
    if (valid == 0) continue;
    points.means[p] = sum / valid;
    points.lows[p] = low;
    points.highs[p] = high;
    points.low_rows[p] = low_row;
    points.high_rows[p] = high_row;
  }
  return points;
}

}  // namespace sm
