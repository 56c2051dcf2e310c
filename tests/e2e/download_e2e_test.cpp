// Whole download runs over a real HTTP server: a fresh Main Logging
// Directory receives a published site byte for byte, later runs fetch only
// what is new, access and server-index failures, the statistics report and
// the update offer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "core/files.h"
#include "core/text.h"
#include "core/ini_file.h"
#include "download/access_list.h"
#include "download/crypt.h"
#include "download/download_run.h"
#include "download/name_scrambler.h"
#include "download/publisher_keys.h"
#include "download/remote_file.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "download_fixture.h"

namespace sm::test {
namespace {

std::vector<std::string> Downloaded(const RunResult& r) {
  std::vector<std::string> names;
  for (const std::string& line : r.log)
    if (line.rfind("Downloaded : ", 0) == 0) names.push_back(line.substr(13));
  return names;
}

class DownloadRunTest : public DownloadFixture {};

TEST_F(DownloadRunTest, AFreshFolderReceivesEverythingAndLaterRunsOnlyWhatIsNew) {
  MakeFarm();
  RunResult first = Download();
  ASSERT_EQ(first.error, "");
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  EXPECT_EQ(static_cast<size_t>(first.Count("Downloaded : site1.ini")), 1u);
  // The window's HTTP line follows the client.
  EXPECT_NE(std::find(first.shown.begin(), first.shown.end(), "http: Connected to 127.0.0.1 "), first.shown.end());
  // The mark stands at the newest data file; smfiles.dat knows each
  // additional file by its listed day.
  const std::vector<std::string> data = ListFiles(FarmSite(), "*.smd");
  EXPECT_EQ(LastSMDDownload(), *DataFileTime(data.back()));
  IniFile extras(SiteDir() + "/smfiles.dat");
  EXPECT_EQ(extras.Keys("Remote CSV Files").size(), ListFiles(FarmSite() + "/csvdata", "*.csv").size());
  EXPECT_EQ(extras.Keys("Remote BCH Files").size(), ListFiles(FarmSite() + "/batches", "*.bch").size());
  EXPECT_EQ(extras.Keys("Remote SMC Files").size(), ListFiles(FarmSite() + "/smcdata", "*.smc").size());

  RunResult second = Download();
  EXPECT_EQ(second.error, "");
  EXPECT_EQ(Downloaded(second), std::vector<std::string>{});
  EXPECT_GT(second.Count("Demo1 : Checking for new data..."), 0);

  WriteFileAtomically(FarmSite() + "/1dmo-2026-12-12-0000.smd", "one more day");
  Publish();
  RunResult third = Download();
  EXPECT_EQ(Downloaded(third), std::vector<std::string>{"1dmo-2026-12-12-0000.smd"});
  EXPECT_EQ(LastSMDDownload(), EncodeDateTime(2026, 12, 12, 0, 0, 0));
  EXPECT_EQ(Differences(), std::vector<std::string>{});
}

TEST_F(DownloadRunTest, ALocalFileKeepsTheSpellingOfItsName) {
  MakeFarm(1);
  ASSERT_EQ(Download().error, "");
  // Server names come back in lower case; the user's file is spelt otherwise.
  const std::string farm_batch = ListFiles(FarmSite() + "/batches", "*.bch").front();
  const std::string lower = SiteDir() + "/batches/" + ToLowerAscii(farm_batch);
  const std::string upper = SiteDir() + "/batches/" + ToUpperAscii(farm_batch);
  ASSERT_TRUE(FileExists(lower));
  std::filesystem::rename(lower, upper);
  WriteFileAtomically(FarmSite() + "/batches/" + farm_batch, "changed");
  const auto later = std::filesystem::last_write_time(FarmSite() + "/batches/" + farm_batch) + std::chrono::hours(48);
  std::filesystem::last_write_time(FarmSite() + "/batches/" + farm_batch, later);
  Publish();
  RunResult r = Download();
  EXPECT_EQ(r.Count("Downloaded : " + ToLowerAscii(farm_batch)), 1);
  EXPECT_EQ(Slurp(upper), "changed");
  EXPECT_EQ(ListFiles(SiteDir() + "/batches", ToLowerAscii(farm_batch)).size(), 1u);
}

TEST_F(DownloadRunTest, NewSiteFilesReplaceTheDefinitionOnlyWhenTheyAreOne) {
  MakeFarm(2);
  ASSERT_EQ(Download().error, "");
  WriteFileAtomically(SiteDir() + "/smuser.ini", "[Site]\r\nmine=1\r\n");
  const std::string kept = Slurp(SiteDir() + "/site.ini");

  // A version 2 that is no site description (no [Site]): the site keeps
  // its definition and the user's file, and the next run tries again.
  IniFile two = IniFile::FromText(kept, FarmSite() + "/site.ini");
  two.WriteInteger("Site", "Version", 2);
  two.Save();
  Publish();
  bool drawn = false;
  const std::string key = PublisherKeys(DefaultKeysFile(farm / "root")).KeyFor(kSite, drawn);
  WriteFileAtomically(RootPath(DataPath("site2.ini")), TCrypt(key).EncryptBytes("[Elsewhere]\r\nVersion=2\r\n"));
  for (int run = 0; run < 2; ++run) {
    RunResult refused = Download();
    EXPECT_EQ(refused.FailedReason("site2.ini"), "not a site description");
    EXPECT_EQ(Slurp(SiteDir() + "/site.ini"), kept);
    EXPECT_TRUE(FileExists(SiteDir() + "/smuser.ini"));
  }

  // A sound version 3 without [Airspaces] (a site made from imported
  // data): taken, and the user's overrides are kept aside.
  IniFile sound = IniFile::FromText(kept, FarmSite() + "/site.ini");
  sound.WriteInteger("Site", "Version", 3);
  sound.EraseSection("Airspaces");
  sound.Save();
  DeleteFile(RootPath(DataPath("site2.ini")));
  Publish();
  RunResult taken = Download();
  EXPECT_EQ(taken.Count("Downloaded : site3.ini"), 1);
  EXPECT_EQ(Slurp(SiteDir() + "/site.ini"), Slurp(FarmSite() + "/site.ini"));
  EXPECT_FALSE(FileExists(SiteDir() + "/smuser.ini"));
  EXPECT_EQ(Slurp(SiteDir() + "/smuser.bak"), "[Site]\r\nmine=1\r\n");
}

// The access list as a farm's server could hold it.
void WriteServerAccessList(const std::string& path, const std::string& user, const std::string& text) {
  WriteFileAtomically(path, TCrypt(kAccessListKey).EncryptBytes(
                                sm::WriteAccessList({EncryptAccessRecord(user, text, kDefaultPassword)})));
}

TEST_F(DownloadRunTest, AccessFailuresSkipTheSite) {
  MakeFarm(1);
  const std::string acc = RootPath("/" + ScrambleName(kSite) + "/" + ScrambleName("acc.dat"));
  bool drawn = false;
  const std::string key = PublisherKeys(DefaultKeysFile(farm / "root")).KeyFor(kSite, drawn);
  ASSERT_FALSE(drawn);
  struct Case {
    std::string user, text, line;
  } cases[] = {
      {"someone", "STATUS,3," + key, "Error :  Demo1 - No user match"},
      {kDefaultUserName, "STATUS,0," + key, "Error :  Demo1 - No access permissions"},
      {kDefaultUserName, "STATUS,1," + key, "Error :  Demo1 - no read permission "},
      {kDefaultUserName, "OPEN,3," + key, "Error :  Demo1 - Incorrect access format"},
  };
  for (const Case& c : cases) {
    WriteServerAccessList(acc, c.user, c.text);
    RunResult r = Download();
    EXPECT_EQ(r.Count(c.line), 1) << c.line;
    EXPECT_EQ(Downloaded(r), std::vector<std::string>{}) << c.line;
  }
  WriteFileAtomically(acc, "not an access list at all");
  EXPECT_EQ(Download().Count("Error :  Demo1 - Access File Decryption Error"), 1);
}

TEST_F(DownloadRunTest, AMissingAccessListFetchesTheServerIndexOnceFromTheFallbackHosts) {
  MakeFarm(1);
  // The first host answers nothing; the index on the second names the
  // server of the site.
  TIniReg(home / "registry.ini", "Settings").WriteString("DownloadHosts", "127.0.0.1:1," + server.HostPort());
  RunResult r = Download();
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.Count("Error :  Demo1 - Access File Retrieval Error"), 1);
  EXPECT_EQ(r.Count("Retrieving server index: 0"), 1);
  EXPECT_EQ(r.Count("Retrieving server index: 1"), 1);
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  ASSERT_TRUE(FileExists(MainDir() + "/grelm.dat"));

