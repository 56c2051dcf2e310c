#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/files.h"
#include "core/formats.h"
#include "overview/finding_text.h"
#include "overview/overview.h"
#include "site/site_registration.h"
#include "site_fixture.h"
#include "support/csv_site.h"

namespace sm {
namespace {

// The clock reads 2026-12-11 08:00.
class OverviewTest : public test::SiteFixture, public ::testing::Test {
 protected:
  std::string MakeSite(const std::string& name, TDateTime first, int days, const std::vector<std::string>& series,
                       const std::function<std::string(const std::string&, TDateTime)>& value) {
    return test::MakeCsvSite(home, name, first, days, series, value);
  }

  std::vector<std::string> Lines(const OverviewOptions& options = {}) {
    std::vector<std::string> lines;
    for (const Finding& f : ComputeOverview(ctx, options))
      lines.push_back(f.site + "|" + f.airspace + "|" + KindName(f.kind) + "|" + f.item + "|" + f.value + "|" +
                      f.expected);
    return lines;
  }
};

TEST_F(OverviewTest, ListsCellsOutsideTheBandSilentSeriesStaleAndUnreadableSitesInRegistryOrder) {
  // Farm logs up to 2026-12-10 23:45 and T1 reads 20 throughout. W stops
  // after 2026-12-09 10:00; X exactly a day before the last record, which
  // is silent; Y a quarter later, which is not.
  const TDateTime dec8 = EncodeDate(2026, 12, 8);
  const std::map<std::string, TDateTime> last = {{"T1", dec8 + 3},
                                                 {"W", EncodeDateTime(2026, 12, 9, 10, 0, 0)},
                                                 {"X", EncodeDateTime(2026, 12, 9, 23, 45, 0)},
                                                 {"Y", EncodeDateTime(2026, 12, 10, 0, 0, 0)}};
  std::string farm = MakeSite("Farm", dec8, 3, {"T1", "W", "X", "Y"}, [&](const std::string& s, TDateTime t) {
    return s == "T1" ? "20" : (t <= last.at(s) + 1e-6 ? "5" : "");
  });
  // Band 24-26 for Cold (20 is below), 10 +- 10 % for Hot (20 is above),
  // 19-21 for Fine; one model row stands for every day.
  home.Write("sites/Farm/site.ini",
             "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=Cold,Hot,Fine,Water\r\n"
             "[Report Columns]\r\nCold=@AVE(T1)[1,C,,,,T]\r\nHot=@AVE(T1)[1,C,,,,H]\r\nFine=@AVE(T1)[1,C,,,,K]\r\n"
             "Water=@AVE(W)[1]\r\n");
  home.Write("sites/Farm/mdldata/target.mdl",
             "Date,T,TLow,THigh,H,K,KLow,KHigh\r\n2026-12-01,25,24,26,10,20,19,21\r\n");
  RegisterSite(ctx, farm);

  // Old last logged 2026-12-02 23:45, more than two days before the clock.
  RegisterSite(ctx, MakeSite("Old", EncodeDate(2026, 12, 1), 2, {"T1"},
                             [](const std::string&, TDateTime) { return "20"; }));

  // Bare holds a data file but no site files; Empty was never downloaded
  // into; Damaged cannot make its model folder, a file of that name.
  home.Write("sites/Bare/x.smd", "");
  ctx.Section("Sites\\Bare").WriteString("Path", home / "sites/");
  CreateDirectories(home / "sites/Empty");
  ctx.Section("Sites\\Empty").WriteString("Path", home / "sites/");
  std::string damaged = MakeSite("Damaged", dec8, 3, {"T1"}, [](const std::string&, TDateTime) { return "20"; });
  RemoveFolderTree(damaged + "/mdldata");
  home.Write("sites/Damaged/mdldata", "");
  RegisterSite(ctx, damaged);

  std::vector<std::string> expected = {
      "Farm||silent|W|2026-12-09 10:00|",
      "Farm||silent|X|2026-12-09 23:45|",
      "Farm|House|low|Cold|20.0|24.00-26.00",
      "Farm|House|high|Hot|20.0|9.00-11.00",
      "Old||stale||2026-12-02 23:45|",
      "Bare||unreadable||missing site files|",
      "Damaged||unreadable||Cannot create folder " + damaged + "/mdldata/: File exists|",
  };
  EXPECT_EQ(Lines(), expected);

  // The 7-day view, shortened to Farm's live batch, reads 20 as well.
  OverviewOptions week;
  week.view = "7";
  EXPECT_EQ(Lines(week), expected);
}

TEST_F(OverviewTest, AFreshSiteWithinItsBandHasNothingToSay) {
  RegisterSite(ctx, MakeSite("Farm", EncodeDate(2026, 12, 8), 3, {"T1"},
                             [](const std::string&, TDateTime) { return "20"; }));
  // The first model file by name is the one compared with: 20 lies in
  // a.mdl's band and far below b.mdl's.
  home.Write("sites/Farm/site.ini", "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\n"
                                     "ReportCols=T1\r\n[Report Columns]\r\nT1=@AVE(T1)[1,,,,,T1]\r\n");
  home.Write("sites/Farm/mdldata/a.mdl", "Date,T1\r\n2026-12-01,20\r\n");
  home.Write("sites/Farm/mdldata/b.mdl", "Date,T1\r\n2026-12-01,50\r\n");
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// A model file that cannot be read is said for the airspace, not taken as
// a target of 0 (which would make every cell high).
TEST_F(OverviewTest, AnUnreadableModelFileIsSaidForItsAirspace) {
  RegisterSite(ctx, MakeSite("Farm", EncodeDate(2026, 12, 8), 3, {"T1"},
                             [](const std::string&, TDateTime) { return "20"; }));
  std::string model = home.Write("sites/Farm/mdldata/a.mdl", "When,T1\r\n2026-12-01,20\r\n");
  EXPECT_EQ(Lines(), std::vector<std::string>{"Farm|Farm|unreadable||" + model +
                                              ":1: the header must begin with Date; no model data loaded|"});
}

// Sites are worked on two at a time, yet given in registry order; a
// progress answer of false stops the run after the site just given, and
// what opening a site would have said goes to the notes, not lost.
TEST_F(OverviewTest, StopsWhenProgressSaysSoAndKeepsWhatSitesWouldHaveSaid) {
  auto flat = [](const std::string&, TDateTime) { return "20"; };
  home.Write("sites/smt.dat", "");  // a template without the column
  for (const std::string name : {"A", "B", "C", "D"}) {
    MakeSite(name, EncodeDate(2026, 12, 1), 2, {"T1"}, flat);
    home.Write("sites/" + name + "/site.ini", "[Site]\r\nProcID=" + name +
                                                  "\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=Ghost\r\n");
    RegisterSite(ctx, home / ("sites/" + name));
  }
  std::vector<std::string> stale(4);
  for (size_t i = 0; i < stale.size(); ++i) stale[i] = std::string(1, char('A' + i)) + "||stale||2026-12-02 23:45|";
  EXPECT_EQ(Lines(), stale);

  std::vector<std::pair<size_t, size_t>> told;
  OverviewOptions options;
  options.progress = [&](size_t done, size_t total) {
    told.emplace_back(done, total);
    return done < 2;
  };
  OverviewRun run(ctx, options);
  std::vector<std::string> sites;
  EXPECT_FALSE(run.Run([&](const Finding& f) { sites.push_back(f.site); }));
  EXPECT_EQ(sites, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(told, (std::vector<std::pair<size_t, size_t>>{{1, 4}, {2, 4}}));
  EXPECT_EQ(run.Notes(), (std::vector<std::string>{"Cannot find report column Ghost", "Cannot find report column Ghost"}));
}

// What one site would say is kept up to a bound, then counted.
TEST_F(OverviewTest, ASiteThatWouldSayMuchKeepsTheFirstHundredNotes) {
  home.Write("sites/smt.dat", "");  // a template without the columns
  MakeSite("Farm", EncodeDate(2026, 12, 8), 3, {"T1"}, [](const std::string&, TDateTime) { return "20"; });
  std::string columns;
  for (int i = 0; i < 130; ++i) columns += (i ? ",G" : "G") + std::to_string(i);
  home.Write("sites/Farm/site.ini",
             "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=" + columns + "\r\n");
  RegisterSite(ctx, home / "sites/Farm");
  OverviewRun run(ctx, {});
  EXPECT_TRUE(run.Run([](const Finding&) {}));
  ASSERT_EQ(run.Notes().size(), 101u);
  EXPECT_EQ(run.Notes().front(), "Cannot find report column G0");
  EXPECT_EQ(run.Notes()[99], "Cannot find report column G99");
  EXPECT_EQ(run.Notes().back(), "30 more messages not kept");
}

TEST(FindingText, EachKindInWords) {
  const TDateTime now = EncodeDateTime(2026, 7, 1, 12, 0, 0);
  const struct {
    Finding finding;
    const char* text;
  } cases[] = {
      {{"F", "H", FindingKind::Low, "Temp", "19.1", "20.0-24.0"}, "Temp 19.1, below the band 20.0\u201324.0"},
      {{"F", "H", FindingKind::High, "Temp", "-1.5", "-5.0--2.0"}, "Temp -1.5, above the band -5.0\u2013-2.0"},
      {{"F", "H", FindingKind::High, "Feed", "12", ""}, "Feed 12, above its band"},
      {{"F", "", FindingKind::Silent, "W", "2026-06-29 10:00", ""}, "W: no record since 2026-06-29 10:00"},
      {{"F", "", FindingKind::Stale, "", "2026-06-27 11:00", ""}, "no record for 4 days (the last 2026-06-27 11:00)"},
      {{"F", "", FindingKind::Stale, "", "2026-06-30 11:30", ""}, "no record for 24 hours (the last 2026-06-30 11:30)"},
      {{"F", "", FindingKind::Unreadable, "", "missing site files", ""}, "cannot be read: missing site files"},
  };
  for (const auto& c : cases) EXPECT_EQ(FindingText(c.finding, now), c.text) << c.text;
  EXPECT_LT(FindingRank(FindingKind::Stale), FindingRank(FindingKind::Silent));
  EXPECT_LT(FindingRank(FindingKind::Silent), FindingRank(FindingKind::Low));
}

}  // namespace
}  // namespace sm
