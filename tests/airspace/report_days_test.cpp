// Day values and view means over sites whose figures are worked out by hand:
// other report intervals, days without data, bad stored starts, series a
// column names that the site does not log.
#include <gtest/gtest.h>

#include "airspace/batches.h"
#include "airspace/report.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "report_fixture.h"

namespace sm {
namespace {

// Ten days of quarter-hourly records. The live batch starts on day 2 and
// the live end is day 9, so view 1 is day 8 and view 7 days 2 to 8.
class ReportDaysTest : public ::testing::Test, protected test::ReportFixture {
 protected:
  void Columns(const std::string& report_cols, const std::string& definitions) {
    SiteIni("ReportCols=" + report_cols + "\r\n[Airspaces]\r\n1=House(H)\r\n[Report Columns]\r\n" + definitions);
    UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 2) + "\r\n");
  }
  std::vector<std::string> Report(TAirspace& house) {
    ComputeReport(house);
    return SaveDataLines(house, false);
  }
};

class ReportIntervalTest : public ReportDaysTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReportIntervalTest, FiguresDoNotDependOnTheReportInterval) {
  // T = 20 + day; C counts one an hour (a reading of day x 24 + hour); F,
  // a fan, runs at 50 % all day.
  MakeSite(10, {"T", "C", "F"}, [](const std::string& s, int d, int h) {
    if (s == "T") return std::to_string(20 + d);
    if (s == "C") return std::to_string(d * 24 + h);
    return std::string("50");
  });
  Columns("Temp,Count,Run,Mean",
          "Temp=@AVE(T)[2]\r\nCount=@DAILYTOT(^C)[2]\r\nRun=@RUNTIME(F)[2]\r\nMean=@DAILYMEAN(T)[2]\r\n");
  ctx.startup.report_interval = GetParam();
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  std::vector<std::string> lines = Report(house);
  // Count: 24 a day, the load's first day too (the reading before the load
  // gives its first row an increment). Run: 24 h at 50 % = 12 h.
  EXPECT_EQ(lines[1], "1,28.00,24.00,12.00,28.00");
  EXPECT_EQ(lines[2], "7,25.00,24.00,12.00,25.00");

  // The Count header's hint says what a day counts at this interval.
  const int interval = GetParam();
  const std::string before = interval == 3600 ? "1 hour" : std::to_string(interval / 60) + " minutes";
  EXPECT_EQ(ColumnHint(*house.report_items[1], interval),
            "A day counts the use logged from " + before + " before the day's start to " + before +
                " before its end (ReportInterval " + std::to_string(interval) +
                " s); charts and batches count at 15 minutes");
  EXPECT_EQ(ColumnHint(*house.report_items[0], interval), "");

  // Batches load at 900 s whatever the report interval; run time weighs
  // each row by the interval of its own load.
  ASSERT_TRUE(DefineBatch(house, kFirstDay + 3, kFirstDay + 4));
  EXPECT_EQ(ReadLines(folder + "/batches/H" + std::to_string(kFirstDay + 3) + ".bch"),
            (std::vector<std::string>{"Date,Temp,Count,Run,Mean", "2026-01-04,23.00,24.00,12.00,23.00",
                                      "2026-01-05,24.00,24.00,12.00,24.00"}));
}

INSTANTIATE_TEST_SUITE_P(Intervals, ReportIntervalTest, ::testing::Values(300, 600, 900, 1800, 3600));

TEST_F(ReportDaysTest, DaysWithoutARecordStayOutOfTheViewMeans) {
  // T = 20 + day, dead on days 5 and 6; D = day, dead from day 5 on; K reads
  // no series at all.
  MakeSite(10, {"T", "D"}, [](const std::string& s, int d, int) {
    if (s == "T") return d == 5 || d == 6 ? std::string() : std::to_string(20 + d);
    return d < 5 ? std::to_string(d) : std::string();
  });
  Columns("Temp,Dead,Constant", "Temp=@AVE(T)\r\nDead=@AVE(D)\r\nConstant=@SUM(2,3)\r\n");
  auto site = Open();
  std::vector<std::string> lines = Report(*site->airspaces[0]);
  EXPECT_EQ(lines[1], "1,28.0,N/A,5.0");
  // (22 + 23 + 24 + 27 + 28) / 5 and (2 + 3 + 4) / 3.
  EXPECT_EQ(lines[2], "7,24.8,3.0,5.0");

  // A batch leaves those days' cells empty, and its mean leaves them out.
  TAirspace& house = *site->airspaces[0];
  ASSERT_TRUE(DefineBatch(house, kFirstDay + 4, kFirstDay + 5));
  EXPECT_EQ(ReadLines(folder + "/batches/H" + std::to_string(kFirstDay + 4) + ".bch"),
            (std::vector<std::string>{"Date,Temp,Dead,Constant", "2026-01-05,24.00,4.00,5.00", "2026-01-06,,,5.00"}));
  ASSERT_EQ(house.batches.size(), 1u);
  EXPECT_EQ(house.batches[0]->texts, (std::vector<std::string>{"2026-01-05", "24.0 ", "4.0 ", "5.0 "}));
}

