// A download that gives up in time and trusts no listing blindly: a dead
// server costs three time-outs, not one per file; a publisher without a
// template is no failure; a day changed twice within a minute is not
// missed; a killed run's temporary files go; and a publish never hands out
// a second key for a site already served.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files.h"
#include "core/ini_reg.h"
#include "core/leftovers.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/download_state.h"
#include "download/name_scrambler.h"
#include "download/publisher_keys.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "download_fixture.h"

namespace sm::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class DownloadEdgesTest : public DownloadFixture {
 protected:
  std::string AccessList() const { return Slurp(RootPath("/" + ScrambleName(kSite) + "/" + ScrambleName("acc.dat"))); }
};

TEST_F(DownloadEdgesTest, ThreeTimeOutsInARowLeaveTheSiteForTheNextRun) {
  MakeFarm(1);
  ASSERT_EQ(Download().error, "");
  std::vector<std::string> days;
  for (int day = 20; day < 26; ++day) {
    days.push_back("1dmo-2026-12-" + std::to_string(day) + "-0000.smd");
    WriteFileAtomically(FarmSite() + "/" + days.back(), "day " + std::to_string(day));
  }
  Publish();
  // Every new day stalls until released: only the client's time-out ends a wait.
  server.SetIntercept([this](const httplib::Request& req, httplib::Response& res) {
    if (req.path.find(ScrambleName(".smd")) == std::string::npos) return false;
    server.WaitForRelease(30s);
    res.status = 500;
    return true;
  });
  const RunResult stalled = Download();
  server.SetIntercept({});
  server.Release();
  int tried = 0;
  for (const std::string& day : days) tried += stalled.Count("Downloading : " + day);
  EXPECT_EQ(tried, 3);
  const std::string reason = "stopped after 3 time-outs in a row; the rest comes with the next run";
  EXPECT_EQ(stalled.Count("Stopped : " + reason), 1);
  EXPECT_EQ(stalled.problems, std::vector<std::string>{"Demo1: " + reason});
  // The run itself went on to its end.
  EXPECT_EQ(stalled.Count("Disconnecting from server..."), 1);

  const RunResult healthy = Download();
  EXPECT_TRUE(healthy.problems.empty());
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

// A site published by someone who has no template (made by an import
// alone): every run brings the data and ends well, noting the template once.
TEST_F(DownloadEdgesTest, ATemplateTheServerDoesNotHoldIsNoFailure) {
  MakeFarm(2);
  DeleteFile(farm / "src/smt.dat");
  DeleteFile(RootPath("/" + ScrambleName("smt.dat")));
  Publish();
  for (int run = 0; run < 2; ++run) {
    const RunResult r = Download();
    EXPECT_EQ(r.error, "") << run;
    EXPECT_TRUE(r.problems.empty()) << run << ": " << r.problems.front();
    EXPECT_EQ(r.Count("Not on the server : smt.dat"), 1) << run;
    EXPECT_EQ(r.FailedReason("smt.dat"), "-");
  }
  EXPECT_FALSE(ListFiles(SiteDir(), "*.smd").empty());
}

// The farm writes its live day twice within a minute, the second time
// with the same padded size; a client fetched the first. The publisher
// dates the second a minute later, so the listing tells.
TEST_F(DownloadEdgesTest, ADayChangedTwiceWithinAMinuteIsFetchedAgain) {
  MakeFarm(2);
  const std::string last = ListFiles(FarmSite(), "*.smd").back();
  const std::string path = FarmSite() + "/" + last;
  const fs::file_time_type minute = std::chrono::floor<std::chrono::minutes>(fs::last_write_time(path));
  fs::last_write_time(path, minute + 5s);
  Publish();
  ASSERT_EQ(Download().error, "");

  std::string bytes = Slurp(path);
  bytes.back() = static_cast<char>(bytes.back() ^ 1);
  WriteFileAtomically(path, bytes);
  fs::last_write_time(path, minute + 40s);
  Publish();
  const RunResult changed = Download();
  EXPECT_EQ(changed.Count("Downloaded : " + last), 1);
  EXPECT_EQ(Differences(), std::vector<std::string>{});

  // Published again unchanged, it keeps its date and is not fetched again.
  Publish();
  EXPECT_EQ(Download().Count("Downloading : " + last), 0);
}

// What writers killed in the middle of an atomic write left in the site
// folder (the download's state among them) goes at the next run.
TEST_F(DownloadEdgesTest, AKilledRunsTemporaryFilesGoAtTheNextRun) {
  MakeFarm(1);
  ASSERT_EQ(Download().error, "");
  std::vector<std::string> left;
  for (const char* target : {kDownloadStateFile, "site.ini", "batches/x.bch"}) {
    std::string name = TemporaryTemplateOf(SiteDir() + "/" + target);
    name.replace(name.find("XXXXXX"), 6, "Ab12Cd");
    CreateDirectories(FolderOf(name));
    WriteFileAtomically(name, "left by a killed run");
    fs::last_write_time(name, fs::file_time_type::clock::now() - 10min);
    left.push_back(name);
  }
  ASSERT_EQ(Download().error, "");
  for (const std::string& name : left) EXPECT_FALSE(FileExists(name)) << name;
}

TEST_F(DownloadEdgesTest, APublishNeverPutsItsKeysInTheTreeNorDrawsASecondKeyForAServedSite) {
  MakeFarm(1);
  const std::string served = AccessList();
  // A link that leads into the served tree.
  fs::create_directory_symlink(farm / "root", farm / "link");
  PublishOptions through_link = FarmPublishOptions();
  through_link.keys_file = farm / "link/k.keys";
  EXPECT_THROW(PublishSites({FarmSite()}, through_link), std::runtime_error);
  EXPECT_FALSE(FileExists(farm / "root/k.keys"));

  // A keys file that does not hold the served site's key.
  PublishOptions fresh_keys = FarmPublishOptions();
  fresh_keys.keys_file = farm / "fresh.keys";
  try {
    PublishSites({FarmSite()}, fresh_keys);
    ADD_FAILURE() << "published with a second key";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("holds no key for Demo1"), std::string::npos) << e.what();
  }
  EXPECT_EQ(AccessList(), served);
  EXPECT_EQ(Download().error, "");
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sm::test
