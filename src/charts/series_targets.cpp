/*
 * Builds the model target steps a series is drawn with. FillTargets clears each series' targets,
 * and TargetColumnOf finds a report column with the same name, compared case-insensitively, that
 * has model values. ModelSteps then turns that column's three per-day vectors into step keys over
 * the loaded range.
 */
#include "charts/series_targets.h"

#include <algorithm>
#include <cmath>

#include "charts/graph_object.h"
#include "core/text.h"

namespace sm {

TargetSteps ModelSteps(const std::array<std::vector<float>, 3>& model, TDateTime batch_start, TDateTime range_start,
                       TDateTime range_end, int points_per_day) {
  TargetSteps steps;
  size_t days = 0;
  // The longest vector sets the day count; a shorter one yields NaN for its missing days.
  for (const auto& values : model) days = std::max(days, values.size());
  // A range starting on day 100 with 96 points per day puts the time 100.5 at key 48.
  auto key = [&](TDateTime t) { return (t - range_start) * points_per_day; };
  auto at = [&](size_t series, size_t day) {
    const std::vector<float>& values = model[series];
    return day < values.size() ? static_cast<double>(values[day]) : NAN;
  };
  auto push = [&](double k, size_t day) {
    steps.keys.push_back(k);
    steps.lows.push_back(at(0, day));
    steps.values.push_back(at(1, day));
    steps.highs.push_back(at(2, day));
  };
  TDateTime last_end = 0;
  size_t last_day = 0;
  for (size_t day = 0; day < days; ++day) {
    // With the batch starting at 99.5 and the range 100..102, the steps start at keys 0, 48 and
    // 144, and a closing key of 192 follows.
    const TDateTime start = std::max(batch_start + static_cast<double>(day), range_start);
    const TDateTime end = std::min(batch_start + static_cast<double>(day + 1), range_end);
    // Days wholly outside the range are skipped.
    if (end <= start) continue;
    push(key(start), day);
    last_end = end;
    last_day = day;
  }
  // The closing key repeats the last day's values, so the last step has a width.
  if (!steps.empty()) push(key(last_end), last_day);
  return steps;
}

const TReportDI* TargetColumnOf(const TAirspace& airspace, const std::string& series_name) {
  if (!airspace.model_loaded) return nullptr;
  for (const auto& item : airspace.report_items) {
    if (!IEquals(item->name, series_name)) continue;
    const bool has_model = std::any_of(item->model_values.begin(), item->model_values.end(),
                                       [](const std::vector<float>& values) { return !values.empty(); });
    // The first matching name decides; without model values it yields no column, even if a later
    // item has the same name.
    return has_model ? item.get() : nullptr;
  }
  return nullptr;
}

void FillTargets(TGraphObject& graph) {
  const TAirspace& airspace = graph.airspace;
  for (auto& series : graph.SeriesList) {
    // Clearing first means a series with no matching column keeps no earlier targets.
    series->targets = {};
    if (!series->DataItem) continue;
    if (const TReportDI* column = TargetColumnOf(airspace, series->DataItem->name))
      series->targets = ModelSteps(column->model_values, airspace.live_batch_start, airspace.range_start,
                                   airspace.range_end, graph.view->points_per_day);
  }
}

}  // namespace sm
