/*
 * Tests of the log manager, which catalogues a site's series from its data sources. They cover
 * kind codes taken from LDT values, the default source built from the site folder, files dated
 * past the fake clock being kept out of the span, malformed source strings being reported and
 * skipped, several sources joining one catalogue, and the errors raised when no source opened.
 * Each test builds a site folder through the fixture, then constructs TMyLogMgr over the test
 * context. It then checks the catalogue, the span, the fake UI's messages and the error log's
 * lines.
 */
#include <gtest/gtest.h>

#include "core/files.h"
#include "logdata/log_mgr.h"
#include "logdata/site_log.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::Describe;
using test::MakeSite;
using test::Records;
using test::Utc;

// Only the low byte counts: 0x130 gives the same as 0x30, and 0x210 the same as 0x10. Within that
// byte, the high nibble picks a family and the low nibble can pick a member, as 0x10, 0x11 and
// 0x12 do. 0x40 upward and negative values give "?".
TEST(KindCode, FromTheLowByteOfTheLdtValue) {
  struct Case {
    int ldt;
    const char* code;
  } cases[] = {{0x00, "N"},  {0x0F, "N"},  {0x10, "OV"}, {0x11, "OO"}, {0x12, "O"},   {0x1F, "O"},
               {0x20, "SN"}, {0x21, "ST"}, {0x22, "S"},  {0x2F, "S"},  {0x30, "A"},   {0x3F, "A"},
               {0x40, "?"},  {0xFF, "?"},  {0x130, "A"}, {0x210, "OV"}, {-1, "?"}};
  // Streaming c.ldt labels a failed expectation with the value that produced it.
  for (const Case& c : cases) EXPECT_EQ(KindCode(c.ldt), c.code) << c.ldt;
}

// Each test gets a fresh TestContext, so its folder, messages and error log start empty. ctx is
// bound only after t exists because members initialise in declaration order.
class LogMgrTest : public ::testing::Test {
 protected:
  test::TestContext t;
  AppContext& ctx = *t.ctx;
};

TEST_F(LogMgrTest, DefaultSourceCataloguesTheSiteUpperCasedAndLooksNamesUpWithoutCase) {
  auto site = MakeSite(t.dir, "Farm 1", Describe({{"Temp in", "T1", 0x30, "C"}, {"Fan", "F1", 0x21, ""},
                                                  {"temp IN", "T2", 0x10, ""}}));
  site.WriteDay(Records({Utc(2024, 3, 1, 6)}, {{"T1", {20}}}));
  TMyLogMgr mgr(ctx, t.dir / "Farm 1", "Farm 1", {}, false);
  EXPECT_EQ(mgr.Folder(), t.dir / "Farm 1/");
  // Names are upper-cased and duplicates stay, so "Temp in" and "temp IN" both appear as "TEMP
  // IN".
  EXPECT_EQ(mgr.Names(), (std::vector<std::string>{"TEMP IN", "FAN", "TEMP IN"}));
  EXPECT_EQ(mgr.IDs(), (std::vector<std::string>{"T1", "F1", "T2"}));
  EXPECT_EQ(mgr.Kinds(), (std::vector<std::string>{"A", "ST", "OV"}));
  // The lookup ignores case and finds the first match, index 0, never the duplicate at 2.
  EXPECT_EQ(mgr.IndexOf("temp in"), 0);
  EXPECT_EQ(mgr.IndexOf("fan"), 1);
  EXPECT_EQ(mgr.IndexOf("heater"), -1);
  EXPECT_EQ(mgr.KindOf(1), "ST");
  // Asking past the last of the three series gives an empty kind rather than an error.
  EXPECT_EQ(mgr.KindOf(3), "");
  // SeriesName keeps the description's own case, unlike Names.
  EXPECT_EQ(mgr.SeriesName(0), "Temp in");
  EXPECT_EQ(mgr.RangeSelector(), 2);
  EXPECT_GT(mgr.Start(), 45000);
  EXPECT_TRUE(t.ui.messages.empty());
}

