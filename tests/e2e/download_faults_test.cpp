// A server that misbehaves for one file, names that would leave the site
// folder, and Cancel in the middle of a transfer: the run goes on, says
// which file failed, keeps what the folder had, and the next healthy run
// fetches the file.
#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "core/files.h"
#include "download/download_run.h"
#include "download/download_state.h"
#include "download/name_scrambler.h"
#include "download/remote_file.h"
#include "download_fixture.h"

namespace sm::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNew1 = "1dmo-2026-12-20-0000.smd";
constexpr const char* kNew2 = "1dmo-2026-12-21-0000.smd";

enum class Fault { CutBody, ServerError, Stall, Corrupted, StaleBody };

class DownloadFaultTest : public DownloadFixture, public ::testing::WithParamInterface<Fault> {};

TEST_P(DownloadFaultTest, TheRunGoesOnAndTheNextHealthyRunFetchesTheFailedFile) {
  MakeFarm(2);
  ASSERT_EQ(Download().error, "");
  WriteFileAtomically(FarmSite() + "/" + kNew1, std::string(20000, 'a'));
  WriteFileAtomically(FarmSite() + "/" + kNew2, "second new day");
  Publish();

  const std::string failing = DataPath(kNew1);
  // Shared with a stalled handler, which may outlive this test's body.
  const auto answered = std::make_shared<std::atomic<bool>>(false);
  switch (GetParam()) {
    case Fault::CutBody:
      server.SetIntercept([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path != failing) return false;
        const std::string whole = Slurp(RootPath(failing));
        res.set_content_provider(whole.size(), "application/octet-stream",
                                 [whole](size_t, size_t, httplib::DataSink& sink) {
                                   sink.write(whole.data(), whole.size() / 2);
                                   return false;  // the connection drops
                                 });
        return true;
      });
      break;
    case Fault::ServerError:
      server.SetIntercept([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path != failing) return false;
        res.status = 500;
        return true;
      });
      break;
    case Fault::Stall:
      // The connection stays open without a byte of answer until the test
      // lets go after the run: only the client's read time-out can end the
      // wait. The limit only keeps a client without one from hanging the
      // test for ever; it answers then, and the check below fails.
      server.SetIntercept([&server = server, failing, answered](const httplib::Request& req, httplib::Response& res) {
        if (req.path != failing) return false;
        server.WaitForRelease(30s);
        *answered = true;
        res.status = 500;
        return true;
      });
      break;
    case Fault::StaleBody:
      // A caching proxy, or a publish caught half-way: the listing shows
      // the new file, the body is another (here the next day's, which
      // deciphers well).
      server.SetIntercept([&](const httplib::Request& req, httplib::Response& res) {
        if (req.path != failing) return false;
        res.set_content(Slurp(RootPath(DataPath(kNew2))), "application/octet-stream");
        return true;
      });
      break;
    case Fault::Corrupted: {
      std::string bytes = Slurp(RootPath(failing));
      for (size_t i = bytes.size() - 12; i < bytes.size() - 4; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
      WriteFileAtomically(RootPath(failing), bytes);
      break;
    }
  }
  RunResult faulty = Download();
  EXPECT_FALSE(*answered) << "the run waited for the stalled answer";
  EXPECT_EQ(faulty.error, "");
  // The log says why.
  const std::map<Fault, std::string> reasons = {{Fault::CutBody, "transfer closed with"},
                                                {Fault::ServerError, "500 Internal Server Error"},
                                                {Fault::Stall, "timed out after 1 s"},
                                                {Fault::Corrupted, "does not decipher: wrong key?"},
                                                {Fault::StaleBody, "the server sent "}};
  EXPECT_EQ(faulty.FailedReason(kNew1).rfind(reasons.at(GetParam()), 0), 0u) << faulty.FailedReason(kNew1);
  EXPECT_EQ(faulty.Count(std::string("Downloaded : ") + kNew2), 1);
  EXPECT_NE(std::find(faulty.shown.begin(), faulty.shown.end(), std::string("status: Failed : ") + kNew1),
            faulty.shown.end());
  EXPECT_FALSE(FileExists(SiteDir() + "/" + kNew1));
  EXPECT_EQ(Differences(), std::vector<std::string>{kNew1});  // everything else as it was
  // The failed file is pending; the one after it arrived.
  EXPECT_FALSE(DownloadState::Load(SiteDir()).data.at(kNew1).whole);
  EXPECT_TRUE(DownloadState::Load(SiteDir()).data.at(kNew2).whole);

  server.SetIntercept({});
  server.Release();
  Publish();
  RunResult healthy = Download();
  EXPECT_EQ(healthy.Count(std::string("Downloaded : ") + kNew1), 1);
  EXPECT_EQ(healthy.Count(std::string("Downloading : ") + kNew2), 0);  // the failed file alone
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  EXPECT_TRUE(DownloadState::Load(SiteDir()).data.at(kNew1).whole);
}

