/*
 * Builds and fills the open chart view. Build creates one TMyChart per pane header and one
 * TMySeries per series entry. FillSeries then evaluates each series' expression over the rows of
 * the last range load, blanks rows in outages or before the first record, and buckets rows into
 * points when a point spans several rows. The panes then get their date range and automatic
 * bounds, and data_version tells drawings the data changed. LoadChartData does the load that
 * FillSeries reads, so it must run before Build.
 */
#include "charts/graph_object.h"

#include <cmath>
#include <map>
#include <stdexcept>

#include "charts/chart_definition.h"
#include "charts/chart_points.h"
#include "charts/outages.h"
#include "charts/series_targets.h"
#include "charts/site_silence.h"
#include "core/text.h"
#include "logdata/range_load.h"
#include "logdata/range_load_state.h"

namespace sm {
namespace {

std::string FolderName(const std::string& folder) {
  // The last path element names the site: "/logs/north" gives "north", and a path without a slash
  // is used whole.
  const size_t slash = folder.find_last_of('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

double MarginInches(const AppContext& ctx, const char* name) {
  double inches = 0;
  if (!ctx.settings) return 0;
  std::string text = ctx.settings->ReadString(name, "0");
  std::optional<double> value = ReadNumber(text, ctx.DisplayFormats().decimal_separator);
  // A margin written with a point still reads under a comma locale; unreadable text or no settings
  // give 0.
  if (!value) value = ReadNumber(text, '.');
  if (value) inches = *value;
  return inches;
}

// The logged series an expression reads, each with whether it is read as a
// counter; a series read both ways appears twice.
void CollectReadSeries(const TExpr& node, ExprScope& scope, std::vector<std::pair<TDataSeries*, bool>>& read) {
  if (auto* s = dynamic_cast<const TExprSeries*>(&node)) {
    std::pair<TDataSeries*, bool> entry{scope.DataSeries(s->name), dynamic_cast<const TExprRSeries*>(&node) != nullptr};
    // Names the scope does not know are skipped, and a repeat of the same series read the same way
    // is not added.
    if (entry.first && std::find(read.begin(), read.end(), entry) == read.end()) read.push_back(entry);
  }
  for (const auto& a : node.args) CollectReadSeries(*a, scope, read);
}

}  // namespace

TGraphObject::TGraphObject(TAirspace& owner, bool day_numbering, TDateTime range_start)
    : airspace(owner), ctx(owner.site().ctx), RangeStart(range_start), DayNumbering(day_numbering) {
  Caption = ProperCase(FolderName(airspace.site().folder)) + " " + airspace.name;
  ctx.ui.ShowStatus(Caption);
  view = std::make_unique<TChartView>(*this);
  const char* names[] = {"TopMargin", "RightMargin", "BottomMargin", "LeftMargin"};
  for (size_t i = 0; i < 4; ++i) print_margin_inches[i] = MarginInches(ctx, names[i]);
}

TGraphObject::~TGraphObject() {
  ClearCharts();
  view.reset();
}

void TGraphObject::Build(const ChartDefinitionList& list) {
  BuildCharts(list);
  // The range length in whole days, rounded half to even, sets the points per day before filling,
  // since FillSeries buckets rows by it.
  view->points_per_day = PointsPerDayFor(static_cast<int>(RoundHalfEven(airspace.range_end - airspace.range_start)));
  FillSeries();
  // Every series holds the same number of points, so the last one gives the count; with no series
  // n is 0 and the range is 0 to -1.
  const int n = SeriesList.empty() ? 0 : static_cast<int>(SeriesList.back()->values.size());
  for (auto& pane : Charts) pane->SetDateRange(0, n - 1);
  if (!Charts.empty()) view->RefreshFromAxis(*Charts.front());
}

void TGraphObject::BuildCharts(const ChartDefinitionList& list) {
  TMyChart* pane = nullptr;
  for (const ChartDefinitionEntry& entry : list) {
    if (const auto* header = std::get_if<PaneHeader>(&entry)) {
      Charts.push_back(std::make_unique<TMyChart>(*this, header->text));
      pane = Charts.back().get();
      continue;
    }
    const auto& s = std::get<SeriesEntry>(entry);
    if (!pane) throw std::logic_error("A chart series comes before its pane");
    SeriesList.push_back(std::make_unique<TMySeries>(*pane, s.item, s.style));
    TMySeries& series = *SeriesList.back();
    pane->series.push_back(&series);
    (s.style.right_axis ? pane->HasRightAxis : pane->HasLeftAxis) = true;
    pane->LegendItems.push_back({series.title, series.colour, series.SwatchHeight()});
  }
  for (auto& p : Charts) {
    if (!p->HasLeftAxis)
      throw std::runtime_error(p->Section + " (" + p->Key + ") - chart must have left axis associated series");
    if (!p->HasRightAxis) {
      // The right axis then shows the left axis' range, and UpdateAutomaticBounds keeps it in
      // step.
      p->right_repeats_left = true;
      p->right.SetRange(p->left.min, p->left.max);
    }
  }
}

void TGraphObject::FillSeries() {
  const RangeLoadState& state = RangeLoad(ctx);
  const int n = std::max(0, state.RowCount);
  const int m = std::clamp(state.RowsWithData, 0, n);
  // Rows map to points by integer division; when points_per_day equals kChartRowsPerDay each row
  // is one point.
  const int rows_per_point = kChartRowsPerDay / view->points_per_day;
  // Points before the first logged record are gaps like those after the
  // last one: nothing was logged there, and a line at 0 would say otherwise.
  const double before_data = (airspace.site().FirstRecord() - airspace.range_start) * kChartRowsPerDay;
  // The epsilon keeps a float error from skipping a row: 10.0000001 rows before the first record
  // gives 10, not 11; a first record before the range start clamps to 0.
  const int first_with_data = std::clamp(static_cast<int>(std::ceil(before_data - 1e-6)), 0, m);
  std::vector<double> rows;
  // Each logged series' outages are marked once a load, however many chart
  // series read it.
  std::map<std::pair<const TDataSeries*, bool>, std::vector<uint8_t>> outages;
  for (auto& series : SeriesList) {
    series->values.clear();
    series->lows.clear();
    series->highs.clear();
    series->extremes = {};
    if (!series->DataItem || !series->DataItem->expression)
      throw std::runtime_error("Null data-item in GraphObject.FillSeries");
    if (n == 0) continue;
    rows.clear();
    rows.reserve(static_cast<size_t>(n));
    TExpr& expression = *series->DataItem->expression;
    std::vector<std::pair<TDataSeries*, bool>> read;
    CollectReadSeries(expression, airspace.scope, read);
    std::vector<uint8_t> gaps(static_cast<size_t>(m), 0);
    for (auto& [data, counter] : read) {
      // try_emplace finds a pair already marked or adds an empty one, which only then is filled.
      auto [marked, added] = outages.try_emplace({data, counter});
      if (added) {
        marked->second.assign(static_cast<size_t>(m), 0);
        MarkOutages(data->status, m, counter, marked->second);
      }
      // A row is a gap for this series when any series it reads is in an outage there.
      for (size_t i = 0; i < gaps.size(); ++i) gaps[i] |= marked->second[i];
    }
    // Where every series read has a record, an invalid result is the
    // expression's own (no probe to average, say) and is not drawn either.
    auto all_recorded = [&](int row) {
      return std::all_of(read.begin(), read.end(), [row](const auto& r) {
        return static_cast<size_t>(row) < r.first->status.size() && r.first->status[static_cast<size_t>(row)] == 1;
      });
    };
    bool valid = true;
    expression.EvalFirst(valid);
    for (int i = 0; i < m; ++i) {
      valid = true;
      // Every row is evaluated in order: running totals and day caches
      // count on it.
      const float value = expression.EvalAt(i, valid);
      // An invalid result is blanked only where all read series have a record; elsewhere its value
      // is kept when finite.
      const bool gap = i < first_with_data || gaps[static_cast<size_t>(i)] || (!valid && all_recorded(i));
      // A value that cannot be drawn (infinite) is a gap like a missing one.
      rows.push_back(std::isfinite(value) && !gap ? value : NAN);
    }
    // Rows past RowsWithData become NaN, so every series has n rows before bucketing.
    rows.resize(static_cast<size_t>(n), NAN);
    if (rows_per_point == 1) {
      series->values = rows;
      continue;
    }
    // With several rows per point the means are drawn, and each point's lows, highs and the rows
    // they came from are kept as extremes; the band is copied only for series that draw one.
    BucketedPoints points = BucketRows(rows, rows_per_point);
    series->values = std::move(points.means);
    if (series->KeepsBand()) {
      series->lows = points.lows;
      series->highs = points.highs;
    }
    series->extremes = {std::move(points.lows), std::move(points.highs), std::move(points.low_rows),
                        std::move(points.high_rows)};
  }
  // These run after all series are filled, since they read the whole view; data_version rises
  // last.
  site_silent = SilentPointsOf(*this, n, m, rows_per_point);
  FillTargets(*this);
  for (auto& pane : Charts) pane->UpdateAutomaticBounds();
  ++data_version;
}

void TGraphObject::ClearCharts() {
  Charts.clear();
  SeriesList.clear();
}

std::vector<PanePlace> TGraphObject::Layout(int box_height) {
  std::vector<int> shares;
  HeightTotal = 0;
  for (auto& pane : Charts) {
    shares.push_back(pane->HeightShare);
    HeightTotal += pane->HeightShare;
  }
  return StackPanes(shares, box_height);
}

std::array<int, 4> TGraphObject::PrintMargins(int dots_per_inch) const {
  std::array<int, 4> dots{};
  // Example: 0.5 inch at 300 dots per inch gives 150 dots; fractions of a dot are truncated.
  for (size_t i = 0; i < 4; ++i) dots[i] = static_cast<int>(Truncate(print_margin_inches[i] * dots_per_inch));
  return dots;
}

std::vector<TDataSeries*> ChartDataSeries(TAirspace& airspace) {
  std::vector<std::string> names;
  for (auto& item : airspace.chart_items)
    if (item->expression) CollectSeriesNames(*item->expression, names);
  std::vector<TDataSeries*> series;
  for (const std::string& name : names) {
    TDataSeries* s = airspace.scope.DataSeries(name);
    if (s && std::find(series.begin(), series.end(), s) == series.end()) series.push_back(s);
  }
  return series;
}

void LoadChartData(TAirspace& airspace) {
  const std::vector<TDataSeries*> series = ChartDataSeries(airspace);  // the request holds a view of it
  RangeRequest request;
  request.series = series;
  request.day_start = airspace.DayStart;
  request.start = airspace.range_start;
  request.end = airspace.range_end;
  request.interval = kChartInterval;
  request.dump_name = airspace.name;
  TSite& site = airspace.site();
  // LoadRange calls this back to prepare every chart expression.
  LoadRange(site.ctx, *site.log_mgr, request, [&] {
    for (auto& item : airspace.chart_items)
      if (item->expression) item->expression->Prepare();
  });
  // The request's range after the load becomes the airspace's range.
  airspace.range_start = request.start;
  airspace.range_end = request.end;
}

}  // namespace sm