// The clock reads 2026-12-11 08:00 UTC: a file dated more than a day after
// it (a stray from a download) stays out of the span, noted once in the
// error log without a message box; one within the day counts.
TEST_F(LogMgrTest, FilesDatedPastTheClockAreLeftOutOfTheSpanAndNotedOnce) {
  // The clock reads 12-11 08:00, so 12-12 07:59 lies within a day and ends the span, while 08:01
  // lies past it.
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}}));
  site.WriteDay(Records({Utc(2026, 3, 1, 6)}, {{"T1", {20}}}));
  site.WriteDay(Records({Utc(2026, 12, 12, 7, 59)}, {{"T1", {21}}}));
  const std::string stray = site.WriteDay(Records({Utc(2026, 12, 12, 8, 1)}, {{"T1", {22}}})).at(0);
  const std::string far = site.WriteDay(Records({Utc(9999, 3, 24)}, {{"T1", {23}}})).at(0);
  // Opening twice shows that each stray file is noted once, not once per opening.
  for (int opening = 0; opening < 2; ++opening) {
    TMyLogMgr mgr(ctx, site.path, "P", {}, false);
    EXPECT_EQ(mgr.Start(), EncodeDateTime(2026, 3, 1, 6, 0, 0));
    EXPECT_EQ(mgr.End(), EncodeDateTime(2026, 12, 12, 7, 59, 0));
  }
  EXPECT_TRUE(t.ui.messages.empty());
  const std::string note = ": left out: dated more than a day past the computer's clock";
  const std::string tag = "[/] {Handled} ";
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{tag + site.path + stray + note, tag + site.path + far + note}));
}

// A source is comma-separated: folder, mask, site file, kind. Fewer than four fields gives "ini
// file error", and a mask other than the *.smd form gives "Invalid Extension". A relative folder
// is joined to the site folder and backslashes become slashes. An empty site file or a kind other
// than ste gives "Invalid Params".
TEST_F(LogMgrTest, BadSourcesAreReportedAndSkipped) {
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}}));
  const std::string f = site.path;
  struct Case {
    std::string source;
    std::string message;
  } cases[] = {
      {",*.smd,P.ste", "Datasource Error - ini file error : ,*.smd,P.ste"},
      {",*.LOG,P.ste,ste", "Datasource Error - Invalid Extension : *.LOG"},
      {",data.sm?,P.ste,ste", "Datasource Error - Invalid Extension : data.sm?"},
      {",*.smd.*,P.ste,ste", "Datasource Error - Invalid Extension : *.smd.*"},
      {"C:\\logs,*.smd,x.ste,ste", "Datasource Error - Site file not found : C:/logs/x.ste"},
      {"sub,*.smd,x.ste,ste", "Datasource Error - Site file not found : " + f + "sub/x.ste"},
      {",*.smd,,ste", "Datasource Error - Invalid Params : " + f + " *.smd   ste"},
      {",*.smd,P.ste,dll", "Datasource Error - Invalid Params : " + f + " *.smd P.ste dll"},
  };
  for (const Case& c : cases) {
    t.ui.messages.clear();
    // A failed source leaves Handle and Width at 0 and shows exactly one message.
    TMyLogMgr mgr(ctx, f, "P", {c.source}, false);
    EXPECT_EQ(mgr.Handle(), 0) << c.source;
    EXPECT_EQ(mgr.Width(), 0);
    EXPECT_EQ(t.ui.messages, std::vector<std::string>{c.message}) << c.source;
  }
  // A manager that is not quiet logs its failure with the Abort tag.
  EXPECT_EQ(t.Logged().back(), "[/] {Abort} Datasource Error - Invalid Params : " + f + " *.smd P.ste dll");
}