  // The cached index leads the next run straight to the server; a cached
  // index that does not decipher counts as none.
  RunResult cached = Download();
  EXPECT_EQ(cached.Count("Retrieving server index: 0"), 0);
  WriteFileAtomically(MainDir() + "/grelm.dat", "broken");
  RunResult broken = Download();
  EXPECT_EQ(broken.error, "");
  EXPECT_EQ(broken.Count("Retrieving server index: 1"), 1);
}

TEST_F(DownloadRunTest, TheStatisticsReportGoesOnlyToASetAddressWithItsFieldsEncoded) {
  MakeFarm(1);
  std::vector<std::string> posts;
  std::mutex mutex;
  server.server().Post("/cgi-bin/form", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    posts.push_back(req.body);
    res.set_content("OK", "text/plain");
  });
  ASSERT_EQ(Download().error, "");
  EXPECT_TRUE(posts.empty());

  TIniReg(home / "registry.ini", "Settings").WriteString("ReportURL", server.Url() + "/cgi-bin/form");
  TIniReg(home / "registry.ini", "Settings").WriteInteger("Diag", 1);  // and every attempt logged
  RunResult r = Download();
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(std::any_of(r.log.begin(), r.log.end(), [](const std::string& l) { return l.rfind("Get (200, 0)\t", 0) == 0; }));
  ASSERT_EQ(posts.size(), 1u);
  const std::string& body = posts[0];
  EXPECT_EQ(body.rfind("recipient=", 0), 0u);
  EXPECT_NE(body.find("&subject=%2A%2A%2A%20SM%20%2A%2A%2A&realname=YoegNzls&user=YoegNzls"), std::string::npos);
  EXPECT_NE(body.find("&site0=Demo1%2C4%2C0%2C0"), std::string::npos) << body;
  EXPECT_EQ(body.find(' '), std::string::npos);
}

