/*
 * Marks the chart points at which every logged series is in an outage. MarkOutages turns each
 * series' status bytes into per-row flags, and these are ANDed into one row mask. A point is
 * silent only when all its rows are, and SilentRuns then joins silent points into runs.
 */
#include "charts/site_silence.h"

#include <algorithm>

#include "charts/graph_object.h"
#include "charts/outages.h"

namespace sm {

std::vector<uint8_t> SilentPoints(std::span<const std::span<const uint8_t>> statuses, int rows, int rows_with_data,
                                  int rows_per_point) {
  const int per_point = std::max(1, rows_per_point);
  // Rounded up: 10 rows at 4 per point give 3 points, the last holding rows 8 and 9.
  const int points = (std::max(0, rows) + per_point - 1) / per_point;
  std::vector<uint8_t> silent(static_cast<size_t>(points), 0);
  if (statuses.empty()) return silent;
  const int with_data = std::clamp(rows_with_data, 0, std::max(0, rows));
  // A row stays silent while every series counts it as an outage of its own.
  std::vector<uint8_t> silent_rows(static_cast<size_t>(with_data), 1);
  std::vector<uint8_t> outage;
  for (const std::span<const uint8_t> status : statuses) {
    outage.assign(static_cast<size_t>(with_data), 0);
    MarkOutages(status, with_data, false, outage);
    for (size_t r = 0; r < silent_rows.size(); ++r) silent_rows[r] &= outage[r];
  }
  for (int p = 0; p < points; ++p) {
    const int first = p * per_point, end = std::min(first + per_point, std::max(0, rows));
    // The bound check comes first, so silent_rows is never read past rows_with_data: with 6 such
    // rows, point 1 of 4 rows ends at 8 and stays 0.
    const bool all_silent = end <= with_data && std::all_of(silent_rows.begin() + first, silent_rows.begin() + end,
                                                            [](uint8_t s) { return s == 1; });
    silent[static_cast<size_t>(p)] = all_silent ? 1 : 0;
  }
  return silent;
}

std::vector<uint8_t> SilentPointsOf(const TGraphObject& graph, int rows, int rows_with_data, int rows_per_point) {
  std::vector<std::span<const uint8_t>> statuses;
  for (const TDataSeries* data : ChartDataSeries(graph.airspace)) statuses.emplace_back(data->status);
  return SilentPoints(statuses, rows, rows_with_data, rows_per_point);
}

std::vector<PointRun> SilentRuns(std::span<const uint8_t> silent) {
  std::vector<PointRun> runs;
  for (int p = 0; p < static_cast<int>(silent.size()); ++p) {
    if (!silent[static_cast<size_t>(p)]) continue;
    // Points 2, 3 and 5 give the runs [2,4) and [5,6).
    if (!runs.empty() && runs.back().end == p)
      ++runs.back().end;
    else
      runs.push_back({p, p + 1});
  }
  return runs;
}

}  // namespace sm