std::string FaultName(const ::testing::TestParamInfo<Fault>& info) {
  static const char* const kNames[] = {"CutBody", "ServerError", "Stall", "Corrupted", "StaleBody"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest,
                         ::testing::Values(Fault::CutBody, Fault::ServerError, Fault::Stall, Fault::Corrupted,
                                           Fault::StaleBody),
                         FaultName);

class DownloadSafetyTest : public DownloadFixture {
 protected:
  // Every file under the home folder outside the Main Logging Directory.
  std::vector<std::string> FilesOutsideMainDir() const {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path()))
      if (e.is_regular_file() && e.path().string().rfind(MainDir(), 0) != 0) files.push_back(e.path().string());
    return files;
  }
};

TEST_F(DownloadSafetyTest, NamesFromTheListingNeverLeaveTheSiteFolder) {
  MakeFarm(1);
  const std::vector<std::string> hostile = {ScrambleName(".evil.csv"), "..%2f..%2fescape.i1f", ScrambleName("a..b.bch"),
                                            ScrambleName(".profile.smc"), "x%01y.i1f"};
  const std::string data_dir = RootPath("/" + ScrambleName(kSite) + "/" + ScrambleName("data"));
  std::string extra;
  for (const std::string& name : hostile)
    extra += "<a href=\"" + name + "\">" + name + "</a>   10-Dec-2026 10:00   100<br>\r\n";
  for (const char* page : {"/grelmdir.html", "/index.html"}) {
    std::string text = Slurp(data_dir + page);
    text.insert(text.find("</pre>"), extra);
    WriteFileAtomically(data_dir + page, text);
  }
  RunResult r = Download();
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.FailedReason(".evil.csv"), "not a plain file name");
  EXPECT_EQ(r.FailedReason("..%2f..%2fescape.i1f"), "not a plain file name");
  EXPECT_EQ(r.FailedReason("a..b.bch"), "not a plain file name");
  EXPECT_EQ(r.FailedReason("x%01y.i1f"), "no date and time in its name");
  EXPECT_EQ(Differences(), std::vector<std::string>{});
  // Outside the Main Logging Directory only the settings file and its lock.
  std::vector<std::string> outside = FilesOutsideMainDir();
  std::sort(outside.begin(), outside.end());
  EXPECT_EQ(outside, (std::vector<std::string>{home / "registry.ini", home / "registry.ini.lock"}));
  for (const auto& e : std::filesystem::recursive_directory_iterator(MainDir())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name.find("evil") == std::string::npos && name.find("escape") == std::string::npos &&
                name.find("profile") == std::string::npos)
        << e.path();
  }
}

TEST_F(DownloadSafetyTest, CancelInTheMiddleOfATransferLeavesNoPartialFile) {
  MakeFarm(2);
  const std::string first = ListFiles(FarmSite(), "*.smd").front();
  const std::string slow = DataPath(first);
  std::atomic<bool> slow_started{false};
  server.SetIntercept([&](const httplib::Request& req, httplib::Response& res) {
    if (req.path != slow) return false;
    const std::string whole = Slurp(RootPath(slow));
    slow_started = true;
    res.set_content_provider(whole.size(), "application/octet-stream",
                             [whole, this](size_t offset, size_t, httplib::DataSink& sink) {
                               // A piece now and then, until the client goes.
                               sink.write(whole.data() + offset, std::min<size_t>(512, whole.size() - offset));
                               server.WaitForRelease(1s);
                               return true;
                             });
    return true;
  });
  RunResult r = Download([&](TDownloadRun& run, RecordingView& view) {
    view.on_transferred = [&](int64_t bytes) {
      if (slow_started && bytes > 0 && !run.CancelRequested) run.Cancel();
    };
  });
  // Quietly: no error, said in the log.
  EXPECT_EQ(r.error, "");
  ASSERT_FALSE(r.log.empty());
  EXPECT_EQ(r.log.back(), "Download cancelled");
  EXPECT_FALSE(FileExists(SiteDir() + "/" + first));
  for (const auto& e : std::filesystem::directory_iterator(SiteDir()))
    EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  server.Release();
}

}  // namespace
}  // namespace sm::test
