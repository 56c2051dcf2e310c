/*
 * Computes each series' statistics over a range of points and formats them into the line a pane
 * shows. StatsOf makes one pass over the known points, skipping NaN gaps. It takes the mean from
 * the point values and the extremes from the row extremes when every point has them. ExtremeTime
 * then turns the extreme's row or point into a time on the series' own dates. StatsNumber and
 * LoggedPercent format the numbers, and StatsLine joins them, with a time format chosen by whether
 * the range crosses a year.
 */
#include "charts/range_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/chart_view.h"
#include "charts/series.h"
#include "core/datetime.h"
#include "core/numbers.h"

namespace sm {
namespace {

// The time of a point's least or greatest value: its row's where the point
// stands for several rows, else the point's own.
TDateTime ExtremeTime(const TMySeries& series, const std::vector<int>& rows, int point, const TChartView& view) {
  const size_t p = static_cast<size_t>(point);
  // A recorded row r gives PointDate(0) + r / kChartRowsPerDay days; with no row table, or a row
  // of -1, the point's own date is used.
  const TDateTime at = p < rows.size() && rows[p] >= 0
                           ? view.PointDate(0) + static_cast<double>(rows[p]) / kChartRowsPerDay
                           : view.PointDate(point);
  return at + series.day_shift;
}

int YearOf(TDateTime t) { return DecodeDate(t).year; }

}  // namespace

SeriesStats StatsOf(const TMySeries& series, int first, int end, const TChartView& view) {
  int count = static_cast<int>(series.values.size());
  // Points at or beyond known_points are left out altogether, so they count as neither data nor
  // gaps in the logged share.
  if (series.known_points >= 0) count = std::min(count, series.known_points);
  first = std::clamp(first, 0, count);
  // end is never below first, so the point count is never negative: first -3 and end 500 with 100
  // known points give 0..100.
  end = std::clamp(end, first, count);
  const TMySeries::RowExtremes& rows = series.extremes;
  // Row extremes count only when both arrays hold one entry per point; otherwise each value is its
  // own low and high.
  const bool coarse = rows.lows.size() == series.values.size() && rows.highs.size() == series.values.size();
  SeriesStats stats;
  stats.points = end - first;
  double sum = 0;
  int min_point = -1, max_point = -1;
  for (int i = first; i < end; ++i) {
    const size_t p = static_cast<size_t>(i);
    const double v = series.values[p];
    if (std::isnan(v)) continue;
    const double low = coarse ? rows.lows[p] : v, high = coarse ? rows.highs[p] : v;
    // Strict comparisons keep the first point that reaches an extreme.
    if (stats.valid_points == 0 || low < stats.min) {
      stats.min = low;
      min_point = i;
    }
    if (stats.valid_points == 0 || high > stats.max) {
      stats.max = high;
      max_point = i;
    }
    sum += v;
    ++stats.valid_points;
  }
  // With no valid point the mean, extremes and times stay 0, and HasValue reports false.
  if (stats.valid_points == 0) return stats;
  stats.mean = sum / stats.valid_points;
  stats.min_time = ExtremeTime(series, rows.low_rows, min_point, view);
  stats.max_time = ExtremeTime(series, rows.high_rows, max_point, view);
  return stats;
}

std::string LoggedPercent(double share) {
  // Tenths of a percent, cut down: 0.9997 is 99.9, not 100.0.
  const long long tenths = static_cast<long long>(std::floor(std::clamp(share, 0.0, 1.0) * 1000 + 1e-9));
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string StatsNumber(double value, char decimal_separator) {
  if (!std::isfinite(value)) return FormatGeneral(value, decimal_separator);
  const double magnitude = std::fabs(value);
  const int whole_digits = magnitude < 1 ? 0 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int leading_zeros = magnitude > 0 && magnitude < 1 ? -static_cast<int>(std::floor(std::log10(magnitude))) - 1 : 0;
  // 12345 has 5 whole digits, so 0 decimals; 3.14159 gets 3 decimals (3.142); 0.001234 has 2
  // leading zeros, so 6 decimals; 0.5 gets 4 decimals, which trimming turns back into 0.5.
  const int decimals = std::clamp(4 - whole_digits + leading_zeros, 0, 12);
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    // Trailing zeros are cut only when there is a decimal point, so 100 stays 100.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to "-0.000..." and trims to "-0", which is shown as 0.
  if (s == "-0") s = "0";
  for (char& c : s)
    if (c == '.') c = decimal_separator;
  return s;
}

std::string StatsLine(const std::string& title, const SeriesStats& stats, const TChartView& view,
                      const FormatSettings& formats, int first, int end) {
  if (!stats.HasValue()) return title + ": -";
  auto number = [&](double v) { return StatsNumber(v, formats.decimal_separator); };
  // A range across a new year names the year, or a time could be either.
  const bool years = YearOf(view.PointDate(first)) != YearOf(view.PointDate(std::max(first, end - 1)));
  const std::string when = (years ? formats.short_date : view.DayLabelFormat) + " " + formats.short_time;
  auto at = [&](TDateTime t) { return FormatDateTime(when, t, formats); };
  return title + ": mean " + number(stats.mean) + ", min " + number(stats.min) + " (" + at(stats.min_time) +
         "), max " + number(stats.max) + " (" + at(stats.max_time) + "), " + LoggedPercent(stats.LoggedShare()) +
         " % logged";
}

}  // namespace sm
