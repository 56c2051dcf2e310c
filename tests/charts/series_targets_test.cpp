// The model's targets behind chart series named as report columns: a step
// per day of the live batch inside the loaded range, once a model is loaded.
#include <gtest/gtest.h>

#include <cmath>

#include "airspace/model.h"
#include "chart_fixture.h"
#include "charts/series_targets.h"

namespace sm {
namespace {

class SeriesTargets : public ::testing::Test, public test::ChartFixture {};

TEST(ModelSteps, ADayAStepClippedToTheLoadedRange) {
  // Model values 10 and 20 for the batch's first two days.
  const std::array<std::vector<float>, 3> model{{{}, {10, 20}, {}}};
  struct Case {
    TDateTime batch_start, range_start, range_end;
    int points_per_day;
    std::vector<double> keys, values;
  } cases[] = {
      {100.25, 99.25, 103.25, 24, {24, 48, 72}, {10, 20, 20}},
      {100.25, 99.25, 103.25, 1, {1, 2, 3}, {10, 20, 20}},
      {100.5, 99.25, 103.25, 24, {30, 54, 78}, {10, 20, 20}},  // a batch day starting at another hour
      {100.5, 99.25, 101.0, 24, {30, 42}, {10, 10}},           // the range ends in the first day
      {98.25, 100.25, 103.25, 96, {}, {}},                     // both days before the range
  };
  for (const Case& c : cases) {
    const TargetSteps steps = ModelSteps(model, c.batch_start, c.range_start, c.range_end, c.points_per_day);
    EXPECT_EQ(steps.keys, c.keys) << c.batch_start << " " << c.range_end << " " << c.points_per_day;
    EXPECT_EQ(steps.values, c.values) << c.batch_start << " " << c.range_end << " " << c.points_per_day;
    EXPECT_EQ(steps.lows.size(), c.keys.size());
    EXPECT_TRUE(std::all_of(steps.highs.begin(), steps.highs.end(), [](double v) { return std::isnan(v); }));
  }
}

TEST_F(SeriesTargets, ASeriesNamedAsAReportColumnStepsThroughItsModelDays) {
  // The live batch runs from 2026-01-02 to the live end, 2026-01-05: model
  // rows 0..2 for three days. "temp_in" is the column Temp_In; RH is no
  // column.
  MakeChartSite(5, "[House]\r\nReportCols=Temp_In\r\nCharts=C\r\n"
                   "[Report Columns]\r\nTemp_In=@AVE(TEMP)[1,C,,,,TempModel]\r\n"
                   "[C]\r\nP=a,b,c,d,50(temp_in,RH)\r\n"
                   "[Chart Series]\r\ntemp_in=TEMP[0,1,Left,1]\r\nRH=RH[0,1,Left,2]\r\n");
  UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 1) + "\r\n");
  std::string mdl = "Date,TempModelLow,TempModel\r\n";
  for (int k = 0; k < 10; ++k)
    mdl += "2026-01-01," + std::to_string(90 + k) + "," + std::to_string(100 + k) + "\r\n";
  home.Write("sites/Farm/mdldata/m.mdl", mdl);

  ASSERT_TRUE(OpenView("C", -1, 4));
  EXPECT_TRUE(Pane(0).series.at(0)->targets.empty());  // no model loaded yet
  ImportModel(House(), "m.mdl");

  struct Case {
    TDateTime stored_end;
    int days;
    std::vector<double> keys, lows, values;
  } cases[] = {
      // 2026-01-02 .. 2026-01-06: the three batch days from point 0.
      {-1, 4, {0, 96, 192, 288}, {90, 91, 92, 92}, {100, 101, 102, 102}},
      // 2026-01-01 .. 2026-01-03: the batch's first day from point 96.
      {kFirstDay + 2, 2, {96, 192}, {90, 90}, {100, 100}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ShowView("C", c.stored_end, c.days));
    const TargetSteps& steps = Pane(0).series.at(0)->targets;
    EXPECT_EQ(steps.keys, c.keys) << c.days;
    EXPECT_EQ(steps.lows, c.lows) << c.days;
    EXPECT_EQ(steps.values, c.values) << c.days;
    ASSERT_EQ(steps.highs.size(), c.keys.size());
    EXPECT_TRUE(std::isnan(steps.highs[0]));  // the model has no TempModelHigh
    EXPECT_TRUE(Pane(0).series.at(1)->targets.empty());
  }
}

}  // namespace
}  // namespace sm
