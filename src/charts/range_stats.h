// What the visible range of a chart says about each series: its mean, its
// lowest and highest values with their points, and the share of points
// with a value. Gaps are left out.
#pragma once

#include <optional>
#include <string>

#include "core/formats.h"

namespace sm {

class TMySeries;
class TChartView;

struct SeriesStats {
  int points = 0;        // in the range
  int valid_points = 0;  // with a value
  double mean = 0, min = 0, max = 0;
  int min_point = -1, max_point = -1;  // the first point of each; -1 without a value

  bool HasValue() const { return valid_points > 0; }
  double LoggedShare() const { return points == 0 ? 0 : static_cast<double>(valid_points) / points; }
};

// Over the points [first, end) of the series, clamped to its values; one pass.
SeriesStats StatsOf(const TMySeries& series, int first, int end);

// The line a pane shows under its legend, e.g.
// "Temp: mean 20.1, min 18.2 (03 04:15), max 24.5 (04 14:00), 78 % logged";
// a series without a value reads "Temp: -".
std::string StatsLine(const std::string& title, const SeriesStats& stats, const TChartView& view,
                      const FormatSettings& formats);

}  // namespace sm