TEST_F(LogMgrTest, LogMasksNeedOldLogExtOrAddLogSrcAndQuietManagersOnlyLog) {
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}}));
  // The last argument true makes the manager quiet: the refusal is only logged, tagged Handled,
  // and no message appears.
  TMyLogMgr refused(ctx, site.path, "P", {",*.log,P.ste,ste"}, true);
  EXPECT_EQ(refused.Handle(), 0);
  EXPECT_TRUE(t.ui.messages.empty());
  EXPECT_EQ(t.Logged().back(), "[/] {Handled} Datasource Error - Invalid Extension : *.log");
  ctx.startup.old_log_ext = true;
  TMyLogMgr taken(ctx, site.path, "P", {",*.log,P.ste,ste"}, true);
  EXPECT_NE(taken.Handle(), 0);
}

// A mask that matches no file adds nothing and shows no message. The malformed "bad" is reported
// while the later sources still load. Names follow source order: TEMP from the smd files, then
// WEIGHT from the csv header.
TEST_F(LogMgrTest, SourcesJoinOneGroupAndAFailedOneDoesNotStopTheOthers) {
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}}));
  t.dir.Write("P/mdldata/m.mdl", "Date,Weight\r\n2024-01-10,40\r\n");
  TMyLogMgr mgr(ctx, site.path, "P", {"mdldata,nothing.mdl, ,csv,ignored", "bad", ",*.smd,P.ste,ste",
                                      "mdldata,m.mdl, ,csv"},
                false);
  EXPECT_EQ(mgr.Names(), (std::vector<std::string>{"TEMP", "WEIGHT"}));
  EXPECT_EQ(t.ui.messages, std::vector<std::string>{"Datasource Error - ini file error : bad"});
}

TEST_F(LogMgrTest, WithoutASourceGuardedOperationsFailWithEmptyDataSource) {
  TMyLogMgr mgr(ctx, t.dir / "none", "none", {}, true);
  EXPECT_EQ(mgr.Handle(), 0);
  EXPECT_EQ(mgr.Width(), 0);
  std::vector<double> v;
  std::vector<uint8_t> s;
  // Each of these guarded calls must throw "Empty data-source", while NextRow and Cleanup return 0
  // and Close returns quietly.
  for (auto op : std::vector<std::function<void()>>{[&] { mgr.Start(); }, [&] { mgr.End(); },
                                                    [&] { mgr.SeriesName(0); }, [&] { mgr.SeriesLDT(0); },
                                                    [&] { mgr.InitExpansion(900, v, s, 0); }}) {
    try {
      op();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Empty data-source");
    }
  }
  EXPECT_EQ(mgr.NextRow(), 0);
  EXPECT_EQ(mgr.Cleanup(0), 0);
  mgr.Close();
}

TEST_F(LogMgrTest, CatalogueDumpWithTheLetterL) {
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}, {"Fan", "F1", 0x21, ""}}));
  TMyLogMgr quiet(ctx, site.path, "P", {}, true);
  EXPECT_FALSE(FileExists(site.path + "logmgrseries.txt"));
  // The dump is written only with command_line.catalogue_dump set: one upper-cased name per line,
  // CRLF-ended.
  ctx.command_line.catalogue_dump = true;
  TMyLogMgr dumped(ctx, site.path, "P", {}, true);
  EXPECT_EQ(test::Slurp(site.path + "logmgrseries.txt"), "TEMP\r\nFAN\r\n");
}

TEST_F(LogMgrTest, SiteOpeningUsesDataSourcesOfSiteIni) {
  // [DataSources] entries are taken in file order, b before a, so WEIGHT precedes TEMP.
  auto site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}}),
                       "[DataSources]\r\nb=mdldata,*.mdl, ,csv\r\na=,*.smd,P.ste,ste\r\n");
  t.dir.Write("P/mdldata/m.mdl", "Date,Weight\r\n2024-01-10,40\r\n");
  auto mgr = OpenSiteLogMgr(ctx, site.path);
  EXPECT_EQ(mgr->Names(), (std::vector<std::string>{"WEIGHT", "TEMP"}));
  try {
    OpenSiteLogMgr(ctx, t.dir / "nowhere");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No site.ini file found");
  }
}

}  // namespace
}  // namespace sm
