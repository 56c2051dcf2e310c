/*
 * Tests the batch and model functions on one airspace, House with code H1, over 51 days of fixture
 * data. Defining a batch writes a dated CSV under batches/ and reloads the list, and deleting one
 * asks first. Model files under mdldata/ fill the views' model texts, which decide cell colours.
 * Damaged or non-numeric input is skipped and named in ui.messages. Each test starts from SetUp's
 * site, and tests that change site.ini reopen it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "airspace/batches.h"
#include "airspace/model.h"
#include "airspace/report.h"
#include "core/files.h"
#include "report_fixture.h"

namespace sm {
namespace {

// 51 days: T = day number, Water = 10 + day, Pigs = 100. The live batch
// starts on day 5 (45 days).
class BatchTest : public ::testing::Test, protected test::ReportFixture {
 protected:
  void SetUp() override {
    // Every hour of day d logs T = d, Water = 10 + d and Pigs = 100, so any day's mean is easy to
    // predict: day 2 gives Temp 2.00 and Water 12.00.
    MakeSite(51, {"T", "Water", "Pigs"}, [](const std::string& s, int d, int) {
      if (s == "T") return std::to_string(d);
      if (s == "Water") return std::to_string(10 + d);
      return std::string("100");
    });
    SiteIni("ReportCols=Temp,Water_Daily,Pigs\r\n[Airspaces]\r\n1=House(H1)\r\n[Report Columns]\r\n"
            "Temp=@AVE(T)[1,C,,,,TempModel]\r\nWater_Daily=@AVE(Water)[2,l,,,,WaterModel]\r\nPigs=@AVE(Pigs)[0]\r\n");
    // LiveBatchStart is stored as a day number, and kFirstDay + 5 puts the live batch's start at
    // day 5.
    UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + 5) + "\r\n");
    site = Open();
  }
  TAirspace& House() { return *site->airspaces[0]; }
  std::unique_ptr<TSite> site;
};

TEST_F(BatchTest, DefineWritesTheFileAndReloads) {
  // The file name is the airspace code followed by the start day as a number: H1 and 38047 give
  // H138047.bch.
  EXPECT_EQ(BatchFilePath(House(), 38047), folder + "/batches/H138047.bch");
  // Days 2 to 4 are inclusive, so three data rows follow the header.
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 2, kFirstDay + 4));
  std::string path = folder + "/batches/H1" + std::to_string(kFirstDay + 2) + ".bch";
  EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"Date,Temp,Water,Pigs", "2026-01-03,2.00,12.00,100.00",
                                                       "2026-01-04,3.00,13.00,100.00", "2026-01-05,4.00,14.00,100.00"}));
  ASSERT_EQ(House().batches.size(), 1u);
  // texts holds the start date, then each column's mean over the batch with its decimals and
  // units. Temp over days 2..4 averages 3 and shows "3.0 C". Pigs has 0 decimals and no unit,
  // hence "100 ".
  EXPECT_EQ(House().batches[0]->texts, (std::vector<std::string>{"2026-01-03", "3.0 C", "13.00 l", "100 "}));

  // The same start replaces the file; dates outside the data are refused.
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 2, kFirstDay + 3));
  EXPECT_EQ(ReadLines(path).size(), 3u);
  // A start before the first day, or an end at day 51, past the data, each fail with the same
  // message.
  EXPECT_FALSE(DefineBatch(House(), kFirstDay - 1, kFirstDay + 3));
  EXPECT_FALSE(DefineBatch(House(), kFirstDay + 40, kFirstDay + 51));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Batch dates must be within batch parameters",
                                                   "Batch dates must be within batch parameters"}));
}

TEST_F(BatchTest, DeleteAsksAndFolderOrderFollowsADefine) {
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 10, kFirstDay + 11));
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 2, kFirstDay + 3));
  ASSERT_EQ(House().batches.size(), 2u);
  // H1 plus the smaller day number sorts first, so day 2's batch is index 0 although it was
  // defined second.
  EXPECT_EQ(House().batches[0]->start, kFirstDay + 2);  // folder order, by file name
  // The scripted answers are used in turn: No keeps the batch and returns false, then Yes deletes
  // it.
  ui.message_answers = {MessageAnswer::No, MessageAnswer::Yes};
  EXPECT_FALSE(DeleteBatch(House(), 0, true));
  EXPECT_TRUE(DeleteBatch(House(), 0, true));
  EXPECT_EQ(ui.messages.back().rfind("Delete batch commencing ", 0), 0u);
  ASSERT_EQ(House().batches.size(), 1u);
}

TEST_F(BatchTest, BatchCodesThatLeaveTheFolderAreRefused) {
  // A code holding a path step would place the file outside batches/, so BatchFilePath throws.
  House().code = "../X";
  EXPECT_THROW(BatchFilePath(House(), 1), std::runtime_error);
}

TEST_F(BatchTest, ModelTextsAndColours) {
  // Model row k goes with day k + 1 of the live batch; the band is given for
  // water, missing (so 90 % .. 110 %) for temperature.
  std::string mdl = "Date,TempModel,WaterModel,WaterModelHigh\r\n";
  // Row k is dated kFirstDay + 5 + k and holds TempModel 100 + k, WaterModel 5 + k and a fixed
  // WaterModelHigh of 1000.
  for (int k = 0; k < 60; ++k)
    mdl += FormatDateTime("yyyy-mm-dd", kFirstDay + 5 + k, FixedFormats()) + "," + std::to_string(100 + k) + "," +
           std::to_string(5 + k) + ",1000\r\n";
  home.Write("sites/Farm/mdldata/m.mdl", mdl);
  ComputeReport(House());
  ImportModel(House(), "m.mdl");
  EXPECT_TRUE(House().model_loaded);
  // Day 49 lies 44 days after the live start on day 5, so its model row is 43: TempModel 143,
  // WaterModel 48.
  const TView& one = *House().views[0];  // the last day, day 49 = live day 44
  EXPECT_EQ(one.value_texts[0], "49.0");
  EXPECT_EQ(one.model_texts[1][0], "143.00");  // model row 43 (day 44 is row 43 + 1)
  EXPECT_EQ(one.model_texts[0][0], "");        // no TempModelLow
  EXPECT_EQ(one.model_texts[1][1], "48.00");
  EXPECT_EQ(one.model_texts[2][1], "1000.00");
  // Temp 49 lies below 90 % of 143 and no band is given, so the cell is red.
  EXPECT_EQ(ViewCellColour(one.value_texts[0], one.model_texts[0][0], one.model_texts[1][0], one.model_texts[2][0], true),
            kRed);
  EXPECT_EQ(ViewCellColour(one.value_texts[1], one.model_texts[0][1], one.model_texts[1][1], one.model_texts[2][1], true),
            kBlack);  // 59 lies between 90 % of 48 and the given high of 1000
  EXPECT_EQ(one.model_texts[1][2], "");  // Pigs has no model
}

TEST_F(BatchTest, BlankModelBandsAreNoBands) {
  // The same targets as above, with TempModelLow and TempModelHigh columns
  // left blank: the cells read as a file without them (90 % .. 110 %), not
  // as a band of 0 that would colour every cell.
  std::string mdl = "Date,TempModelLow,TempModel,TempModelHigh\r\n";
  for (int k = 0; k < 60; ++k)
    mdl += FormatDateTime("yyyy-mm-dd", kFirstDay + 5 + k, FixedFormats()) + ",," + std::to_string(100 + k) + ",\r\n";
  home.Write("sites/Farm/mdldata/m.mdl", mdl);
  ComputeReport(House());
  ImportModel(House(), "m.mdl");
  const TView& one = *House().views[0];
  EXPECT_EQ(one.model_texts[0][0], "");
  EXPECT_EQ(one.model_texts[1][0], "143.00");
  EXPECT_EQ(one.model_texts[2][0], "");
  EXPECT_EQ(ViewCellColour(one.value_texts[0], one.model_texts[0][0], one.model_texts[1][0], one.model_texts[2][0], true),
            kRed);  // 49 below 90 % of 143
}

TEST_F(BatchTest, NoModelFilesIsSaid) {
  // With no files under mdldata/, the list is empty and the user is told once.
  EXPECT_TRUE(ListModelFiles(*site).empty());
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"No model data is available for this site"}));
}

TEST_F(BatchTest, SavedBatchBecomesAModel) {
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 2, kFirstDay + 3));
  std::string path = folder + "/mdldata/H12026-01-03.mdl";
  ASSERT_TRUE(SaveAsModel(House(), *House().batches[0], path));
  EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"Date,TempModel,WaterModel", "2026-01-03,2.00,12.00",
                                                       "2026-01-04,3.00,13.00"}));
  // This file's only column, Pigs, carries no model name, so SaveAsModel refuses it and writes
  // nothing.
  home.Write("sites/Farm/batches/H146023.bch", "Date,Pigs\r\n2026-01-01,5\r\n");
  auto batches = LoadBatches(House());
  const TBatch* pigs_only = nullptr;
  for (auto& b : batches)
    if (b->file.find("H146023") != std::string::npos) pigs_only = b.get();
  ASSERT_TRUE(pigs_only);
  EXPECT_FALSE(SaveAsModel(House(), *pigs_only, folder + "/mdldata/none.mdl"));
  EXPECT_EQ(ui.messages.back(), "No batch series are marked for export");
  EXPECT_FALSE(FileExists(folder + "/mdldata/none.mdl"));
}

TEST_F(BatchTest, DamagedBatchFilesAreSkippedAndNamed) {
  // The first file has a binary first line and then one 100000-character line. It is skipped and
  // named in the single message, while the second file still loads.
  home.Write("sites/Farm/batches/H146001.bch", std::string("\x00\xff\x01junk", 7) + "\r\n" + std::string(100000, 'z'));
  home.Write("sites/Farm/batches/H146023.bch", "Date,Temp\r\n2026-01-01,x\r\n2026-01-02,4\r\n");
  auto batches = LoadBatches(House());
  ASSERT_EQ(batches.size(), 1u);
  // Only the cell 4 counts for Temp, so its mean is 4.0.
  EXPECT_EQ(batches[0]->texts[1], "4.0 C");  // the cell that is no number is left out of the mean
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("H146001.bch"), std::string::npos);
}

TEST_F(BatchTest, ABatchFileBelongsToTheAirspaceOfItsExactCode) {
  SiteIni("ReportCols=Temp\r\n[Airspaces]\r\n1=House(H1)\r\n2=Plain\r\n3=Fourteen(H14)\r\n4=Ten(H10)\r\n"
          "[Report Columns]\r\nTemp=@AVE(T)\r\n");
  site = Open();
  // Each airspace must take only the files whose name is exactly its code followed by a day
  // number.
  const std::string day = std::to_string(kFirstDay);  // 2026-01-01
  for (std::string code : {"H1", "", "H10"})
    home.Write("sites/Farm/batches/" + code + day + ".bch", "Date,Temp\r\n2026-01-01,1\r\n");
  home.Write("sites/Farm/batches/H10" + day + "x.bch", "Date,Temp\r\n2026-01-01,1\r\n");
  const std::string batches = folder + "/batches/";
  struct Case {
    size_t airspace;
    std::vector<std::string> files;
  } cases[] = {
      {0, {batches + "H1" + day + ".bch"}},  // not H10's, whose name also begins with H1
      {1, {batches + day + ".bch"}},         // no code: bare day numbers only
      {2, {}},                               // "H14" + "6023" is not the day the file starts
      {3, {batches + "H10" + day + ".bch"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> files;
    for (const auto& b : LoadBatches(*site->airspaces[c.airspace])) files.push_back(b->file);
    EXPECT_EQ(files, c.files) << site->airspaces[c.airspace]->name;
  }
  // Deleting Plain's only batch removes the bare-day file and leaves H1's file in place.
  TAirspace& plain = *site->airspaces[1];
  plain.batches = LoadBatches(plain);
  ASSERT_TRUE(DeleteBatch(plain, 0, false));
  EXPECT_TRUE(FileExists(batches + "H1" + day + ".bch"));
  EXPECT_FALSE(FileExists(batches + day + ".bch"));
}

TEST_F(BatchTest, AStartAfterTheEndIsRefusedAndNothingWritten) {
  EXPECT_FALSE(DefineBatch(House(), kFirstDay + 4, kFirstDay + 2));
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"The batch start must not be later than its end"}));
  EXPECT_TRUE(ListFiles(folder + "/batches", "*.bch").empty());
}

TEST_F(BatchTest, BatchCellsThatAreNoSingleNumberAreLeftOut) {
  // Only 4 counts for Temp, and only 2 and 4 for Water, giving (2 + 4) / 2 = 3.00. So 1e308 and
  // -1e39 are left out along with nan and the infinities.
  home.Write("sites/Farm/batches/H1" + std::to_string(kFirstDay) + ".bch",
             "Date,Temp,Water\r\n2026-01-01,nan,1e308\r\n2026-01-02,inf,-1e39\r\n2026-01-03,4,2\r\n"
             "2026-01-04,-inf,4\r\n");
  auto batches = LoadBatches(House());
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0]->texts[1], "4.0 C");
  EXPECT_EQ(batches[0]->texts[2], "3.00 l");
}

TEST_F(BatchTest, AModelFileThatIsRefusedOrEmptyGivesNoModel) {
  ComputeReport(House());
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"Date,TempModel\r\n2026-01-06,20\r\n2026-01-07,2o\r\n", ":3: bad number \"2o\"; no model data loaded"},
      {"Date,TempModel\r\n", ": the model file holds no rows"},
      {"Date,TempModel\r\n2026-01-06,nan\r\n", ":2: bad number \"nan\"; no model data loaded"},
  };
  // Each refused file must leave the model unloaded and the views without model texts, even after
  // a valid row such as 2026-01-06,20 in the first case.
  for (const Case& c : cases) {
    home.Write("sites/Farm/mdldata/m.mdl", c.text);
    try {
      ImportModel(House(), "m.mdl");
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), folder + "/mdldata/m.mdl" + c.message);
    }
    EXPECT_FALSE(House().model_loaded);
    EXPECT_FALSE(House().views[0]->has_model_texts);
  }
  // A model name that leads out of mdldata/ is refused.
  EXPECT_THROW(ImportModel(House(), "../site.ini"), std::runtime_error);
}

TEST_F(BatchTest, ColumnsSharingAModelNameWriteItOnce) {
  // Temp and Heat both name model M, so the saved model has a single M column. Days 6 and 7 give
  // rows of 6.00 and 16.00, then 7.00 and 17.00.
  SiteIni("ReportCols=Temp,Heat,Water_Daily\r\n[Airspaces]\r\n1=House(H1)\r\n[Report Columns]\r\n"
          "Temp=@AVE(T)[1,C,,,,M]\r\nHeat=@AVE(T)[1,C,,,,M]\r\nWater_Daily=@AVE(Water)[2,l,,,,W]\r\n");
  site = Open();
  ASSERT_TRUE(DefineBatch(House(), kFirstDay + 6, kFirstDay + 7));
  std::string path = folder + "/mdldata/again.mdl";
  ASSERT_TRUE(SaveAsModel(House(), *House().batches[0], path));
  EXPECT_EQ(ReadLines(path), (std::vector<std::string>{"Date,M,W", "2026-01-07,6.00,16.00", "2026-01-08,7.00,17.00"}));
  ComputeReport(House());
  // Importing the written file back confirms that a header without a duplicate column loads.
  ImportModel(House(), "again.mdl");  // reads back
  EXPECT_TRUE(House().model_loaded);
}

}  // namespace
}  // namespace sm
