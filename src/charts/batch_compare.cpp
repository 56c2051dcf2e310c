/*
 * Builds a batch comparison chart. The named view is opened once per stored batch to copy its
 * points, then once more for the current batch, and shaded copies of each series holding the
 * stored points are appended. Every load spans the longest batch's days, so the copies line up
 * point for point with the current series. Setting `comparing` makes TChartView keep ranges inside
 * the loaded points and label days by number.
 */
#include "charts/batch_compare.h"

#include <algorithm>
#include <cmath>

#include "airspace/views.h"
#include "charts/open_chart_view.h"
#include "core/formats.h"

namespace sm {

std::vector<ComparedBatch> BatchesToCompare(const TAirspace& airspace, int stored) {
  std::vector<ComparedBatch> batches;
  const TDateTime live_start = std::floor(airspace.live_batch_start);
  const TDateTime last_day = std::floor(airspace.site().LastRecord());
  // The day count includes both ends and is at least 1, e.g. start 45000.6 and last record 45009.3
  // floor to 45000 and 45009, giving 10 days.
  batches.push_back({live_start, std::max(1, static_cast<int>(last_day - live_start) + 1), true});
  std::vector<const TBatch*> kept;
  for (const auto& b : airspace.batches) kept.push_back(b.get());
  // Sorting newest start first means the loop takes the most recent stored batches.
  std::sort(kept.begin(), kept.end(), [](const TBatch* a, const TBatch* b) { return a->start > b->start; });
  const size_t wanted = static_cast<size_t>(std::clamp(stored, 0, kMostComparedBatches));
  for (const TBatch* b : kept) {
    // `batches` already holds the current batch, so e.g. stored 2 stops once it has 3 entries.
    if (batches.size() > wanted) break;
    batches.push_back({std::floor(b->start), std::max(1, static_cast<int>(std::floor(b->end - b->start)) + 1), false});
  }
  return batches;
}

Rgb BatchShade(const Rgb& colour, int k) {
  // k=1 mixes in 35% white, k=2 55%, k=3 75%, and from k=4 it is capped at 80%. For example,
  // channel 0 at k=1 gives 89.
  const double white = std::clamp(0.2 * k + 0.15, 0.0, 0.8);
  auto mix = [white](int c) { return static_cast<uint8_t>(std::lround(c + (255 - c) * white)); };
  return {mix(colour.red), mix(colour.green), mix(colour.blue)};
}

namespace {

std::string StartText(const ComparedBatch& batch) { return DateToStr(batch.start, FixedFormats()); }

ChartRange RangeOf(const TAirspace& airspace, const ComparedBatch& batch, int days) {
  // Both ends are offset by the airspace's DayStart, spanning `days` days from the batch's first
  // day.
  return {batch.start + airspace.DayStart, batch.start + days + airspace.DayStart};
}

}  // namespace

bool OpenBatchComparison(TAirspace& airspace, const std::string& view_name, int stored,
                         std::unique_ptr<TGraphObject>& graph) {
  const std::vector<ComparedBatch> batches = BatchesToCompare(airspace, stored);
  int days = 1;
  for (const ComparedBatch& b : batches) days = std::max(days, b.days);

  // Each stored batch's points, series by series, from a view of its own;
  // after the batch's last day its house held something else.
  struct Points {
    std::vector<double> values, lows, highs;
    TMySeries::RowExtremes extremes;
  };
  std::vector<std::vector<Points>> stored_values;
  for (size_t k = 1; k < batches.size(); ++k) {
    if (!OpenChartViewOver(airspace, view_name, graph, RangeOf(airspace, batches[k], days), true)) return false;
    std::vector<Points>& points = stored_values.emplace_back();
    // Points past the batch's own days are blanked, values with NaN and rows with -1. For example,
    // 10 days at 24 points per day keep 240.
    const size_t batch_points = static_cast<size_t>(batches[k].days) * graph->view->points_per_day;
    for (const auto& series : graph->SeriesList) {
      Points& p = points.emplace_back(Points{series->values, series->lows, series->highs, series->extremes});
      for (std::vector<double>* v : {&p.values, &p.lows, &p.highs, &p.extremes.lows, &p.extremes.highs})
        if (v->size() > batch_points) std::fill(v->begin() + static_cast<std::ptrdiff_t>(batch_points), v->end(), NAN);
      for (std::vector<int>* v : {&p.extremes.low_rows, &p.extremes.high_rows})
        if (v->size() > batch_points) std::fill(v->begin() + static_cast<std::ptrdiff_t>(batch_points), v->end(), -1);
    }
    // The stored batch's graph is dropped once its points are copied, so the next open starts
    // empty.
    graph.reset();
  }
  if (!OpenChartViewOver(airspace, view_name, graph, RangeOf(airspace, batches.front(), days), true)) return false;
  graph->comparing = true;

  // The stored batches' series follow the current batch's in each pane.
  std::vector<TMySeries*> originals;
  // The originals are collected before any copies are appended, so the loop never copies a copy.
  for (const auto& s : graph->SeriesList) originals.push_back(s.get());
  for (size_t k = 0; k < stored_values.size(); ++k)
    for (size_t i = 0; i < originals.size(); ++i) {
      const TMySeries& original = *originals[i];
      auto copy = std::make_unique<TMySeries>(original.pane, original.DataItem, original.style);
      copy->colour = BatchShade(original.colour, static_cast<int>(k) + 1);
      copy->title = original.title + " " + StartText(batches[k + 1]);
      copy->SpecialKind = original.SpecialKind;
      Points& points = stored_values[k][i];
      copy->values = std::move(points.values);
      copy->lows = std::move(points.lows);
      copy->highs = std::move(points.highs);
      copy->extremes = std::move(points.extremes);
      // Its times are its own batch's, not the current one's.
      copy->day_shift = batches[k + 1].start - batches.front().start;
      copy->known_points = batches[k + 1].days * graph->view->points_per_day;
      // This keeps the copy's length equal to the current series', so all series of a pane have
      // the same point count.
      copy->values.resize(original.values.size(), NAN);
      // The pane lists the copy by raw pointer, while SeriesList owns it. The pointer is taken
      // before the move.
      original.pane.series.push_back(copy.get());
      graph->SeriesList.push_back(std::move(copy));
    }
  for (TMySeries* s : originals) {
    s->title += " " + StartText(batches.front());
    s->known_points = batches.front().days * graph->view->points_per_day;  // the days reached so far
  }
  // Legends are rebuilt from every series of the pane, copies included, and the automatic bounds
  // are recomputed over them.
  for (auto& pane : graph->Charts) {
    pane->LegendItems.clear();
    for (const TMySeries* s : pane->series) pane->LegendItems.push_back({s->title, s->colour, s->SwatchHeight()});
    pane->UpdateAutomaticBounds();
  }
  ++graph->data_version;
  return true;
}

}  // namespace sm
