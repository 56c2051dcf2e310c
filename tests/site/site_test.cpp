#include <gtest/gtest.h>

#include <utime.h>

#include <filesystem>
#include <iterator>
#include <map>

#include "core/folder_lock.h"
#include "logdata/csv_import.h"
#include "logdata/data_file.h"
#include "logdata/stage_journal.h"
#include "logdata/range_load_state.h"
#include "site/site.h"
#include "site_fixture.h"

namespace sm {
namespace {

class RecordingPage : public SitePage {
 public:
  void SetSiteCaption(const std::string& c) override { caption = c; }
  void SetDataSpan(const std::string& s, const std::string& e) override {
    starts = s;
    ends = e;
  }
  void ShowPageArea() override { shown = true; }
  std::string caption, starts, ends;
  bool shown = false;
};

class SiteTest : public ::testing::Test, protected test::SiteFixture {
 protected:
  // A site with two days of hourly data imported from CSV.
  std::string MakeSite(const std::string& name) {
    std::string csv = "DATE,TIME,T1,Water\r\n";
    for (int day = 1; day <= 2; ++day)
      for (int h = 0; h < 24; ++h)
        csv += "2026-03-0" + std::to_string(day) + "," + (h < 10 ? "0" : "") + std::to_string(h) + ":00," +
               std::to_string(20 + h % 3) + "," + std::to_string(100 * day + h) + "\r\n";
    std::string csv_path = home.Write(name + ".csv", csv);
    std::string folder = home / ("sites/" + name);
    CsvImportOptions options;
    options.proc_id = "P" + name;
    ImportCsvFile(csv_path, folder, options);
    return folder;
  }
};

TEST_F(SiteTest, OpensImportedSiteAndPreparesFolders) {
  std::string folder = MakeSite("farm one");
  RecordingPage page;
  auto site = TSite::Create(ctx, folder, &page);
  EXPECT_EQ(site->proc_id, "Pfarm one");
  EXPECT_EQ(site->batch_type, "Batch");
  EXPECT_EQ(site->log_mgr->Names(), (std::vector<std::string>{"T1", "WATER"}));
  EXPECT_EQ(site->FirstRecord(), EncodeDateTime(2026, 3, 1, 0, 0, 0));
  EXPECT_EQ(site->LastRecord(), EncodeDateTime(2026, 3, 2, 23, 0, 0));
  for (const char* sub : {"mdldata", "csvdata", "batches", "smcdata"}) EXPECT_TRUE(DirectoryExists(folder + "/" + sub));
  EXPECT_EQ(page.caption, "Farm one");
  EXPECT_EQ(page.starts, "2026-03-01 00:00");
  EXPECT_EQ(page.ends, "2026-03-02 23:00");
  EXPECT_TRUE(page.shown);
  EXPECT_EQ(ctx.log_location.site_folder, "farm one");
  site.reset();
  EXPECT_EQ(ctx.log_location.site_folder, "");
}

TEST_F(SiteTest, FolderWithoutSiteIniFails) {
  CreateDirectories(home / "empty");
  try {
    TSite::Create(ctx, home / "empty");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No site.ini file found");
  }
}

TEST_F(SiteTest, OwnTemplateWinsOverGlobal) {
  std::string folder = MakeSite("a");
  home.Write("share/stallminder/Data/smt.dat", "[Report Columns]\r\nT=global\r\n");
  ctx.global_template = std::make_unique<IniFile>(LogDir() + "smt.dat");
  auto site = TSite::Create(ctx, folder);
  EXPECT_EQ(site->Template()->ReadString("Report Columns", "T"), "global");
  site.reset();
  home.Write("sites/a/smt.dat", "[Report Columns]\r\nT=own\r\n");
  site = TSite::Create(ctx, folder);
  EXPECT_EQ(site->Template()->ReadString("Report Columns", "T"), "own");
}

TEST_F(SiteTest, DisplayOffsetFromSettings) {
  EXPECT_DOUBLE_EQ(ComputeDisplayTimeOffset(false, -5), -5 / 24.0);
  EXPECT_EQ(ComputeDisplayTimeOffset(true, -5), 0);
  EXPECT_EQ(ComputeDisplayTimeOffset(true, 30), 0);
  EXPECT_THROW(ComputeDisplayTimeOffset(false, 24), std::runtime_error);
  EXPECT_THROW(ComputeDisplayTimeOffset(false, -24), std::runtime_error);

  std::string folder = MakeSite("b");
  ctx.startup.gmt_offset = 2;
  auto site = TSite::Create(ctx, folder);
  EXPECT_DOUBLE_EQ(RangeLoad(ctx).DisplayTimeOffset, 2 / 24.0);
  EXPECT_DOUBLE_EQ(site->FirstRecord(), EncodeDateTime(2026, 3, 1, 2, 0, 0));
  site.reset();
  ctx.startup.gmt_offset = 25;
  EXPECT_THROW(TSite::Create(ctx, folder), std::runtime_error);
}

// One damaged table costs its own series, not the site, and is said once.
TEST_F(SiteTest, ABadLookupTableIsRefusedAloneAndSaid) {
  std::string folder = MakeSite("c");
  home.Write("sites/c/smcdata/t.smc", "Key,V\r\n1,2\r\nbad,3\r\n");
  home.Write("sites/c/smcdata/u.smc", "Key,W\r\n1,2\r\n");
  ui.messages.clear();
  auto site = TSite::Create(ctx, folder);
  EXPECT_FALSE(site->tables.Find("V"));
  EXPECT_TRUE(site->tables.Find("W"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].find("Lookup table " + folder + "/smcdata/t.smc line 3: \"bad\" is not a whole number"),
            0u)
      << ui.messages[0];
}

// Every record time of the site's data files with its T1 value, a time
// held twice counted twice.
std::multimap<int64_t, double> SiteRecords(const std::string& folder) {
  std::multimap<int64_t, double> records;
  for (const std::string& name : ListFiles(folder, "*.smd")) {
    DataRecords r = DataFileReader(ReadFileBytes(folder + "/" + name)).DecodeAll();
    for (size_t i = 0; i < r.times.size(); ++i) records.emplace(r.times[i], r.columns.at(0).values[i]);
  }
  return records;
}

// Days 2 to 5 at 50 + hour, over a site of days 1 and 2 at 20-22 (MakeSite).
std::string LaterImportCsv() {
  std::string csv = "DATE,TIME,T1,Water\r\n";
  for (int day = 2; day <= 5; ++day)
    for (int h = 0; h < 24; ++h)
      csv += "2026-03-0" + std::to_string(day) + "," + (h < 10 ? "0" : "") + std::to_string(h) + ":00," +
             std::to_string(50 + h) + ",1\r\n";
  return csv;
}

// The site holds exactly what MakeSite and then LaterImportCsv give: every
// hour of every day there once, the newer import's values winning.
void ExpectLaterImportWhole(const std::string& folder) {
  const std::multimap<int64_t, double> records = SiteRecords(folder);
  ASSERT_EQ(records.size(), 5u * 24);
  const int64_t march1 = 1772323200;  // 2026-03-01 00:00 UTC
  for (int day = 0; day < 5; ++day)
    for (int h = 0; h < 24; ++h) {
      auto [first, last] = records.equal_range(march1 + day * 86400 + h * 3600);
      ASSERT_EQ(std::distance(first, last), 1) << day << " " << h;
      EXPECT_EQ(first->second, day == 0 ? 20 + h % 3 : 50 + h);
    }
}

// A commit stopped after k renames (a crash between them) is finished by
// the next opening of the site, and the user told once.
TEST_F(SiteTest, AnInterruptedImportIsFinishedByTheNextOpening) {
  for (int k : {1, 3, 4}) {
    SCOPED_TRACE(k);
    const std::string name = "k" + std::to_string(k);
    const std::string folder = MakeSite(name);
    CsvImportOptions options;
    int renamed = 0;
    options.after_commit_rename = [&] {
      if (++renamed == k) throw std::runtime_error("stopped");
    };
    EXPECT_THROW(ImportCsvFile(home.Write(name + "b.csv", LaterImportCsv()), folder, options), std::runtime_error);
    ASSERT_TRUE(HasInterruptedCommit(folder));

    ui.messages.clear();
    auto site = TSite::Create(ctx, folder);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], "An interrupted import into " + name + " was finished: " + std::to_string(4 - k) +
                                  (4 - k == 1 ? " day file moved" : " day files moved"));
    EXPECT_FALSE(PathExists(folder + "/.import-stage"));
    EXPECT_EQ(site->LastRecord(), EncodeDateTime(2026, 3, 5, 23, 0, 0));
    ExpectLaterImportWhole(folder);
    site.reset();
    TSite::Create(ctx, folder);
    EXPECT_EQ(ui.messages.size(), 1u);  // said once
  }
}

