// Chart figures where rows do not each hold their own record: loggers whose
// spacing is no whole number of rows, days whose last minutes are quiet,
// hourly loggers under day lines, and the statistics of long views. Each
// figure is worked out from the records by a loop of the test's own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "chart_fixture.h"
#include "charts/print_layout.h"
#include "charts/range_stats.h"
#include "logdata/csv_import.h"

namespace sm {
namespace {

class ChartEdges : public ::testing::Test, public test::ChartFixture {
 protected:
  // `days` days of records every `step` minutes; `value(day, minute)`
  // gives T ("" for none).
  void MakeMinuteSite(int days, int step, const std::function<std::string(int, int)>& value,
                      const std::string& chart_series) {
    std::string csv = "DATE,TIME,T\r\n";
    for (int d = 0; d < days; ++d)
      for (int m = 0; m < 24 * 60; m += step) {
        const std::string v = value(d, m);
        if (v.empty()) continue;
        csv += FormatDateTime("yyyy-mm-dd,hh:nn", kFirstDay + d + m / 1440.0, FixedFormats()) + "," + v + "\r\n";
      }
    folder = home / "sites/Farm";
    CsvImportOptions options;
    options.proc_id = "F";
    ImportCsvFile(home.Write("data.csv", csv), folder, options);
    SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=V\r\n[V]\r\nP=a,b,c,d,50(S)\r\n[Chart Series]\r\nS=" +
            chart_series + "[0,1,Left,1]\r\n");
  }
  const TMySeries& Series() { return *Pane(0).series.at(0); }
  SeriesStats Stats() {
    const TMySeries& s = Series();
    return StatsOf(s, 0, static_cast<int>(s.values.size()), *graph->view);
  }
};

TEST_F(ChartEdges, ALoggerEveryTwentyMinutesThatNeverMissedIsWhollyLogged) {
  MakeMinuteSite(3, 20, [](int d, int m) { return std::to_string(d * 10 + m / 60); }, "T");
  ASSERT_TRUE(OpenView("V", -1, 2));  // the two days up to the newest data
  // Every fourth 15-minute row holds no record: the logger's own rhythm,
  // not an outage (which made every fourth point a gap, 75 % logged).
  const SeriesStats stats = Stats();
  EXPECT_EQ(stats.points, 192);
  EXPECT_EQ(stats.LoggedShare(), 1);
  for (size_t p = 0; p < Series().values.size(); ++p) EXPECT_FALSE(Series().IsGap(p)) << p;
}

TEST_F(ChartEdges, DayLinesStandOnEveryDayWithARecord) {
  // Quarter-hourly, the first day quiet from 23:35 (no record in its last row).
  MakeMinuteSite(2, 15, [](int d, int m) { return d == 0 && m > 23 * 60 + 30 ? "" : std::to_string(20 + d); },
                 "@DAILYMEAN(T)");
  ASSERT_TRUE(OpenView("V", -1, 2));  // the two days up to the newest data
  // The day keeps its line (before, its last row's missing record took the
  // whole day's validity and the line vanished); 23:45 itself, one missed
  // record, is an outage and a gap.
  for (size_t p = 0; p < Series().values.size(); ++p) {
    ASSERT_EQ(Series().IsGap(p), p == 95) << p;
    if (p != 95) EXPECT_EQ(Series().values[p], p < 96 ? 20 : 21) << p;
  }
}

TEST_F(ChartEdges, DayLinesOfAnHourlyLoggerHaveNoHoles) {
  MakeMinuteSite(2, 60, [](int d, int m) { return std::to_string(d * 24 + m / 60); }, "@DAILYTOT(T)");
  ASSERT_TRUE(OpenView("V", -1, 2));  // the two days up to the newest data
  // Day 0 logs 0..23, day 1 24..47: each record once. Before, every row
  // holding a record was a hole (75 % logged). The rows after the last
  // record, 23:00 of day 1, lie past the data.
  const size_t drawn = 96 + 92 + 1;
  for (size_t p = 0; p < Series().values.size(); ++p) {
    ASSERT_EQ(Series().IsGap(p), p >= drawn) << p;
    if (p < drawn) EXPECT_EQ(Series().values[p], p < 96 ? 276 : 276 + 24 * 24) << p;
  }
  EXPECT_EQ(LoggedPercent(StatsOf(Series(), 0, static_cast<int>(drawn), *graph->view).LoggedShare()), "100.0");
}

TEST_F(ChartEdges, StatisticsOfLongViewsGiveTheExtremesOfTheRows) {
  MakeLongSite(380);
  // 120 days from day 20 (hourly points) and a year (daily points).
  struct Case {
    TDateTime end;
    int days, first_day, points_per_day;
  } cases[] = {{kFirstDay + 140, 120, 20, 24}, {-1, 365, 15, 1}};
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenView("Long", c.end, c.days));
    ASSERT_EQ(graph->view->points_per_day, c.points_per_day);
    // The first least and greatest 15-minute value of the range, by a loop.
    double low = INFINITY, high = -INFINITY;
    TDateTime low_at = 0, high_at = 0;
    for (int d = c.first_day; d < c.first_day + c.days; ++d)
      for (int q = 0; q < 96; ++q) {
        const std::optional<int> v = LongSiteTemp(d, q);
        if (!v) continue;
        const TDateTime t = kFirstDay + d + q / 96.0;
        if (*v < low) low = *v, low_at = t;
        if (*v > high) high = *v, high_at = t;
      }
    for (size_t s = 0; s < 2; ++s) {  // the line keeps a band, the bars none: the same statistics
      const TMySeries& series = *Pane(0).series.at(s);
      const SeriesStats stats = StatsOf(series, 0, static_cast<int>(series.values.size()), *graph->view);
      EXPECT_EQ(stats.min, low) << c.days;
      EXPECT_EQ(stats.max, high) << c.days;
      EXPECT_NEAR(stats.min_time, low_at, 1e-6) << c.days;
      EXPECT_NEAR(stats.max_time, high_at, 1e-6) << c.days;
    }
    // A year crosses into 2027: the times carry the year.
    const TMySeries& line = *Pane(0).series.at(0);
    const std::string text = StatsLine("Temp", StatsOf(line, 0, static_cast<int>(line.values.size()), *graph->view),
                                       *graph->view, ctx.DisplayFormats(), 0, static_cast<int>(line.values.size()));
    EXPECT_NE(text.find(FormatDateTime(c.days == 365 ? "yyyy-mm-dd hh:nn" : "mm-dd hh:nn", low_at, FixedFormats())),
              std::string::npos)
        << text;
  }
}

