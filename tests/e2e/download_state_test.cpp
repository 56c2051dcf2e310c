// A download that never leaves the user with stale data: whatever the farm
// or its server did between two runs (a day file that grew, a file named
// for a far-future time, a listing cut short, a file that is gone, a
// listing without sizes and dates), the next healthy run makes the user's
// folder equal to the farm's.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/files.h"
#include "core/ini_file.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/data_file_batch.h"
#include "download/download_state.h"
#include "download/name_scrambler.h"
#include "download/publisher_keys.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "download_fixture.h"

namespace sm::test {
namespace {

class DownloadStateTest : public DownloadFixture {
 protected:
  std::string LastDayFile() const { return ListFiles(FarmSite(), "*.smd").back(); }
  // Answers the data folder's listing pages with only the lines `keep`
  // leaves (a cut or a plainer listing).
  void ServeListingAs(const std::function<std::string(const std::string& page)>& rewrite) {
    const std::string data = "/" + ScrambleName(kSite) + "/" + ScrambleName("data") + "/";
    server.SetIntercept([this, data, rewrite](const httplib::Request& req, httplib::Response& res) {
      if (req.path != data + "grelmdir.html" && req.path != data && req.path != data + "index.html") return false;
      res.set_content(rewrite(Slurp(RootPath(data + "grelmdir.html"))), "text/html");
      return true;
    });
  }
};

enum class Change { GrownDay, FarFuture, CutListing, Undated };

class StaleDataTest : public DownloadStateTest, public ::testing::WithParamInterface<Change> {};

TEST_P(StaleDataTest, TheNextRunLeavesTheUserWithTheFarmsData) {
  MakeFarm(3);
  ASSERT_EQ(Download().error, "");
  const std::string last = LastDayFile();
  switch (GetParam()) {
    case Change::GrownDay:
      // The same name, more records.
      AppendToFile(FarmSite() + "/" + last, std::string(500, 'r'));
      break;
    case Change::FarFuture:
      // A logger with a wrong clock; later a day of the right time.
      WriteFileAtomically(FarmSite() + "/1dmo-9999-12-31-2359.smd", "wrong clock");
      Publish();
      ASSERT_EQ(Download().error, "");
      WriteFileAtomically(FarmSite() + "/1dmo-2026-12-12-0000.smd", "a later day");
      break;
    case Change::CutListing: {
      for (const char* day : {"1dmo-2026-12-12-0000.smd", "1dmo-2026-12-12-1200.smd", "1dmo-2026-12-12-1800.smd"})
        WriteFileAtomically(FarmSite() + "/" + day, day);
      Publish();
      // A page cut short: two of the new days are not seen by this run.
      ServeListingAs([](const std::string& page) {
        std::string cut;
        for (const std::string& line : SplitLines(page))
          if (line.find(ScrambleName("1dmo-2026-12-12-1200.smd")) == std::string::npos &&
              line.find(ScrambleName("1dmo-2026-12-12-1800.smd")) == std::string::npos)
            cut += line + "\n";
        return cut;
      });
      const RunResult cut_run = Download();
      EXPECT_EQ(cut_run.Count("Downloaded : 1dmo-2026-12-12-0000.smd"), 1);
      EXPECT_EQ(cut_run.Count("Downloaded : 1dmo-2026-12-12-1800.smd"), 0);
      server.SetIntercept({});
      break;
    }
    case Change::Undated:
      // A server whose listing shows names only: the day still being
      // logged is fetched again, the others are not.
      ServeListingAs([](const std::string& page) {
        std::string plain;
        for (const std::string& line : SplitLines(page)) {
          const size_t end = line.find("</a>");
          plain += (end == std::string::npos ? line : line.substr(0, end + 4)) + "\n";
        }
        return plain;
      });
      AppendToFile(FarmSite() + "/" + last, std::string(500, 'r'));
      break;
  }
  Publish();
  const RunResult next = Download();
  EXPECT_EQ(next.error, "");
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  const auto data_fetched = [](const RunResult& r) {
    std::vector<std::string> fetched;
    for (const std::string& line : r.log)
      if (line.rfind("Downloaded : ", 0) == 0 && line.find(".smd") != std::string::npos) fetched.push_back(line);
    return fetched;
  };
  // The grown day alone; without dates in the listing, again on each run.
  if (GetParam() == Change::GrownDay || GetParam() == Change::Undated)
    EXPECT_EQ(data_fetched(next), std::vector<std::string>{"Downloaded : " + last});
  if (GetParam() == Change::GrownDay) EXPECT_EQ(data_fetched(Download()), std::vector<std::string>{});
  if (GetParam() == Change::Undated) EXPECT_EQ(data_fetched(Download()), std::vector<std::string>{"Downloaded : " + last});
  // The mark is never dated past a sane clock.
  EXPECT_LT(LastSMDDownload(), EncodeDate(9999, 1, 1));
}

std::string ChangeName(const ::testing::TestParamInfo<Change>& info) {
  static const char* const kNames[] = {"GrownDay", "FarFuture", "CutListing", "Undated"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Changes, StaleDataTest,
                         ::testing::Values(Change::GrownDay, Change::FarFuture, Change::CutListing, Change::Undated),
                         ChangeName);

// A file the server lists but cannot deliver is asked for once per run and
// logged once with why; it stays pending, and the rest of the site goes on.
TEST_F(DownloadStateTest, AMissingFileCostsOneRequestAndStaysPending) {
  MakeFarm(1);
  WriteFileAtomically(FarmSite() + "/1dmo-2026-12-12-0000.smd", "gone soon");
  Publish();
  DeleteFile(RootPath(DataPath("1dmo-2026-12-12-0000.smd")));
  TIniReg(home / "registry.ini", "Settings").WriteInteger("HTTPGetRetries", 5);
  const RunResult r = Download();
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.FailedReason("1dmo-2026-12-12-0000.smd"), "404 Not Found");
  const std::vector<std::string> requests = server.Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET " + DataPath("1dmo-2026-12-12-0000.smd")), 1);
  // No news page published: one request for it too.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /smnews.htm"), 1);
  EXPECT_FALSE(DownloadState::Load(SiteDir()).data.at("1dmo-2026-12-12-0000.smd").whole);
}

// A site.ini without Version is at version 1 on both sides; a site without
// [Airspaces] is whole all the same. A second run fetches no site file
// and leaves the user's smuser.ini alone.
TEST_F(DownloadStateTest, ASiteWithoutVersionOrAirspacesArrivesOnceAndKeepsTheUsersFile) {
  MakeFarm(1);
  IniFile site(FarmSite() + "/site.ini");
  site.DeleteKey("Site", "Version");
  site.EraseSection("Airspaces");
  site.Save();
  Publish();
  EXPECT_TRUE(FileExists(RootPath(DataPath("site1.ini"))));
  const RunResult first = Download();
  EXPECT_EQ(first.Count("Downloaded : site1.ini"), 1);
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  WriteFileAtomically(SiteDir() + "/smuser.ini", "[Site]\r\nmine=1\r\n");
  const RunResult second = Download();
  EXPECT_EQ(second.Count("Downloading : site1.ini"), 0);
  EXPECT_EQ(Slurp(SiteDir() + "/smuser.ini"), "[Site]\r\nmine=1\r\n");
  EXPECT_FALSE(FileExists(SiteDir() + "/smuser.bak"));
}

// After a new site.ini arrived, a site description that failed is fetched
// by the next runs until it arrives; forcing fetches every site file again.
TEST_F(DownloadStateTest, SiteFilesAreFetchedUntilEachHasArrived) {
  MakeFarm(1);
  ASSERT_EQ(Download().error, "");
  IniFile site(FarmSite() + "/site.ini");
  site.WriteInteger("Site", "Version", 5);
  site.Save();
  Publish();
  const std::string ste = DataPath("1dmo.ste");
  server.SetIntercept([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path != ste) return false;
    res.status = 503;
    return true;
  });
  const RunResult failing = Download();
  EXPECT_EQ(failing.Count("Downloaded : site5.ini"), 1);
  EXPECT_EQ(failing.FailedReason("1dmo.ste"), "503 Service Unavailable");
  server.SetIntercept({});
  const RunResult healed = Download();
  EXPECT_EQ(healed.Count("Downloading : site5.ini"), 0);
  EXPECT_EQ(healed.Count("Downloaded : 1dmo.ste"), 1);
  EXPECT_EQ(Download().Count("Downloading : 1dmo.ste"), 0);
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

// What a killed run left behind goes at the next run; a data file whose
// name is as long as a name may be still gets a temporary name.
TEST_F(DownloadStateTest, LeftoversGoAndLongNamesArrive) {
  MakeFarm(1);
  const std::string name = "1dmo-2026-12-12-0000" + std::string(254 - 24, 'x') + ".smd";
  ASSERT_EQ(name.size(), 254u);
  WriteFileAtomically(FarmSite() + "/" + name, "long");
  Publish();
  WriteFileAtomically(SiteDir() + "/.smdl-Ab12Cd", "left by a killed run");
  const RunResult r = Download();
  EXPECT_EQ(r.Count("Downloaded : " + name), 1);
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  for (const auto& e : std::filesystem::directory_iterator(SiteDir()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// Each publisher draws its own keys: the same site published twice gives
// files that differ, and only the access records carry a key. Publishing
// for a second user keeps the first; publishing again reuses the key.
TEST_F(DownloadStateTest, KeysAreDrawnPerPublisherAndKeptBesideTheTree) {
  MakeFarm(1);
  const std::string keys = DefaultKeysFile(farm / "root");
  EXPECT_EQ(keys, farm / "root.keys");
  EXPECT_EQ(std::filesystem::status(keys).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const std::string day = ListFiles(FarmSite(), "*.smd").front();
  const std::string first = Slurp(RootPath(DataPath(day)));

  TempDir other;
  PublishOptions options;
  options.root = other / "root";
  options.host = server.HostPort();
  options.user = "second";
  options.password = "pw2";
  PublishSites({FarmSite()}, options);
  EXPECT_NE(Slurp(other / "root" + DataPath(day)), first);

  options.root = farm / "root";
  PublishSites({FarmSite()}, options);
  EXPECT_EQ(Slurp(RootPath(DataPath(day))), first);  // the same key again
  const std::vector<AccessListRecord> records = ReadAccessList(TCrypt(kAccessListKey).DecryptChecked(
      Slurp(RootPath("/" + ScrambleName(kSite) + "/" + ScrambleName("acc.dat")))));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].user, kDefaultUserName);
  EXPECT_EQ(records[1].user, "second");
  EXPECT_EQ(Download().error, "");  // the first user still reads the site
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  for (const auto& e : std::filesystem::recursive_directory_iterator(farm / "root"))
    EXPECT_EQ(e.path().string().find(".keys"), std::string::npos);
}

// A state that does not read as one is never rewritten: the site is not
// brought up to date, and says why.
TEST_F(DownloadStateTest, AnUnreadableStateIsLeftAlone) {
  MakeFarm(1);
  const std::string path = SiteDir() + "/" + kDownloadStateFile;
  WriteFileAtomically(path, "something else\r\n");
  const RunResult r = Download();
  EXPECT_EQ(r.Count("Error :  Demo1 - Cannot read the download state " + path), 1);
  EXPECT_EQ(Slurp(path), "something else\r\n");
  EXPECT_TRUE(ListFiles(SiteDir(), "*.smd").empty());
}

// A data file a crash cut short, or one the user removed, is fetched again.
TEST_F(DownloadStateTest, ALocalFileOfAnotherSizeOrNoneIsFetchedAgain) {
  MakeFarm(2);
  ASSERT_EQ(Download().error, "");
  const std::vector<std::string> days = ListFiles(SiteDir(), "*.smd");
  ASSERT_GE(days.size(), 2u);
  WriteFileAtomically(SiteDir() + "/" + days[0], "");
  DeleteFile(SiteDir() + "/" + days[1]);
  const RunResult r = Download();
  EXPECT_EQ(r.Count("Downloaded : " + days[0]), 1);
  EXPECT_EQ(r.Count("Downloaded : " + days[1]), 1);
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sm::test