// A rename that fails while an interrupted commit is finished (a full disk,
// an I/O error) is no damaged journal: the stage still holds day files the
// site lacks, so it stays with its journal, the opening fails saying so,
// and a later opening finishes the import.
TEST_F(SiteTest, AFailureWhileFinishingAnImportKeepsItsStageForTheNextOpening) {
  const std::string folder = MakeSite("f");
  CsvImportOptions options;
  options.after_commit_rename = [] { throw std::runtime_error("stopped"); };
  EXPECT_THROW(ImportCsvFile(home.Write("fb.csv", LaterImportCsv()), folder, options), std::runtime_error);

  // Something in the way of the third rename left to do.
  std::vector<std::string> staged;
  for (const std::string& line : ReadLines(folder + "/.import-stage/commit.journal"))
    if (line.rfind("M ", 0) == 0 && FileExists(folder + "/.import-stage/" + line.substr(2)))
      staged.push_back(line.substr(2));
  ASSERT_EQ(staged.size(), 3u);
  const std::string blocker = folder + "/" + staged[2];
  home.Write("sites/f/" + staged[2] + "/in the way", "x");

  ui.messages.clear();
  try {
    TSite::Create(ctx, folder);
    ADD_FAILURE() << "opened a half-finished import";
  } catch (const std::runtime_error& e) {
    const std::string said = e.what();
    EXPECT_EQ(said.find("An interrupted import into f could not be finished (Cannot write " + blocker + ": "), 0u)
        << said;
    EXPECT_NE(said.find("the next opening of the site finishes it"), std::string::npos) << said;
  }
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(HasInterruptedCommit(folder));
  EXPECT_TRUE(FileExists(folder + "/.import-stage/" + staged[2]));

  RemoveFolderTree(blocker);
  auto site = TSite::Create(ctx, folder);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "An interrupted import into f was finished: 1 day file moved");
  EXPECT_FALSE(PathExists(folder + "/.import-stage"));
  ExpectLaterImportWhole(folder);
}