TEST(RangeStatsText, PlainDecimalsAndAShareNeverRoundedUpToWhole) {
  struct Number {
    double value;
    const char* text;
  } numbers[] = {{12345, "12345"}, {19.03, "19.03"}, {1234.56, "1235"}, {0.5, "0.5"},
                 {-3.25, "-3.25"}, {0.000123456, "0.0001235"}, {0, "0"}, {2e9, "2000000000"}};
  for (const Number& n : numbers) EXPECT_EQ(StatsNumber(n.value, '.'), n.text) << n.value;
  EXPECT_EQ(StatsNumber(19.03, ','), "19,03");
  struct Share {
    double share;
    const char* text;
  } shares[] = {{1, "100.0"}, {0.997, "99.7"}, {0.9999, "99.9"}, {0.75, "75.0"}, {0, "0.0"}, {0.0004, "0.0"}};
  for (const Share& s : shares) EXPECT_EQ(LoggedPercent(s.share), s.text) << s.share;
}

TEST_F(ChartEdges, AHeadingEndsOnTheDayOfTheLastPointDrawn) {
  MakeLongSite(380);
  struct Case {
    int days;
    std::string last;
  } cases[] = {{7, "2026-04-10"}, {100, "2026-04-10"}, {365, "2026-04-10"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenView("Long", kFirstDay + 100, c.days));
    const std::string heading = PrintHeading(*graph, Pane(0));
    EXPECT_EQ(heading.substr(heading.size() - c.last.size()), c.last) << heading;
  }
}

}  // namespace
}  // namespace sm
