// What the visible range of a chart says about each series: its mean, its
// lowest and highest values with their times, and the share of points with
// a value. Gaps are left out.
#pragma once

#include <optional>
#include <string>

#include "core/datetime.h"
#include "core/formats.h"

namespace sm {

class TMySeries;
class TChartView;

struct SeriesStats {
  int points = 0;        // in the range
  int valid_points = 0;  // with a value
  double mean = 0, min = 0, max = 0;
  // When the first of each extreme was logged, on the series' own dates.
  TDateTime min_time = 0, max_time = 0;

  bool HasValue() const { return valid_points > 0; }
  double LoggedShare() const { return points == 0 ? 0 : static_cast<double>(valid_points) / points; }
};

// Over the points [first, end) of the series, clamped to its values; one
// pass. The mean is the points'; the lowest and highest are those of the
// 15-minute rows behind the points, whatever the points drawn.
SeriesStats StatsOf(const TMySeries& series, int first, int end, const TChartView& view);

// The share logged as "NN.N": one decimal, never rounded up, so a range
// with a gap never reads 100.0.
std::string LoggedPercent(double share);

// A value of the statistics in plain decimals: 4 significant digits, and
// all the whole digits of a larger number (12345, not 1.2E4).
std::string StatsNumber(double value, char decimal_separator);

// The line a pane shows under its legend, e.g.
// "Temp: mean 20.1, min 18.2 (03 04:15), max 24.5 (04 14:00), 78.3 % logged";
// times carry the year when the range crosses a year. A series without a
// value reads "Temp: -".
std::string StatsLine(const std::string& title, const SeriesStats& stats, const TChartView& view,
                      const FormatSettings& formats, int first, int end);

}  // namespace sm