// What writers killed before this program started left in a site (a batch
// file's and the download state's temporaries, a stage that never got its
// journal) goes at the next opening; nothing goes while a writer holds the
// site, nor what a writer of now may still be writing.
TEST_F(SiteTest, OpeningSweepsWhatKilledWritersLeftUnlessTheSiteIsBusy) {
  const std::string folder = MakeSite("s");
  const std::string batch_leftover = home.Write("sites/s/batches/.H1-1.bch.Ab3xYz.smtmp", "half a batch");
  const std::string state_leftover = home.Write("sites/s/.smdownload.ini.Qw9rTy.smtmp", "half a state");
  const std::string young = home.Write("sites/s/.smuser.ini.Zx8cVb.smtmp", "being written");
  home.Write("sites/s/.import-stage/Ps-2026-03-09-0000.smd", "staged, never committed");
  for (const std::string& path : {batch_leftover, state_leftover, folder + "/.import-stage"}) {
    struct utimbuf long_ago {1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &long_ago), 0) << path;
  }
  const auto before = SiteRecords(folder);
  {
    FolderLock writer(folder);
    TSite::Create(ctx, folder);
    EXPECT_TRUE(FileExists(batch_leftover));
    EXPECT_TRUE(PathExists(folder + "/.import-stage"));
  }
  TSite::Create(ctx, folder);
  EXPECT_FALSE(PathExists(batch_leftover));
  EXPECT_FALSE(PathExists(state_leftover));
  EXPECT_FALSE(PathExists(folder + "/.import-stage"));
  EXPECT_TRUE(FileExists(young));
  EXPECT_EQ(SiteRecords(folder), before);
}

// A journal that cannot be read whole was never acted on: the stage goes
// and the site keeps what it held.
TEST_F(SiteTest, ADamagedImportJournalIsRolledBack) {
  const std::string folder = MakeSite("d");
  const auto before = SiteRecords(folder);
  home.Write("sites/d/.import-stage/Pd-2026-03-09-0000.smd", "staged");
  home.Write("sites/d/.import-stage/commit.journal", "stage journal 1\nM Pd-2026-03-09-0000.smd\n");
  ui.messages.clear();
  auto site = TSite::Create(ctx, folder);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].find("An interrupted import into d was rolled back: its journal "), 0u) << ui.messages[0];
  EXPECT_NE(ui.messages[0].find("ends before its end line"), std::string::npos) << ui.messages[0];
  EXPECT_FALSE(PathExists(folder + "/.import-stage"));
  EXPECT_EQ(SiteRecords(folder), before);
}

TEST_F(SiteTest, MissingDescriptionStillOpensWithEmptyCatalogue) {
  std::string folder = MakeSite("d");
  std::filesystem::remove(folder + "/Pd.ste");
  home.Write("sites/d/site.ini", "[Site]\r\nProcID=Pd\r\nProcID=ignored\r\n\x01\x02junk\r\n[Site]\r\nBatchType=Flock\r\n");
  ui.message_answers.clear();
  auto site = TSite::Create(ctx, folder);
  EXPECT_TRUE(site->log_mgr->Names().empty());
  EXPECT_EQ(site->FirstRecord(), 0);
  EXPECT_EQ(site->proc_id, "Pd");          // the first key wins
  EXPECT_EQ(site->batch_type, "Batch");    // the second [Site] section is not read
  ASSERT_EQ(ui.messages.size(), 1u);       // no error log in this context: shown
  EXPECT_NE(ui.messages[0].find("Site file not found"), std::string::npos) << ui.messages[0];
}

TEST_F(SiteTest, OutsideProgramsStartThroughTheHost) {
  std::string folder = MakeSite("e");
  auto site = TSite::Create(ctx, folder);
  setenv("VISUAL", "myeditor", 1);
  site->EditSiteIni();
  unsetenv("VISUAL");
  site->RunNodax();  // the companion program is not installed: nothing happens
  home.Write("bin/NodaxXP", "");
  ctx.startup.nodax_exe = home / "bin/NodaxXP";
  site->RunNodax();
  EXPECT_EQ(ui.events, (std::vector<std::string>{"start: myeditor " + folder + "/site.ini",
                                                 "start: " + (home / "bin/NodaxXP") + " -X " + folder + "/Pe.ste"}));
  auto source = site->CreateSourceLogMgr(DefaultDataSource(folder + "/", "Pe"));
  EXPECT_EQ(source->Names().size(), 2u);
}

}  // namespace
}  // namespace sm
