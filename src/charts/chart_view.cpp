/*
 * Turns date-axis moves into point ranges. Each move sets NewFirst and NewEnd and calls
 * ApplyRange, which shifts the range inside the logged days and records it in the view status. It
 * reloads points from range_start when the step changes or the range leaves the loaded points.
 * While batches are compared, ApplyComparedRange only clamps to the loaded points. After each
 * change RefreshFromAxis reads FirstIndex, EndIndex and Days back from the first pane's axis.
 */
#include "charts/chart_view.h"

#include <algorithm>
#include <cmath>

#include "charts/date_labels.h"
#include "charts/graph_object.h"
#include "core/text.h"

namespace sm {

TChartView::TChartView(TGraphObject& graph) : graph_(graph) {
  DayLabelFormat = DayLabelFormatOf(graph_.ctx.DisplayFormats());
}

TChartView::~TChartView() = default;

std::vector<int> ZoomSteps(int all_days) {
  std::vector<int> steps;
  for (int days : ZoomDays)
    if (days < all_days || PointsPerDayFor(days) == kChartRowsPerDay) steps.push_back(days);
  // For example, 400 logged days end the steps with 365 and then 400.
  if (all_days > steps.back()) steps.push_back(all_days);
  return steps;
}

int LoggedDays::Count() const { return static_cast<int>(RoundHalfEven(end - first)); }

LoggedDays LoggedDaysOf(TDateTime first_record, TDateTime last_record) {
  // For example, a first record at 45000.6 and a last at 45009.3 give 45000 to 45010, a count of
  // 10.
  return {std::trunc(first_record), std::trunc(last_record + 1)};
}

TDateTime TChartView::PointDate(int index) const {
  return graph_.airspace.range_start + static_cast<double>(index) / points_per_day;
}

int TChartView::PointOf(TDateTime date) const {
  return static_cast<int>(RoundHalfEven((date - graph_.airspace.range_start) * points_per_day));
}

LoggedDays TChartView::Logged() const {
  const TSite& site = graph_.airspace.site();
  return LoggedDaysOf(site.FirstRecord(), site.LastRecord());
}

int TChartView::FirstPointOfDay(TDateTime date) const {
  // The day of the date's nearest quarter hour, as the rows would place it.
  const double day = std::floor(RoundHalfEven(date * kChartRowsPerDay) / kChartRowsPerDay);
  // Subtracting 1e-6 stops floating-point error from lifting an exact day boundary to the
  // following point.
  return static_cast<int>(std::ceil((day - graph_.airspace.range_start) * points_per_day - 1e-6));
}

void TChartView::RefreshFromAxis(const TMyChart& pane) {
  FirstIndex = static_cast<int>(Truncate(pane.bottom.min));
  // The axis maximum is the last shown index, so adding 1 makes EndIndex exclusive.
  EndIndex = static_cast<int>(Truncate(pane.bottom.max + 1));
  PointCount = pane.series.empty() ? 0 : static_cast<int>(pane.series.front()->values.size());
  Days = (EndIndex - FirstIndex) / points_per_day;
}

void TChartView::ScrollDays(int n) {
  NewFirst = FirstIndex + points_per_day * n;
  NewEnd = EndIndex + points_per_day * n;
  ApplyRange();
}

void TChartView::ScrollScreens(int n) { ScrollDays(n * Days); }

void TChartView::ScrollPoints(int n) {
  NewFirst = FirstIndex + n;
  NewEnd = EndIndex + n;
  ApplyRange();
}

// The shown range is [NewFirst, NewEnd): whole days from the first point of
// a day, so that asking twice for the same end or start gives the same range.
void TChartView::ShowEndingAt(TDateTime date) {
  NewEnd = FirstPointOfDay(date);
  NewFirst = NewEnd - Days * points_per_day;
  ApplyRange();
}

void TChartView::ShowStartingAt(TDateTime date) {
  NewFirst = FirstPointOfDay(date);
  NewEnd = NewFirst + Days * points_per_day;
  ApplyRange();
}

void TChartView::ZoomDates(bool out) {
  if (graph_.Charts.empty()) return;
  const DateAxis& axis = graph_.Charts.front()->bottom;
  // Exactly the middle: the first day moves by half the change, truncated.
  ZoomDatesAbout(out, axis.min + (axis.max + 1 - axis.min) / 2);
}

void TChartView::ZoomDatesAbout(bool out, double anchor) {
  if (graph_.Charts.empty()) return;
  const DateAxis& axis = graph_.Charts.front()->bottom;
  const double span = axis.max + 1 - axis.min;
  const int shown = static_cast<int>(RoundHalfEven(span / points_per_day));
  const std::vector<int> steps = ZoomSteps(Logged().Count());
  // k is the first step at least as long as the shown range.
  int k = static_cast<int>(std::find_if(steps.begin(), steps.end(), [&](int d) { return d >= shown; }) -
                           steps.begin());
  // For example, with 10 days shown and steps up to 30, k points at 14: zooming out takes 30 and
  // zooming in takes 7. At either end the clamp can return the shown length, which leaves the
  // range unchanged.
  k = std::clamp(out ? k + 1 : k - 1, 0, static_cast<int>(steps.size()) - 1);
  const int d = steps[static_cast<size_t>(k)];
  if (d == shown) return;
  // The anchor keeps its share of the axis as near as whole days allow;
  // ApplyRange moves the range back inside the logged days.
  const double share = std::clamp((anchor - axis.min) / span, 0.0, 1.0);
  // For example, a middle anchor zooming from 14 to 30 days gives 0.5 × -16, moving the first day
  // 8 days earlier.
  const int days_in = static_cast<int>(Truncate(share * (shown - d)));
  NewFirst = static_cast<int>(RoundHalfEven(axis.min)) + points_per_day * days_in;
  NewEnd = NewFirst + points_per_day * d;
  ApplyRange();
}

void TChartView::ApplyRange() {
  AppContext& ctx = graph_.ctx;
  BusyScope busy(ctx.ui);
  if (graph_.Charts.empty()) return;
  const DateAxis& axis = graph_.Charts.front()->bottom;
  // An unchanged range is not reloaded.
  if (NewFirst == axis.min && NewEnd == axis.max) return;
  if (graph_.comparing) {
    ApplyComparedRange();
    return;
  }

  TAirspace& airspace = graph_.airspace;
  TDateTime start_day = std::trunc(PointDate(NewFirst));
  TDateTime end_day = std::trunc(PointDate(NewEnd));
  // Days is recomputed from the whole days the new range covers.
  Days = static_cast<int>(RoundHalfEven(end_day - start_day));

  const TSite& site = airspace.site();
  const LoggedDays logged = Logged();
  int shift = 0;
  // The end is checked first, so a range running past the logged end is pulled back to end there
  // even if that puts its start before the first logged day.
  if (end_day > logged.end)
    shift = static_cast<int>(logged.end - end_day);
  else if (start_day < logged.first)
    shift = static_cast<int>(logged.first - start_day);
  if (shift != 0) {
    start_day += shift;
    end_day += shift;
    NewFirst += points_per_day * shift;
    NewEnd += points_per_day * shift;
  }

  // view_end is -1 when the range ends after the last record.
  ctx.stored_status.view_end = site.LastRecord() < end_day ? -1 : end_day;
  ctx.stored_status.view_days = Days;
  if (graph_.show_dates) graph_.show_dates(start_day, end_day);

  const int step = PointsPerDayFor(Days);
  // After a reload the loaded points are exactly the shown days, so the range starts again at
  // point 0.
  if (step != points_per_day || NewFirst < 0 || NewEnd > PointCount) {
    airspace.range_start = static_cast<double>(RoundHalfEven(start_day)) + airspace.DayStart;
    airspace.range_end = static_cast<double>(RoundHalfEven(end_day)) + airspace.DayStart;
    points_per_day = step;
    LoadChartData(airspace);
    graph_.FillSeries();
    airspace.ReleaseData();
    NewFirst = 0;
    NewEnd = Days * points_per_day;
  }
  // SetDateRange takes the last index inclusive.
  for (auto& pane : graph_.Charts) pane->SetDateRange(NewFirst, NewEnd - 1);
  RefreshFromAxis(*graph_.Charts.front());
}

// Inside the loaded points only, as many as asked for where they fit.
void TChartView::ApplyComparedRange() {
  const int last = std::max(0, PointCount - 1);
  // For example, 960 loaded points and a request for 1000 give count 959 from point 0.
  const int count = std::clamp(NewEnd - NewFirst, 1, last);
  NewFirst = std::clamp(NewFirst, 0, last - count);
  NewEnd = NewFirst + count;
  for (auto& pane : graph_.Charts) pane->SetDateRange(NewFirst, NewEnd - 1);
  RefreshFromAxis(*graph_.Charts.front());
}

std::string TChartView::LabelAt(int index, bool first) const {
  const FormatSettings& fs = graph_.ctx.DisplayFormats();
  // While comparing, day boundaries count days from each batch's start rather than naming dates.
  if (graph_.comparing && index % points_per_day == 0) return "Day " + std::to_string(index / points_per_day + 1);
  if (index % points_per_day != 0) {
    // Zoomed inside a day, the first label still says which day it is.
    const std::string format = first ? DayLabelFormat + " " + fs.short_time : fs.short_time;
    return FormatDateTime(format, PointDate(index), fs);
  }
  // On a day boundary the first label uses the short date and the others use DayLabelFormat.
  return FormatDateTime(first ? fs.short_date : DayLabelFormat, PointDate(index), fs);
}

std::string TChartView::BottomLabel(std::string_view text) const {
  long long index = 0;
  // Texts that are not integers within the int range come back unchanged.
  if (!TryParseInt(text, index) || index < -2147483647LL || index > 2147483647LL) return std::string(text);
  return LabelAt(static_cast<int>(index));
}

}  // namespace sm
