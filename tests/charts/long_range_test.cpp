// Views past 50 days: hourly and daily points as means of the 15-minute
// rows with their least and greatest values, the step following the days
// shown, and the zoom steps up to the whole logged period.
#include <gtest/gtest.h>

#include <cmath>

#include "chart_fixture.h"

namespace sm {
namespace {

constexpr int kSiteDays = 380;

// What a point over `count` rows from `first_quarter` of `day` must hold,
// worked out from the site's own values.
struct Expected {
  bool gap = true;
  double mean = 0, low = 0, high = 0;
};
Expected Over(int day, int first_quarter, int count) {
  Expected e;
  double sum = 0;
  int valid = 0;
  for (int q = first_quarter; q < first_quarter + count; ++q) {
    const std::optional<int> v = test::ChartFixture::LongSiteTemp(day, q);
    if (!v) continue;
    e.low = valid ? std::min<double>(e.low, *v) : *v;
    e.high = valid ? std::max<double>(e.high, *v) : *v;
    sum += *v;
    ++valid;
  }
  e.gap = valid == 0;
  if (valid) e.mean = sum / valid;
  return e;
}

class LongRange : public ::testing::Test, public test::ChartFixture {
 protected:
  void SetUp() override { MakeLongSite(kSiteDays); }
  TChartView& View() { return *graph->view; }
  const TMySeries& Line() { return *Pane(0).series.at(0); }
  const TMySeries& Bars() { return *Pane(0).series.at(1); }

