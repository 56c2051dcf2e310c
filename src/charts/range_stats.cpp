#include "charts/range_stats.h"

#include <algorithm>
#include <cmath>

#include "charts/chart_view.h"
#include "charts/series.h"
#include "core/datetime.h"
#include "core/numbers.h"

namespace sm {

SeriesStats StatsOf(const TMySeries& series, int first, int end) {
  const int count = static_cast<int>(series.values.size());
  first = std::clamp(first, 0, count);
  end = std::clamp(end, first, count);
  SeriesStats stats;
  stats.points = end - first;
  double sum = 0;
  for (int i = first; i < end; ++i) {
    const double v = series.values[static_cast<size_t>(i)];
    if (std::isnan(v)) continue;
    if (stats.valid_points == 0 || v < stats.min) {
      stats.min = v;
      stats.min_point = i;
    }
    if (stats.valid_points == 0 || v > stats.max) {
      stats.max = v;
      stats.max_point = i;
    }
    sum += v;
    ++stats.valid_points;
  }
  if (stats.valid_points > 0) stats.mean = sum / stats.valid_points;
  return stats;
}

std::string StatsLine(const std::string& title, const SeriesStats& stats, const TChartView& view,
                      const FormatSettings& formats) {
  if (!stats.HasValue()) return title + ": -";
  auto number = [&](double v) { return FormatGeneral(v, formats.decimal_separator, 4); };
  const std::string when = view.DayLabelFormat + " " + formats.short_time;
  auto at = [&](int point) { return FormatDateTime(when, view.PointDate(point), formats); };
  const int percent = static_cast<int>(RoundHalfEven(stats.LoggedShare() * 100));
  return title + ": mean " + number(stats.mean) + ", min " + number(stats.min) + " (" + at(stats.min_point) +
         "), max " + number(stats.max) + " (" + at(stats.max_point) + "), " + std::to_string(percent) +
         " % logged";
}

}  // namespace sm