TEST_F(DownloadRunTest, ANewerProgramIsOfferedAndFetchedOnlyOnYes) {
  MakeFarm(1);
  WriteFileAtomically(RootPath("/" + ScrambleName("smv9999")), "#!/bin/sh\n");
  Publish();  // lists the update
  ui.message_answers = {MessageAnswer::No};
  ASSERT_EQ(Download().error, "");
  EXPECT_EQ(TIniReg(home / "registry.ini", "Settings").ReadInteger("SMServerVersion", 0), 9999);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Stallminder update 9999 is now available. Download now?");
  EXPECT_FALSE(FileExists(home / "Desktop/orvex data/smv9999"));

  // Yes fetches it into the desktop data folder; the installation question
  // that follows is answered No, so nothing is started.
  ui.message_answers = {MessageAnswer::Yes, MessageAnswer::No};
  ASSERT_EQ(Download().error, "");
  EXPECT_EQ(Slurp(home / "Desktop/orvex data/smv9999"), "#!/bin/sh\n");
  EXPECT_EQ(TIniReg(home / "registry.ini", "Settings").ReadInteger("LastDownloadedSMVersion", 0), 9999);
  for (const std::string& e : ui.events) EXPECT_EQ(e.rfind("start:", 0), std::string::npos) << e;
  ui.messages.clear();
  ASSERT_EQ(Download().error, "");
  EXPECT_TRUE(ui.messages.empty());  // not asked again
}

TEST_F(DownloadRunTest, TheSlowDownloadNoticeComesUntilItIsTickedAway) {
  MakeFarm(1);
  TIniReg settings(home / "registry.ini", "Settings");
  settings.WriteBool("ShowDLWarning", true);
  ui.check_answers = {true};
  ASSERT_EQ(Download().error, "");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Download may take longer than usual.   When running the program", 0), 0u);
  EXPECT_FALSE(settings.ReadBool("ShowDLWarning", true));
  ASSERT_EQ(Download().error, "");
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(DownloadRunTest, NoSiteTickedMakesNoConnection) {
  MakeFarm(1);
  TIniReg(home / "registry.ini", std::string("Sites\\") + kSite).WriteBool("Download", false);
  const size_t before = server.Requests().size();
  RunResult r = Download();
  EXPECT_EQ(r.log, (std::vector<std::string>{"Initiating Download", "Polling sites..."}));
  EXPECT_EQ(server.Requests().size(), before);
}

}  // namespace
}  // namespace sm::test
