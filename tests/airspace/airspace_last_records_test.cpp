/*
 * Tests AirspaceLastRecords and DaysAgoText. The first test imports ten days of quarter-hourly CSV
 * into a site whose airspaces read different series through their report columns. Each airspace
 * should be dated by the newest record among the series it reads. Old, whose X stopped more than
 * seven days before the site's last record, expects 0. Const, whose only column is a constant,
 * expects reads_series false. The second test checks that day counts compare calendar dates, not
 * elapsed hours.
 */
#include <gtest/gtest.h>

#include <map>

#include "airspace/airspace.h"
#include "airspace/airspace_last_records.h"
#include "core/formats.h"
#include "logdata/csv_import.h"
#include "site_fixture.h"

namespace sm {
namespace {

class AirspaceLastRecordsTest : public test::SiteFixture, public ::testing::Test {};

TEST_F(AirspaceLastRecordsTest, EachAirspaceIsDatedByTheLastRecordOfTheSeriesItsReportReads) {
  // Quarter-hourly from 2026-12-01 to 2026-12-10 23:45. T1 logs throughout,
  // W stops at 2026-12-09 10:00 and X at 2026-12-02 06:15, more than seven
  // days before the site's last record.
  const TDateTime first = EncodeDate(2026, 12, 1);
  const std::map<std::string, TDateTime> last = {{"T1", first + 10},
                                                 {"W", EncodeDateTime(2026, 12, 9, 10, 0, 0)},
                                                 {"X", EncodeDateTime(2026, 12, 2, 6, 15, 0)}};
  std::string csv = "DATE,TIME,T1,W,X\r\n";
  // 10 * 96 quarter hours give ten days, so the last sample is 2026-12-10 23:45 (q = 959).
  for (int q = 0; q < 10 * 96; ++q) {
    const TDateTime t = first + q / 96.0;
    csv += FormatDateTime("yyyy-mm-dd,hh:nn", t, FixedFormats());
    // The 1e-6 margin keeps the sample at exactly the stop time despite rounding in q / 96.0.
    // Cells after it are left empty, so the series stops there.
    for (const char* s : {"T1", "W", "X"}) csv += std::string(",") + (t <= last.at(s) + 1e-6 ? "5" : "");
    csv += "\r\n";
  }
  const std::string folder = home / "sites/Farm";
  CsvImportOptions options;
  options.proc_id = "Farm";
  ImportCsvFile(home.Write("farm.csv", csv), folder, options);
  // Both reads W and T1; Water only W; Old only X; Const no series at all.
  home.Write("sites/Farm/site.ini",
             "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=Both\r\nA2=Water\r\nA3=Old\r\nA4=Const\r\n"
             "[Both]\r\nReportCols=W,T\r\n[Water]\r\nReportCols=W\r\n[Old]\r\nReportCols=X\r\n"
             "[Const]\r\nReportCols=K\r\n[Report Columns]\r\nT=@AVE(T1)[1]\r\nW=@AVE(W)[1]\r\nX=@AVE(X)[1]\r\n"
             "K=2+3[1]\r\n");
  std::unique_ptr<TSite> site = TSite::Create(ctx, folder);
  CreateAirspaces(*site);

  const std::vector<AirspaceLastRecord> found = AirspaceLastRecords(*site);
  ASSERT_EQ(found.size(), 4u);
  const TDateTime t1_last = EncodeDateTime(2026, 12, 10, 23, 45, 0);
  // Both takes T1's end, the later of its two series, not W's.
  const std::vector<std::tuple<std::string, bool, TDateTime>> expected = {
      {"Both", true, t1_last}, {"Water", true, last.at("W")}, {"Old", true, 0}, {"Const", false, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(found[i].airspace);
    EXPECT_EQ(found[i].airspace, std::get<0>(expected[i]));
    EXPECT_EQ(found[i].reads_series, std::get<1>(expected[i]));
    EXPECT_NEAR(found[i].last_record, std::get<2>(expected[i]), 1e-7);
  }
}

TEST(DaysAgoText, CountsCalendarDays) {
  const TDateTime dec13 = EncodeDateTime(2026, 12, 13, 8, 0, 0);
  EXPECT_EQ(DaysAgoText(EncodeDateTime(2026, 12, 13, 0, 5, 0), dec13), "today");
  // Five minutes before midnight on the previous date already counts as one day.
  EXPECT_EQ(DaysAgoText(EncodeDateTime(2026, 12, 12, 23, 55, 0), dec13), "1 day ago");
  EXPECT_EQ(DaysAgoText(EncodeDateTime(2026, 12, 1, 9, 0, 0), dec13), "12 days ago");
  // Data newer than the clock still reads "today" rather than a negative count.
  EXPECT_EQ(DaysAgoText(EncodeDateTime(2026, 12, 14, 9, 0, 0), dec13), "today");  // a clock behind the data
}

}  // namespace
}  // namespace sm
