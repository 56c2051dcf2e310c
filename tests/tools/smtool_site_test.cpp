#include <gtest/gtest.h>

#include "core/files.h"
#include "core/ini_file.h"
#include "logdata/csv_import.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

class SmtoolSiteTest : public ::testing::Test {
 protected:
  test::TempDir home;
  // Farm: T1 reads 20 every hour from 2026-03-01 00:00 to 03-03 00:00.
  void MakeFarm() {
    std::string csv = "date,T1\n";
    for (int hour = 0; hour <= 48; ++hour)
      csv += "2026-03-0" + std::to_string(1 + hour / 24) + "T" + (hour % 24 < 10 ? "0" : "") +
             std::to_string(hour % 24) + ":00:00,20\n";
    ASSERT_EQ(Run({"import-csv", home.Write("t.csv", csv), home / "Farm"}).exit_code, 0);
  }
  test::ToolResult Run(const std::vector<std::string>& args) {
    return test::RunProgram(SMTOOL_PATH, args,
                            test::PrivateHomeEnvironment(home.path()));
  }
};

TEST_F(SmtoolSiteTest, SitesListsTheDemoSiteOnAFirstRun) {
  auto r = Run({"sites"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "name,folder,siteid,serverindex,openable\nDemo1," + home.path() +
                       "/share/stallminder/Data/Demo1,1dmo,0,no\n");
}

TEST_F(SmtoolSiteTest, SiteShowsSpanSourcesAndTables) {
  std::string csv = home.Write("in.csv", "DATE,TIME,T1\r\n2026-03-01,00:00,20\r\n2026-03-02,06:30,21.5\r\n");
  CsvImportOptions options;
  ImportCsvFile(csv, home / "Farm", options);
  home.Write("Farm/smcdata/g.smc", "Day,Weight\r\n1,0.5\r\n");
  auto r = Run({"site", home / "Farm"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("procid: Farm\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("start: 2026-03-01 00:00:00\nend: 2026-03-02 06:30:00\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("data source: " + home.path() + "/Farm/,*.smd,Farm.ste,ste (default)\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("series: 1\n"), std::string::npos);
  EXPECT_NE(r.out.find("lookup table: " + home.path() + "/Farm/smcdata/g.smc (1 rows: Weight)\n"), std::string::npos);

  auto missing = Run({"site", home / "nowhere"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "smtool: No site.ini file found\n");
}

// A weather station's file becomes a site that reports and charts without
// hand editing: day 1 reads 10 and 50 all day, day 2 reads its hour (mean
// 11.5) and 60; a record at midnight closes day 2.
TEST_F(SmtoolSiteTest, AnImportedSiteReportsTheDayMeansAndChartsEverySeries) {
  std::string csv = "date,Temp,RH\n";
  for (int day = 1; day <= 2; ++day)
    for (int hour = 0; hour < 24; ++hour)
      csv += "2026-03-0" + std::to_string(day) + "T" + (hour < 10 ? "0" : "") + std::to_string(hour) + ":00:00," +
             std::to_string(day == 1 ? 10 : hour) + "," + (day == 1 ? "50" : "60") + "\n";
  csv += "2026-03-03T00:00:00,0,0\n";
  auto imported = Run({"import-csv", home.Write("w.csv", csv), home / "Station"});
  ASSERT_EQ(imported.exit_code, 0) << imported.err;
  EXPECT_NE(imported.err.find("airspace Station: report columns and chart lines for Temp, RH\n"), std::string::npos)
      << imported.err;

  auto report = Run({"report", home / "Station"});
  ASSERT_EQ(report.exit_code, 0) << report.err;
  // Last day 11.5 and 60; the 7-day view (10 + 11.5) / 2 and (50 + 60) / 2.
  EXPECT_EQ(report.out.rfind(",Temp,RH,\r\n1,11.5,60.0\r\n2,10.8,55.0\r\n", 0), 0u) << report.out;

  auto views = Run({"chart-data", home / "Station", "--list"});
  EXPECT_EQ(views.out, "Chart 1\n");
  auto chart = Run({"chart-data", home / "Station", "--chart", "Chart 1", "--end", "2026-03-03", "--days", "1"});
  ASSERT_EQ(chart.exit_code, 0) << chart.err;
  // A file tells no units: each series has a pane of its own.
  const size_t temp = chart.out.find("time,Temp\n"), rh = chart.out.find("time,RH\n");
  ASSERT_NE(temp, std::string::npos) << chart.out;
  ASSERT_NE(rh, std::string::npos) << chart.out;
  EXPECT_NE(chart.out.find("2026-03-02 13:00,13\n", temp), std::string::npos) << chart.out;
  EXPECT_NE(chart.out.find("2026-03-02 13:00,60\n", rh), std::string::npos) << chart.out;

  // A second file with a new series adds it; the columns already there stay.
  auto more = Run({"import-csv", home.Write("wind.csv", "date,Wind\n2026-03-02T12:00:00,4.5\n"), home / "Station"});
  ASSERT_EQ(more.exit_code, 0) << more.err;
  report = Run({"report", home / "Station"});
  EXPECT_EQ(report.out.rfind(",Temp,RH,Wind,\r\n1,11.5,60.0,4.5\r\n", 0), 0u) << report.out;
}

// A logger whose clock ran ahead cannot stretch a site over centuries: its
// record is refused naming the line, and the site reports as before.
TEST_F(SmtoolSiteTest, ARecordDatedPastTomorrowIsRefusedAndTheSiteStillReports) {
  ASSERT_NO_FATAL_FAILURE(MakeFarm());
  auto far = Run({"import-csv", home.Write("far.csv", "date,T1\n2026-03-02T05:00:00,21\n9999-03-24T00:00:00,20\n"),
                  home / "Farm"});
  EXPECT_EQ(far.exit_code, 1);
  EXPECT_NE(far.err.find("far.csv:3: record time 9999-03-24 00:00:00 is more than a day past this computer's clock"),
            std::string::npos)
      << far.err;
  auto report = Run({"report", home / "Farm"});
  ASSERT_EQ(report.exit_code, 0) << report.err;
  EXPECT_EQ(report.out.rfind(",T1,\r\n1,20.0\r\n", 0), 0u) << report.out;
}

// A data file dated 9999 that arrived by download or copy stays out of the
// site's span: the report is the one without it, the file named once.
TEST_F(SmtoolSiteTest, AStrayFarFutureDataFileCostsTheReportNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeFarm());
  ImportCsvFile(home.Write("far.csv", "date,T1\n9999-03-24T00:00:00,99\n"), home / "Far", {.proc_id = "Farm"});
  ASSERT_TRUE(CopyFileReplacing(home / "Far/Farm-9999-03-24-0000.smd", home / "Farm/Farm-9999-03-24-0000.smd"));
  auto report = Run({"report", home / "Farm"});
  ASSERT_EQ(report.exit_code, 0) << report.err;
  EXPECT_EQ(report.out.rfind(",T1,\r\n1,20.0\r\n", 0), 0u) << report.out;
  EXPECT_EQ(report.err, "smtool: " + home / "Farm/Farm-9999-03-24-0000.smd" +
                            ": left out: dated more than a day past the computer's clock\n");
}

// A column whose text is unfinished or nested too deep is named with its
// reason; the others print.
TEST_F(SmtoolSiteTest, ADroppedReportColumnIsNamedWithItsReason) {
  ASSERT_NO_FATAL_FAILURE(MakeFarm());
  IniFile ini(home / "Farm/site.ini");
  ini.WriteString("Farm", "ReportCols", "Bad,T1,Deep");
  ini.WriteString("Report Columns", "Bad", "@AVE(T1");
  std::string deep = "T1";
  for (int i = 0; i < 300; ++i) deep = "@SUM(" + deep + ")";
  ini.WriteString("Report Columns", "Deep", deep);
  ini.Save();
  auto report = Run({"report", home / "Farm"});
  ASSERT_EQ(report.exit_code, 0) << report.err;
  EXPECT_EQ(report.out.rfind(",T1,\r\n1,20.0\r\n", 0), 0u) << report.out;
  EXPECT_NE(report.err.find("Report column Bad (column 1 of Farm) is left out: a \"(\" is never closed: @AVE(T1"),
            std::string::npos)
      << report.err;
  EXPECT_NE(report.err.find("Report column Deep (column 3 of Farm) is left out: "), std::string::npos) << report.err;
}

// The first-run placeholder Demo1 (an empty folder) has nothing to say; a
// site last logged 2026-03-03 00:00 is stale whatever today is.
TEST_F(SmtoolSiteTest, OverviewPrintsTheHeaderThenOneLinePerFinding) {
  auto first = Run({"overview"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, "site,airspace,kind,item,value,expected\n");

  MakeFarm();
  ASSERT_EQ(Run({"sites", "add", home / "Farm"}).exit_code, 0);
  auto r = Run({"overview", "--view", "current"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "site,airspace,kind,item,value,expected\nFarm,,stale,,\"2026-03-03 00:00\",\n");

  EXPECT_EQ(Run({"overview", "--view", "2"}).exit_code, 2);
}

}  // namespace
}  // namespace sm
