// The range model of the open chart view: point indices from the
// airspace's range start at the view's point step, the visible range moved
// by days, screens, dates and zoom steps, kept inside the logged period,
// reloaded when it leaves the loaded points or needs another step, and
// stored in the view status.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "charts/chart_points.h"
#include "core/datetime.h"

namespace sm {

class TGraphObject;
class TMyChart;

// The date axis' zoom steps in days; the whole logged period follows them.
constexpr std::array<int, 10> ZoomDays = {1, 2, 4, 7, 14, 30, 60, 90, 180, 365};

// The zoom steps of a site logged for `all_days` days: those of 15-minute
// points, the longer ones shorter than the whole period, then the whole
// period when it is longer than them.
std::vector<int> ZoomSteps(int all_days);

// The logged period in whole days: the first logged day to the day after
// the last one.
struct LoggedDays {
  TDateTime first = 0, end = 0;
  int Count() const;
};
LoggedDays LoggedDaysOf(TDateTime first_record, TDateTime last_record);

class TChartView {
 public:
  // Puts the user's date formats in force and derives DayLabelFormat.
  explicit TChartView(TGraphObject& graph);
  // Puts the fixed formats back.
  ~TChartView();
  TChartView(const TChartView&) = delete;
  TChartView& operator=(const TChartView&) = delete;

  TDateTime PointDate(int index) const;
  int PointOf(TDateTime date) const;

  // Takes the range a pane's date axis shows (after every drawing).
  void RefreshFromAxis(const TMyChart& pane);
  void ScrollDays(int n);
  void ScrollScreens(int n);
  // Moves the range by n points (a drag); whole days are not kept.
  void ScrollPoints(int n);
  void ShowEndingAt(TDateTime date);
  void ShowStartingAt(TDateTime date);
  void ZoomDates(bool out);
  // The next zoom step about a point of the range: the point keeps its
  // place on the axis as near as whole days allow (the wheel under the
  // pointer). ZoomDates zooms about the middle.
  void ZoomDatesAbout(bool out, double anchor);
  // Shows [NewFirst, NewEnd): shifted into the logged days, stored as the
  // view status, reloaded when the loaded points do not cover it.
  void ApplyRange();

  // A date-axis label for the text the axis gives a point index: the day
  // at a point on a day boundary, else the time; other texts stay as they are.
  std::string BottomLabel(std::string_view text) const;
  // The first label of a range names the year too.
  std::string LabelAt(int index, bool first = false) const;

  int PointCount = 0;
  int FirstIndex = 0, EndIndex = 0;
  int NewFirst = 0, NewEnd = 0;
  int Days = 0;
  // The loaded points per day: 96, 24 or 1 (PointsPerDayFor the days loaded).
  int points_per_day = kChartRowsPerDay;
  std::string DayLabelFormat;

 private:
  LoggedDays Logged() const;
  // A range change while batches are compared.
  void ApplyComparedRange();
  // The first point at or after the start of the date's day.
  int FirstPointOfDay(TDateTime date) const;

  TGraphObject& graph_;
};

}  // namespace sm
