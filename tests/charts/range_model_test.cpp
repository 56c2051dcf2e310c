/*
 * Checks how a chart view's date range moves as it is scrolled and zoomed, and how its bottom axis
 * names points. The fixture builds a site with 60 logged days and one chart with one temperature
 * series, and each test opens that chart through `OpenView`. The tests then read back three
 * things: the house's `range_start`, the first pane's bottom axis in points, and the stored status
 * the view writes. At 96 points a day, a 3-day view spans points 0 to 287.
 */
#include <gtest/gtest.h>

#include "chart_fixture.h"

namespace sm {
namespace {

// 60 days of data, 2026-01-01 (46023) to 2026-03-01 09:45 (46082).
class RangeModel : public ::testing::Test, public test::ChartFixture {
 protected:
  void SetUp() override {
    // Chart C has one pane holding the single series Temp_In.
    MakeChartSite(60, "[House]\r\nCharts=C\r\n[C]\r\nP=T,C,R,%,50(Temp_In)\r\n"
                      "[Chart Series]\r\nTemp_In=TEMP[0,1,Left,1]\r\n");
  }
  TChartView& View() { return *graph->view; }
  // Bottom axis bounds of the first pane, counted in points rather than dates.
  std::pair<double, double> Axis() { return {Pane(0).bottom.min, Pane(0).bottom.max}; }
};

TEST_F(RangeModel, ScrollingStaysInsideTheLoggedDays) {
  ASSERT_TRUE(OpenView("C", -1, 3));
  EXPECT_DOUBLE_EQ(House().range_start, 46080);
  EXPECT_EQ(View().Days, 3);

  // End -1 opens the newest days, 46080 to 46083, so scrolling forward has nowhere to go and the
  // stored end stays -1.
  View().ScrollDays(1);  // already ends on the day after the last logged day
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 287}));
  EXPECT_DOUBLE_EQ(House().range_start, 46080);
  EXPECT_EQ(ctx.stored_status.view_end, -1);
  EXPECT_EQ(ctx.stored_status.view_days, 3);

  // 46079 - 46023 = 56, which is why the first value reads as day 56.
  View().ScrollDays(-1);  // leaves the loaded points: reloads exactly those days
  EXPECT_DOUBLE_EQ(House().range_start, 46079);
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 287}));
  EXPECT_EQ(Pane(0).series[0]->values.size(), 288u);
  EXPECT_EQ(Pane(0).series[0]->values[0], 5600);  // day 56, 00:00
  EXPECT_EQ(ctx.stored_status.view_end, 46082);
  EXPECT_DOUBLE_EQ(shown.start, 46079);
  EXPECT_DOUBLE_EQ(shown.end, 46082);

  // Asking for day 0 lands on 46023, and the end follows at start + 3.
  View().ShowStartingAt(0);  // the "Start" command: clamped to the first logged day
  EXPECT_DOUBLE_EQ(House().range_start, 46023);
  EXPECT_DOUBLE_EQ(shown.end, 46026);
  View().ScrollDays(-1);
  EXPECT_DOUBLE_EQ(House().range_start, 46023);
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 287}));

  // One screen is the view's 3 days: 46023 + 3 = 46026.
  View().ScrollScreens(1);
  EXPECT_DOUBLE_EQ(House().range_start, 46026);
  // The end 46050.5 is cut back to 46050, and the start is 3 days before it.
  View().ShowEndingAt(46050.5);
  EXPECT_DOUBLE_EQ(shown.start, 46047);
  EXPECT_DOUBLE_EQ(shown.end, 46050);
  EXPECT_EQ(ctx.stored_status.view_end, 46050);
}

TEST_F(RangeModel, ZoomStepsKeepTheCentre) {
  ASSERT_TRUE(OpenView("C", -1, 3));
  // Two days at 96 points gives an axis of 0 to 191.
  View().ZoomDates(false);  // 3 days in: 2, from the same first point
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 191}));
  EXPECT_DOUBLE_EQ(House().range_start, 46080);
  EXPECT_EQ(ctx.stored_status.view_days, 2);

  View().ZoomDates(true);  // 2 days out: 4, a day earlier and a day later
  EXPECT_DOUBLE_EQ(House().range_start, 46079);
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 383}));
  EXPECT_EQ(View().Days, 4);
}

TEST_F(RangeModel, ZoomFromFiftyAndSixtyDays) {
  ASSERT_TRUE(OpenView("C", -1, 60));
  EXPECT_DOUBLE_EQ(House().range_start, 46023);  // all 60 logged days, hourly
  EXPECT_EQ(View().Days, 60);
  EXPECT_EQ(View().points_per_day, 24);
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 1439}));
  View().ZoomDates(true);  // the whole logged period: nothing
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 1439}));
  // The points per day change from 24 to 96, so the axis restarts at 0 after a reload. 46038 -
  // 46023 = 15 keeps the 30 days centred in the 60.
  View().ZoomDates(false);  // 60 days in gives 30, centred, at 15 minutes
  EXPECT_DOUBLE_EQ(House().range_start, 46038);
  EXPECT_EQ(View().points_per_day, 96);
  EXPECT_EQ(Axis(), (std::pair<double, double>{0, 2879}));

  ASSERT_TRUE(OpenView("C", -1, 50));
  EXPECT_EQ(View().points_per_day, 96);
  // The points are already at 96 a day, so only the axis narrows. (50 - 30) / 2 = 10 days, and 10
  // × 96 = 960 gives the first point; 960 + 30 × 96 - 1 = 3839 gives the last.
  View().ZoomDates(false);  // 50 days in gives 30 as well
  EXPECT_EQ(Axis(), (std::pair<double, double>{960, 3839}));
}

TEST_F(RangeModel, DateLabelsInTheUsersFormats) {
  FormatSettings dmy = FixedFormats();
  dmy.short_date = "dd/mm/yyyy";
  dmy.date_separator = '/';
  ctx.formats.InitFormats(dmy);
  ASSERT_TRUE(OpenView("C", -1, 3));
  EXPECT_EQ(View().DayLabelFormat, "dd/mm");
  // Point 0 is 46080, and point 96 is the next midnight.
  EXPECT_EQ(View().BottomLabel("0"), "27/02");
  EXPECT_EQ(View().BottomLabel("96"), "28/02");
  // Point 100 is 4 quarters into 28/02, so it is labelled with its time only.
  EXPECT_EQ(View().BottomLabel("100"), "01:00");
  EXPECT_EQ(View().LabelAt(100, true), "28/02 01:00") << "the first label inside a day names it";
  // A key that is not a whole point comes back as it was written.
  EXPECT_EQ(View().BottomLabel("1.5"), "1.5");
  EXPECT_DOUBLE_EQ(View().PointDate(48), 46080.5);
  EXPECT_EQ(View().PointOf(46080.5), 48);

  Pane(0).plot_width = 600;
  Pane(0).day_label_width = 30;
  Pane(0).SetDateRange(0, 4799);
  // 4800 points make 50 days, and the increment comes out as whole days: 384 = 4 × 96.
  EXPECT_EQ(Pane(0).bottom.increment, 384);
  graph.reset();
}

}  // namespace
}  // namespace sm
