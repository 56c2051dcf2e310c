#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "chart_fixture.h"
#include "charts/visible_export.h"
#include "core/error_log.h"

namespace sm {
namespace {

class ChartModel : public ::testing::Test, public test::ChartFixture {};

constexpr char kViews[] =
    "[House]\r\nCharts=Climate,Broken,OnlyRight,NoParen\r\n"
    "[Climate]\r\n"
    "Temperature=Temperature,C,Humidity,%,60,10,35(Temp_In,Missing,RH)\r\n"
    "Gone=a,b,c,d,20(Bad)\r\n"
    "Daily=NoTitle,C,NoTitle,,0(Twice)\r\n"
    "[ClimateTitle]\r\nTemperature=Inside\r\n"
    "[OnlyRight]\r\nP=a,b,c,d,50(RH)\r\n"
    "[NoParen]\r\nP=a,b,c,d,50 RH\r\n"
    "[Broken]\r\nP=a,b,c,d,50(Temp_In,BadStyle)\r\n"
    "[Chart Series]\r\n"
    "Temp_In=TEMP[0,2,Left,10]\r\n"
    "RH=RH[1,3,Right,3]\r\n"
    "Bad=@NOSUCH(TEMP[0,1,Left,1]\r\n"
    "BadStyle=TEMP[0,1,Left,15]\r\n";

TEST_F(ChartModel, PanesSeriesAndTitlesFromTheDefinitions) {
  MakeChartSite(3, kViews);
  ASSERT_TRUE(OpenView("Climate", 0, 2));

  ASSERT_EQ(graph->Charts.size(), 2u);  // "Gone" lost its only series
  TMyChart& t = Pane(0);
  EXPECT_EQ(t.Section, "Climate");
  EXPECT_EQ(t.Key, "Temperature");
  EXPECT_EQ(t.Title, "Inside");
  EXPECT_EQ(t.left.title, "Temperature  C");
  EXPECT_EQ(t.right.title, "Humidity  %");
  EXPECT_EQ(t.HeightShare, 60);
  EXPECT_FALSE(t.left.auto_min);
  EXPECT_EQ(t.left.min, 10);
  EXPECT_EQ(t.left.max, 35);
  // "Missing" is in neither section: reported, and RH after it is skipped.
  ASSERT_EQ(t.series.size(), 1u);
  EXPECT_EQ(t.series[0]->title, "Temp");
  EXPECT_EQ(t.series[0]->colour, SeriesColours[10]);
  EXPECT_EQ(t.LegendItems.at(0).swatch_height, 4);
  EXPECT_TRUE(t.right_repeats_left);
  ASSERT_FALSE(ui.messages.empty());  // no error log in this program state: shown instead
  const std::string not_found = "Cannot create chart series Missing. Series not found in " + folder + "/smt.dat";
  EXPECT_NE(std::find(ui.messages.begin(), ui.messages.end(), not_found), ui.messages.end());

  TMyChart& daily = Pane(1);  // from smt.dat; "NoTitle" titles; no share
  EXPECT_EQ(daily.left.title, "  C");
  EXPECT_EQ(daily.right.title, "  ");
  EXPECT_EQ(daily.Title, "");
  EXPECT_EQ(daily.HeightShare, 0);
  EXPECT_EQ(daily.series.at(0)->DataItem->name, "Twice");
  // The right axis repeats the left one's automatic scale.
  EXPECT_EQ(daily.left.min, 2 * 0);  // 2026-01-01 00:00
  EXPECT_EQ(daily.left.max, 2 * 123);  // 2026-01-02 23:45
  EXPECT_EQ(daily.right.min, daily.left.min);
  EXPECT_EQ(daily.right.max, daily.left.max);
  EXPECT_EQ(graph->Caption, "Farm House");
  EXPECT_EQ(graph->Layout(400).at(1).height, kMinPaneHeight);
  EXPECT_EQ(graph->HeightTotal, 60);
}

TEST_F(ChartModel, FailuresOfOpening) {
  MakeChartSite(3, kViews);
  EXPECT_FALSE(OpenView("NotAView", 0, 2));
  EXPECT_FALSE(graph);
  try {
    OpenView("OnlyRight", 0, 2);
    ADD_FAILURE() << "a pane without left-axis series opened";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "OnlyRight (P) - chart must have left axis associated series");
  }
  EXPECT_FALSE(graph);
  EXPECT_THROW(OpenView("NoParen", 0, 2), std::runtime_error);
  EXPECT_THROW(OpenView("Broken", 0, 2), std::runtime_error);
}

TEST_F(ChartModel, OpeningRangeFromTheStoredStatus) {
  const TDateTime first = 46023, long_ago = 46023 - 400;
  const TDateTime last = 46025 + 9.75 / 24;  // 2026-01-03 09:45
  const TDateTime six = 0.25;
  struct Case {
    TDateTime first_record, stored_end;
    int days;
    TDateTime start, end;
  } cases[] = {
      {first, -1, 2, 46024 + six, 46026 + six},  // the day after: the last day whole
      {first, 0, 2, 46023 + six, 46025 + six},   // the newest data's day
      {first, 46100, 2, 46023 + six, 46025 + six},
      {first, 46020.7, 1, 46019 + six, 46020 + six},
      {first, -1, 60, 46026 - 50 + six, 46026 + six},  // 3 logged days: 50 days at most
      {long_ago, -1, 365, 46026 - 365 + six, 46026 + six},
      {long_ago, -1, 1000, 46026 - 403 + six, 46026 + six},
      {first, -1, 0, 46025 + six, 46026 + six},
  };
  for (const Case& c : cases) {
    ChartRange r = OpeningRange(c.stored_end, c.days, c.first_record, last, six);
    EXPECT_DOUBLE_EQ(r.start, c.start) << c.stored_end << " " << c.days;
    EXPECT_DOUBLE_EQ(r.end, c.end) << c.stored_end << " " << c.days;
  }
}

TEST_F(ChartModel, DateFieldsShowTheRangeDrawn) {
  MakeChartSite(3, kViews);
  ASSERT_TRUE(OpenView("Climate", -1, 60));  // asks for 60 days, draws 50 of a site logged for 3
  EXPECT_DOUBLE_EQ(shown.start, 46026 - 50);
  EXPECT_DOUBLE_EQ(shown.end, 46026);
  EXPECT_DOUBLE_EQ(House().range_start, shown.start);
  EXPECT_EQ(ctx.stored_status.view_days, 60);  // kept as asked
}

TEST_F(ChartModel, SeriesValuesWithGapsAfterTheData) {
  MakeChartSite(3, kViews);
  ASSERT_TRUE(OpenView("Climate", -1, 2));
  EXPECT_DOUBLE_EQ(House().range_start, 46024);
  EXPECT_DOUBLE_EQ(shown.end, 46026);
  const std::vector<double>& v = Pane(0).series[0]->values;
  ASSERT_EQ(v.size(), 192u);
  EXPECT_EQ(v[0], 100);         // 2026-01-02 00:00
  EXPECT_EQ(v[95], 123);        // 23:45
  EXPECT_EQ(v[96 + 38], 209);   // 2026-01-03 09:30
  EXPECT_TRUE(std::isnan(v[96 + 40]));  // after the last record (09:45): gaps, not zeros
  EXPECT_TRUE(std::isnan(v[191]));
  EXPECT_EQ(Pane(0).bottom.min, 0);
  EXPECT_EQ(Pane(0).bottom.max, 191);
  EXPECT_TRUE(House().scope.data_series().at(0)->values.empty());  // released after filling
}

TEST_F(ChartModel, OutagesAndInvalidValuesAreGapsButSparseLoggersAreNot) {
  MakeGapSite();
  ASSERT_TRUE(OpenView("Gaps", -1, 2));
  ASSERT_EQ(Pane(0).series.size(), 4u);
  const auto& temp = Pane(0).series[0]->values;
  const auto& hourly = Pane(0).series[1]->values;
  const auto& counter = Pane(0).series[2]->values;
  const auto& divided = Pane(0).series[3]->values;
  ASSERT_EQ(temp.size(), 192u);
  for (size_t i = 0; i < temp.size(); ++i) {
    const bool outage = i > 40 && i < 48;  // 10:15 to 11:45 of the first day
    EXPECT_EQ(std::isnan(temp[i]), outage) << i;
    // Logged on the hour only, yet one line: 1.5 hours never pass unrecorded.
    EXPECT_FALSE(std::isnan(hourly[i])) << i;
    // No previous reading for the first row; the first after the outage
    // would carry the whole outage's count.
    const bool counter_gap = i == 0 || outage || i == 48;
    EXPECT_EQ(std::isnan(counter[i]), counter_gap) << i;
    if (!counter_gap) {
      EXPECT_EQ(counter[i], 1) << i;
    }
    // Dividing by 0 (hours 0, 4, 8 ...) is not a value.
    const bool zero_divisor = (i % 96) / 4 % 4 == 0;
    EXPECT_EQ(std::isnan(divided[i]), outage || zero_divisor) << i;
  }
  EXPECT_EQ(temp[40], 10);    // 10:00, the last record before the outage
  EXPECT_EQ(temp[48], 12);    // 12:00
  EXPECT_EQ(temp[191], 123);  // the last record, 23:45 of the second day
  EXPECT_EQ(hourly[191], 33);
}

TEST_F(ChartModel, UserOverridesSaveAndRestore) {
  MakeChartSite(3, kViews);
  UserIni("[Climate]\r\nTemperature=Warmth,K,Wet,g,30,,,1,2\r\nDaily=\r\n"
          "[ClimateTitle]\r\nTemperature=Mine\r\n[Other]\r\nKeep=1\r\n");
  ASSERT_TRUE(OpenView("Climate", 0, 2));
  TMyChart& t = Pane(0);
  EXPECT_EQ(t.left.title, "Warmth  K");
  EXPECT_EQ(t.Title, "Mine");
  EXPECT_EQ(t.HeightShare, 30);
  EXPECT_TRUE(t.left.auto_max);  // the whole value is replaced: no bounds from site.ini
  EXPECT_TRUE(t.right_repeats_left);  // its right-axis series was skipped
  EXPECT_EQ(Pane(1).left.title, "  C");  // an empty override is ignored

  t.right.SetRange(0.5, 99.25);
  t.HeightShare = 45;
  t.SaveParams();
  IniFile saved(folder + "/smuser.ini");
  EXPECT_EQ(saved.ReadString("Climate", "Temperature"), "Warmth,K,Wet,g,45,0.000,123.000,0.500,99.250");
  EXPECT_EQ(saved.ReadString("ClimateTitle", "Temperature"), "Mine");

  t.LoadParams(true);
  IniFile restored(folder + "/smuser.ini");
  EXPECT_FALSE(restored.ValueExists("Climate", "Temperature"));
  EXPECT_FALSE(restored.ValueExists("ClimateTitle", "Temperature"));
  EXPECT_TRUE(restored.ValueExists("Climate", "Daily"));
  EXPECT_EQ(restored.ReadString("Other", "Keep"), "1");
  EXPECT_EQ(t.left.title, "Temperature  C");
  EXPECT_EQ(t.Title, "Inside");
  EXPECT_EQ(t.left.max, 35);
  EXPECT_EQ(t.right.max, 35);
}


// Export Visible Range names every column differently: the pane's title
// where two series share a title, then a number.
TEST(VisibleExport, ColumnNamesAreUnique) {
  using Titles = std::vector<std::pair<std::string, std::string>>;
  const struct {
    Titles series;
    std::vector<std::string> names;
  } cases[] = {
      {{{"Climate", "Temp"}, {"Climate", "Humidity"}}, {"Temp", "Humidity"}},
      {{{"Air", "Target"}, {"Probes", "Target"}}, {"Air Target", "Probes Target"}},
      {{{"Air", "Target"}, {"Air", "Target"}}, {"Air Target", "Air Target 2"}},
      {{{"", "x"}, {"", "X"}}, {"x", "X 2"}},
      {{{"Water", "Date"}, {"Water", "a,b"}}, {"Date 2", "a b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(UniqueColumnNames(c.series), c.names) << c.names[0];
}

}  // namespace
}  // namespace sm