  // Every point of the line against the rows it stands for.
  void ExpectPoints(int first_day, int points_per_day) {
    const int rows = kChartRowsPerDay / points_per_day;
    const TMySeries& line = Line();
    ASSERT_EQ(line.lows.size(), line.values.size());
    ASSERT_EQ(line.highs.size(), line.values.size());
    for (size_t p = 0; p < line.values.size(); ++p) {
      const int day = first_day + static_cast<int>(p) / points_per_day;
      const Expected e = Over(day, static_cast<int>(p) % points_per_day * rows, rows);
      ASSERT_EQ(std::isnan(line.values[p]), e.gap) << p;
      if (e.gap) {
        EXPECT_TRUE(std::isnan(line.lows[p]) && std::isnan(line.highs[p])) << p;
        continue;
      }
      EXPECT_DOUBLE_EQ(line.values[p], e.mean) << p;
      EXPECT_EQ(line.lows[p], e.low) << p;
      EXPECT_EQ(line.highs[p], e.high) << p;
      EXPECT_DOUBLE_EQ(Bars().values[p], e.mean) << p;
    }
  }
};

TEST_F(LongRange, AYearOfDailyMeans) {
  ASSERT_TRUE(OpenView("Long", -1, 365));
  const int first_day = kSiteDays - 365;
  EXPECT_DOUBLE_EQ(House().range_start, kFirstDay + first_day);
  EXPECT_EQ(View().points_per_day, 1);
  ASSERT_EQ(Line().values.size(), 365u);
  ExpectPoints(first_day, 1);

  // Day 30's mean leaves out its outage; day 40 is a gap.
  const size_t part = kPartOutageDay - first_day, unlogged = kUnloggedDay - first_day;
  EXPECT_DOUBLE_EQ(Line().values[part], Over(kPartOutageDay, 0, 96).mean);
  EXPECT_TRUE(std::isnan(Line().values[unlogged]));
  // Bars have no band; the axis makes room for the band, not only the means.
  EXPECT_TRUE(Bars().lows.empty() && Bars().highs.empty());
  EXPECT_EQ(Pane(0).left.min, 0);
  EXPECT_EQ(Pane(0).left.max, 49);

  // Every point is a day.
  EXPECT_EQ(View().BottomLabel("1"), "01-17");
  EXPECT_DOUBLE_EQ(View().PointDate(1), kFirstDay + first_day + 1);
  EXPECT_EQ(ctx.stored_status.view_days, 365);
}

TEST_F(LongRange, HundredDaysOfHourlyMeans) {
  ASSERT_TRUE(OpenView("Long", kFirstDay + 120, 100));
  EXPECT_DOUBLE_EQ(House().range_start, kFirstDay + 20);
  EXPECT_EQ(View().points_per_day, 24);
  ASSERT_EQ(Line().values.size(), 2400u);
  ExpectPoints(20, 24);

  // 10:00 of day 30: its one row before the outage; 11:00: wholly out.
  const size_t ten = (kPartOutageDay - 20) * 24 + 10;
  EXPECT_EQ(Line().values[ten], *LongSiteTemp(kPartOutageDay, 40));
  EXPECT_TRUE(std::isnan(Line().values[ten + 1]));

  EXPECT_EQ(View().BottomLabel("24"), "01-22");
  EXPECT_EQ(View().BottomLabel("25"), "01:00");
  EXPECT_DOUBLE_EQ(View().PointDate(36), kFirstDay + 21.5);

  // Dates and scrolling keep the step and the whole days.
  for (int press = 0; press < 2; ++press) {
    View().ShowStartingAt(kFirstDay + 50.7);
    EXPECT_DOUBLE_EQ(shown.start, kFirstDay + 50) << press;
    EXPECT_DOUBLE_EQ(shown.end, kFirstDay + 150) << press;
    EXPECT_EQ(View().EndIndex - View().FirstIndex, 2400) << press;
  }
  View().ScrollDays(-1);
  EXPECT_DOUBLE_EQ(House().range_start, kFirstDay + 49);
  EXPECT_EQ(View().points_per_day, 24);
  ExpectPoints(49, 24);
}

TEST_F(LongRange, ZoomStepsGoOnToTheWholeLoggedPeriodAndChangeTheStep) {
  ASSERT_TRUE(OpenView("Long", -1, 30));
  EXPECT_EQ(View().points_per_day, 96);
  EXPECT_TRUE(Line().lows.empty());  // points of single rows have no band
  struct Step {
    int days, points_per_day;
  };
  auto expect = [&](const Step& step) {
    EXPECT_EQ(View().Days, step.days);
    EXPECT_EQ(ctx.stored_status.view_days, step.days);
    EXPECT_EQ(View().points_per_day, step.points_per_day) << step.days;
    EXPECT_EQ(View().EndIndex - View().FirstIndex, step.days * step.points_per_day) << step.days;
    EXPECT_LE(View().EndIndex, static_cast<int>(Line().values.size())) << step.days;
  };
  // The last step is the whole logged period; zooming out there stays.
  for (const Step& step : {Step{60, 24}, {90, 24}, {180, 24}, {365, 1}, {kSiteDays, 1}, {kSiteDays, 1}}) {
    View().ZoomDates(true);
    expect(step);
  }
  EXPECT_DOUBLE_EQ(shown.start, kFirstDay);
  EXPECT_DOUBLE_EQ(shown.end, kFirstDay + kSiteDays);
  ExpectPoints(0, 1);

  for (const Step& step : {Step{365, 1}, {180, 24}, {90, 24}, {60, 24}, {30, 96}, {14, 96}}) {
    View().ZoomDates(false);
    expect(step);
  }
  EXPECT_TRUE(Line().lows.empty());
}

TEST(ZoomSteps, ThoseShorterThanTheLoggedPeriodThenThePeriod) {
  struct Case {
    int all_days;
    std::vector<int> steps;
  } cases[] = {
      {730, {1, 2, 4, 7, 14, 30, 60, 90, 180, 365, 730}},
      {365, {1, 2, 4, 7, 14, 30, 60, 90, 180, 365}},
      {100, {1, 2, 4, 7, 14, 30, 60, 90, 100}},
      {46, {1, 2, 4, 7, 14, 30, 46}},
      {3, {1, 2, 4, 7, 14, 30}},  // the steps of 15-minute points stay
      {0, {1, 2, 4, 7, 14, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(ZoomSteps(c.all_days), c.steps) << c.all_days;
}

TEST(PointStep, FinestThatKeepsAViewWithinItsPoints) {
  struct Case {
    int days, points_per_day;
  } cases[] = {{1, 96}, {50, 96}, {51, 24}, {200, 24}, {201, 1}, {100000, 1}};
  for (const Case& c : cases) EXPECT_EQ(PointsPerDayFor(c.days), c.points_per_day) << c.days;
  // A view may always span 50 days of 15-minute points, else no more than
  // the logged period.
  EXPECT_EQ(LongestViewDays(3), 50);
  EXPECT_EQ(LongestViewDays(380), 380);
}

}  // namespace
}  // namespace sm
