/*
 * Tests the airspace daily report: view rows that average each report column over the last days of
 * the live batch, the rule that blanks other columns in a view holding a day without pigs, the
 * grid and column widths built from the report, the averaging of stored batch files, and the
 * colour a cell gets against its model band. SetUp writes the records and the user ini before each
 * test. Each test then writes the site ini through Columns, opens the site and calls ComputeReport
 * before it reads views, saved lines or the grid.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "airspace/report.h"
#include "report_fixture.h"

namespace sm {
namespace {

// 51 days of data; day k holds T = k, Water = 10, Feed = 3 and Pigs = 100,
// except day 45 which has no pigs. The live batch starts on day 5, so it
// covers days 5 to 49 (45 days; day 50 is the live end's partial day).
class ReportTest : public ::testing::Test, protected test::ReportFixture {
 protected:
  void SetUp() override {
    MakeSite(51, {"T", "Water", "Feed", "Pigs"}, [](const std::string& s, int d, int) {
      if (s == "T") return std::to_string(d);
      if (s == "Pigs") return std::string(d == 45 ? "0" : "100");
      return std::string(s == "Water" ? "10" : "3");
    });
    // GridCols supplies stored widths for the first two grid columns; its third entry is not a
    // number, and GridModelAndWidths shows that column falling back to the default width.
    UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 5) + "\r\nGridCols=90,40,x\r\n");
  }
  // Defines five columns, but only those named in report_cols are reported; as the expected texts
  // show, the bracket after a formula gives the decimals, then optionally a unit and a
  // description.
  void Columns(const std::string& report_cols) {
    SiteIni("ReportCols=" + report_cols +
            "\r\n[Airspaces]\r\n1=House(H)\r\n[Report Columns]\r\nTemp=@AVE(T)[1,\xc2\xb0""C,Mean temperature]\r\n"
            "Pigs_Count=@AVE(Pigs)[0]\r\nWater_Daily=@AVE(Water)[2,l]\r\nFeed=@AVE(Feed)\r\nRatio=@DIV(Pigs,Water)[2]\r\n");
  }
};

// Worked means: view 7 covers days 43 to 49, so T is 46.0 and pigs are (6 x 100 + 0) / 7 = 85.7,
// shown as 86; the current batch covers days 5 to 49, so T is 27.0 and pigs are 4400 / 45 = 97.8,
// shown as 98.
TEST_F(ReportTest, ViewMeansOverAFortyFiveDayBatch) {
  Columns("Temp,Pigs_Count,Water_Daily,Feed");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  // The live batch runs from day 5 to day 49, which is 45 days.
  EXPECT_EQ(house.live_days, 45);
  ComputeReport(house);
  EXPECT_EQ(SaveDataLines(house, false),
            (std::vector<std::string>{",Temp,Pigs,Water,Feed,",  // short names; the filler column is empty
                                      "1,49.0,100,10.00,3.0",    // water and feed need pigs on every day
                                      "7,46.0,86,N/A,N/A",
                                      "14,42.5,93,N/A,N/A",
                                      "30,34.5,97,N/A,N/A",
                                      "Current Batch,27.0,98,N/A,N/A"}));
  EXPECT_EQ(CellText(house, 1, 1), "49.0 \xc2\xb0""C");
  EXPECT_EQ(CellText(house, 2, 3), "N/A l");
  EXPECT_TRUE(house.computed);
  EXPECT_TRUE(house.scope.data_series()[0]->values.empty());  // released after computing
}

// With no Pigs column, day 45 blanks nothing, so view 7 keeps water and feed.
TEST_F(ReportTest, PigsRuleOnlyWithAPigsColumn) {
  Columns("Temp,Water_Daily,Feed");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  EXPECT_EQ(house.views[1]->value_texts, (std::vector<std::string>{"46.0", "10.00", "3.0"}));
}

TEST_F(ReportTest, PigsRuleSparesViewsWithoutAnEmptyDay) {
  Columns("Pigs_Count,Water_Daily");
  // The live batch now runs from day 46 to day 49: four days, none of them without pigs, so the
  // 30-day view shrinks to 4 and keeps its water figure.
  UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 46) + "\r\n");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  // Four days from day 46: every view is cut back to the live batch.
  EXPECT_EQ(house.views[3]->caption, "4");
  EXPECT_EQ(house.views[3]->value_texts, (std::vector<std::string>{"100", "10.00"}));
}

TEST_F(ReportTest, ViewOfNoWholeDayIsNotAvailable) {
  // Data from day 0 at 12:00 to its end: the live batch starts on day 1,
  // after the live end.
  std::filesystem::remove_all(folder);
  // Every series is empty before 12:00, so MakeQuarterSite leaves those rows out entirely.
  MakeSite(1, {"T", "Pigs", "Water"}, [](const std::string&, int, int h) { return h < 12 ? "" : "1"; });
  Columns("Temp,Ratio");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  for (const auto& view : house.views)
    for (const auto& text : view->value_texts) EXPECT_EQ(text, "N/A") << view->caption;
}

TEST_F(ReportTest, GridModelAndWidths) {
  Columns("Temp,Water_Daily");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  // Six rows are the header plus views 1, 7, 14 and 30 and the current batch; four columns are the
  // caption, Temp, Water and the empty filler column.
  ReportGrid grid = FillGrid(house, false);
  EXPECT_EQ(grid.RowCount(), 6);
  EXPECT_EQ(grid.ColumnCount(), 4);
  EXPECT_EQ(grid.row_captions[5], "Current Batch");
  // 64 is the width for columns the user ini does not set.
  EXPECT_EQ(ColumnWidths(house, grid.ColumnCount(), 64), (std::vector<int>{90, 40, 64, 64}));
}

TEST_F(ReportTest, ManyColumnsKeepAWidthEach) {
  std::string cols;
  for (int i = 0; i < 35; ++i) cols += (i ? ",C" : "C") + std::to_string(i);
  std::string defs;
  for (int i = 0; i < 35; ++i) defs += "C" + std::to_string(i) + "=T\r\n";
  SiteIni("ReportCols=" + cols + "\r\n[Airspaces]\r\n1=House\r\n[Report Columns]\r\n" + defs);
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ASSERT_EQ(house.report_items.size(), 35u);
  // 37 is the 35 columns plus the caption column and the filler column.
  EXPECT_EQ(ColumnWidths(house, 37, 64).size(), 37u);
  EXPECT_GE(house.column_widths.size(), 37u);
}

// Only files starting with the airspace code H are read, so the X file stays out; the header-only
// file adds no line, which leaves 6 view lines and 2 batch lines.
TEST_F(ReportTest, StoredBatchesAreAveragedLatestFirst) {
  Columns("Temp,Water_Daily,Feed");
  home.Write("sites/Farm/batches/H46000.bch", "Date,Temp,water\r\n2025-12-09,20,5\r\n2025-12-10,21,x\r\n");
  home.Write("sites/Farm/batches/H46010.bch", "Date,Temp\r\n2025-12-19,30\r\n");
  home.Write("sites/Farm/batches/H46020.bch", "only a header\r\n");
  home.Write("sites/Farm/batches/X46000.bch", "Date,Temp\r\n2025-12-09,99\r\n");
  auto site = Open();
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  std::vector<std::string> lines = SaveDataLines(house, true);
  ASSERT_EQ(lines.size(), 8u);
  // The newer stored batch comes first; the second has Temp (20 + 21) / 2 = 20.5, and its
  // unparsable water cell is left out of the mean, so water stays 5.00.
  EXPECT_EQ(lines[6], "2025-12-19,30.0 \xc2\xb0""C,,");
  EXPECT_EQ(lines[7], "2025-12-09,20.5 \xc2\xb0""C,5.00 l,");
}

// With no low or high, the cases show a band of 2 either side of the model: 17.9 is red, 18 is
// black, and 22.1 gets kAboveModel only when show is true.
TEST(CellColourTest, ModelBand) {
  struct Case {
    const char *value, *low, *model, *high;
    bool show;
    CellColour colour;
  } cases[] = {
      {"17.9", "", "20", "", true, kRed},
      {"18", "", "20", "", true, kBlack},
      {"22.1", "", "20", "", true, kAboveModel},
      {"22.1", "", "20", "", false, kBlack},
      {"N/A", "", "20", "", true, kBlack},
      {"25", "10", "20", "30", true, kBlack},
      {"9", "10", "20", "30", true, kRed},
      {"21", "", "", "", true, kBlack},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewCellColour(c.value, c.low, c.model, c.high, c.show), c.colour) << c.value << " vs " << c.model;
}

}  // namespace
}  // namespace sm
