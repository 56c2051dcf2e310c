// Report figures where rows do not each hold their own record: a lost day
// under a counter, loggers slower than the report interval, probes that fall
// silent. Each figure is worked out from the records by hand or by a loop.
#include <gtest/gtest.h>

#include <cmath>

#include "airspace/batches.h"
#include "airspace/report.h"
#include "core/files.h"
#include "report_fixture.h"

namespace sm {
namespace {

class ReportEdgesTest : public ::testing::Test, protected test::ReportFixture {
 protected:
  // The live batch starts on day 1.
  void Columns(const std::string& report_cols, const std::string& definitions) {
    SiteIni("ReportCols=" + report_cols + "\r\n[Airspaces]\r\n1=House(H)\r\n[Report Columns]\r\n" + definitions);
    UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 1) + "\r\n");
  }
  // The report lines at a report interval, from a freshly opened site.
  std::vector<std::string> Report(int interval) {
    ctx.startup.report_interval = interval;
    site = Open();
    ComputeReport(*site->airspaces[0]);
    return SaveDataLines(*site->airspaces[0], false);
  }
  std::unique_ptr<TSite> site;
};

std::string Fixed(double v, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

TEST_F(ReportEdgesTest, ALostDayKeepsTheCountersDailyUse) {
  // 20 days of a meter using 2880 a day (30 a quarter); day 15 is lost. The
  // live end is day 19: view 1 is day 18, view 7 days 12 to 18, view 14
  // days 5 to 18.
  MakeQuarterSite(20, {"WATER"}, [](const std::string&, int day, int quarter) {
    return day == 15 ? std::string() : std::to_string(100000 + 30 * (96 * day + quarter));
  });
  Columns("Water,Total", "Water=@DAILYTOT(^WATER)[0]\r\nTotal=@TOTAL(^WATER)[0]\r\n");
  for (int interval : {900, 3600}) {
    std::vector<std::string> lines = Report(interval);
    // The increase across the lost day is spread over its rows: day 16
    // carries its own 2880, and day 15, holding no record, stays out.
    // (Before, day 16 carried both days: 5760, and view 7 read 3360.)
    EXPECT_EQ(lines[1], "1,2880,2880") << interval;
    EXPECT_EQ(lines[2], "7,2880,2880") << interval;
    EXPECT_EQ(lines[3], "14,2880,2880") << interval;
  }

  // A batch over the lost day: its day stays empty, the next day is 2880.
  TAirspace& house = *site->airspaces[0];
  ASSERT_TRUE(DefineBatch(house, kFirstDay + 13, kFirstDay + 17));
  std::vector<std::string> lines = ReadLines(folder + "/batches/H" + std::to_string(kFirstDay + 13) + ".bch");
  // Day 13 is the load's first: the reading before the load gives its first
  // row its increase, so it is 2880 as inside a longer load (it was 2850).
  EXPECT_EQ(lines, (std::vector<std::string>{"Date,Water,Total", "2026-01-14,2880.00,2880.00",
                                             "2026-01-15,2880.00,2880.00", "2026-01-16,,",
                                             "2026-01-17,2880.00,2880.00", "2026-01-18,2880.00,2880.00"}));
}

TEST_F(ReportEdgesTest, DayTotalsAndRunTimesCountEachRecordOnce) {
  // An hourly rain gauge and an hourly heater logger (% of the hour on);
  // the heater logger dies after 12:00 on day 7 and reads 66 % from 08:00.
  auto rain = [](int day, int hour) { return 0.5 * ((day + hour) % 4); };
  auto heat = [](int day, int hour) { return day == 7 && hour >= 8 ? 66 : 20 + hour; };
  MakeQuarterSite(10, {"RAIN", "HEAT"}, [&](const std::string& s, int day, int quarter) -> std::string {
    if (quarter % 4 != 0) return "";
    const int hour = quarter / 4;
    if (s == "RAIN") return Fixed(rain(day, hour), 1);
    return day == 7 && hour > 12 ? "" : std::to_string(heat(day, hour));
  });
  Columns("Rain,Heat", "Rain=@DAILYTOT(RAIN)[2]\r\nHeat=@RUNTIME(HEAT)[2]\r\n");
  // Day 8 (view 1) and day 7, whose heater hours end at 12:00.
  auto rain_of = [&](int day) {
    double sum = 0;
    for (int h = 0; h < 24; ++h) sum += rain(day, h);
    return sum;
  };
  auto heat_of = [&](int day) {
    double hours = 0;
    for (int h = 0; h < 24; ++h)
      if (day != 7 || h <= 12) hours += heat(day, h) / 100.0;
    return hours;
  };
  EXPECT_NEAR(heat_of(7), 1.88 + 5 * 0.66, 1e-9);  // 20..27 % from 00:00, 66 % from 08:00 to 12:00
  for (int interval : {900, 1800, 3600}) {
    std::vector<std::string> lines = Report(interval);
    EXPECT_EQ(lines[1], "1," + Fixed(rain_of(8), 2) + "," + Fixed(heat_of(8), 2)) << interval;
    // View 7: days 2 to 8. Before, the carried rows made the rain 4 times
    // too large at 900 seconds and the dead afternoon ran at 66 % (15.84 h
    // for day 7).
    double rain_sum = 0, heat_sum = 0;
    for (int d = 2; d <= 8; ++d) {
      rain_sum += rain_of(d);
      heat_sum += heat_of(d);
    }
    EXPECT_EQ(lines[2], "7," + Fixed(rain_sum / 7, 2) + "," + Fixed(heat_sum / 7, 2)) << interval;
  }
}

TEST_F(ReportEdgesTest, AMeanOfCombinedProbesLeavesOutTheirSilence) {
  // Two probes at 24 +- 1 and 26 +- 1, both silent from 10:00 to 11:45 every day.
  MakeQuarterSite(10, {"P1", "P2"}, [](const std::string& s, int, int quarter) {
    if (quarter >= 40 && quarter < 48) return std::string();
    return std::to_string((s == "P1" ? 24 : 26) + (quarter % 2 ? 1 : -1));
  });
  Columns("Temp", "Temp=@AVE(@COMBINE(P1,P2))[2]\r\n");
  std::vector<std::string> lines = Report(900);
  // 25.00 over the 88 quarters logged; two hours of invented zeros gave 22.92.
  EXPECT_EQ(lines[1], "1,25.00");
  EXPECT_EQ(lines[2], "7,25.00");
}

}  // namespace
}  // namespace sm