TEST_F(ReportDaysTest, ABadOrLateStoredStartStillOpensTheSite) {
  MakeSite(40, {"T"}, [](const std::string&, int d, int) { return std::to_string(d); });
  SiteIni("ReportCols=Temp\r\n[Airspaces]\r\n1=House(H)\r\n2=Barn(B)\r\n[Report Columns]\r\nTemp=@AVE(T)\r\n");
  UserIni("[House]\r\nLiveBatchStart=45349x\r\n[Barn]\r\nLiveBatchStart=99999\r\n");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  TAirspace& barn = *site->airspaces[1];
  // House takes the default, 30 days before the live end (day 39).
  EXPECT_EQ(house.live_batch_start, kFirstDay + 9);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{folder + "/smuser.ini: [House] LiveBatchStart: '45349x' is not a "
                                                   "valid integer value"}));
  // Barn's start after the data is brought back to the last whole day.
  EXPECT_EQ(barn.live_batch_start, kFirstDay + 38);
  for (const auto& view : barn.views) EXPECT_EQ(view->caption == "1" || view->kind == 1, true) << view->caption;
  EXPECT_EQ(Report(barn)[1], "1,38.0");
}

TEST_F(ReportDaysTest, ABadSiteConstantCostsOnlyItsColumn) {
  MakeSite(10, {"T"}, [](const std::string&, int d, int) { return std::to_string(20 + d); });
  Columns("Temp,Area", "Temp=@AVE(T)\r\nArea=@MULT(~K,T)\r\n");
  home.Write("sites/Farm/site.ini", test::Slurp(folder + "/site.ini") + "[House]\r\nK=4,5\r\n");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  std::vector<std::string> lines = Report(house);
  EXPECT_EQ(lines[1], "1,28.0,N/A");
  EXPECT_EQ(ui.messages, (std::vector<std::string>{folder + "/site.ini: [House] K: '4,5' is not a valid floating "
                                                   "point value"}));
  // A batch needs every column: it is not written.
  EXPECT_THROW(DefineBatch(house, kFirstDay + 3, kFirstDay + 4), std::runtime_error);
  EXPECT_TRUE(ListFiles(folder + "/batches", "*.bch").empty());
}

// Imported columns whose names share what comes before "_" keep apart in
// the header, the batch files and the legend.
TEST_F(ReportDaysTest, ImportedColumnsOfOneStemStayApart) {
  ImportSite("DATE,TIME,a_max,a_min,a_mean\r\n2026-01-01,00:00,12,2,7\r\n2026-01-01,12:00,12,1,6.5\r\n"
             "2026-01-02,00:00,13,3,8\r\n2026-01-02,12:00,13,3,8\r\n2026-01-03,00:00,1,1,1\r\n",
             3);
  auto site = Open();
  ASSERT_EQ(site->airspaces.size(), 1u);
  TAirspace& generated = *site->airspaces[0];
  std::vector<std::string> headers, hints;
  for (const auto& item : generated.report_items) {
    headers.push_back(item->short_name);
    hints.push_back(item->description);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"aMax", "aMin", "aMean"}));
  EXPECT_EQ(hints, (std::vector<std::string>{"Daily mean of a_max", "Daily mean of a_min", "Daily mean of a_mean"}));
  IniFile ini(folder + "/site.ini");
  EXPECT_EQ(ini.ReadString("Chart Series", "aMax"), "a_max[0,1,Left,14]");

  ASSERT_TRUE(DefineBatch(generated, kFirstDay, kFirstDay + 1));
  EXPECT_EQ(ReadLines(folder + "/batches/" + generated.code + std::to_string(kFirstDay) + ".bch"),
            (std::vector<std::string>{"Date,aMax,aMin,aMean", "2026-01-01,12.00,1.50,6.75", "2026-01-02,13.00,3.00,8.00"}));
}

TEST_F(ReportDaysTest, ASeriesNotLoggedIsLeftOutAndSaidOnce) {
  MakeSite(5, {"T"}, [](const std::string&, int d, int) { return std::to_string(d); });
  SiteIni("ReportCols=Temp\r\n[Airspaces]\r\n1=House(H)\r\n2=Barn(B)\r\n[Report Columns]\r\n"
          "Temp=@SUM(T,TYPO,10)\r\n");
  auto site = Open();
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Series TYPO not found: left out of Temp"}));
  ASSERT_EQ(site->airspaces[0]->report_items.size(), 1u);
}

}  // namespace
}  // namespace sm
