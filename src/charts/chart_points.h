// How the rows of a chart's load become its points. The range is always
// loaded in rows of 15 minutes and every row is evaluated in order; a view
// of up to 50 days shows each row as a point, a longer one hourly means up
// to 200 days and daily means beyond, so that no view holds more than
// MaxChartPoints points.
#pragma once

#include <span>
#include <vector>

namespace sm {

constexpr int kChartInterval = 900;
constexpr int kChartRowsPerDay = 86400 / kChartInterval;
constexpr int MaxChartPoints = 4800;

// The most days a view needs of a site logged for `logged_days` days: the
// whole logged period, and at least the 50 days of 15-minute points (a
// short view may reach before the first record).
int LongestViewDays(int logged_days);

// The points per day of a view of `days` days: 96 (each row), 24 (hours)
// or 1 (days), the finest that keeps the view within MaxChartPoints.
int PointsPerDayFor(int days);

// Row values grouped into points of `rows_per_point` rows counted from row
// 0 (the last point may have fewer). Each point is the mean of its rows'
// values that are not gaps (NaN), between their least and greatest, which
// lie at the rows low_rows and high_rows (the first of equals; -1 for a
// gap); a point without any such row is a gap in all three.
struct BucketedPoints {
  std::vector<double> means, lows, highs;
  std::vector<int> low_rows, high_rows;
};
BucketedPoints BucketRows(std::span<const double> rows, int rows_per_point);

}  // namespace sm
