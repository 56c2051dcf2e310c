/*
 * Sets up each end-to-end test so that the farm side and the user side live in two temporary
 * folders. The constructor serves the farm's root folder on the loopback server and writes the
 * private registry.ini: the user's Main Logging Directory, the server as download host, a
 * one-second time-out with no retries, and Demo1 ticked for download. MakeFarm and Publish fill
 * the served tree, and each Download then runs once against it and gathers the log, the view's
 * lines and the run's problems into a RunResult. Differences afterwards compares what the farm
 * holds with what arrived.
 */
#include "download_fixture.h"

#include <algorithm>
#include <filesystem>

#include "core/clock.h"
#include "core/files.h"
#include "core/startup.h"
#include "core/text.h"
#include "demo/demo_site.h"
#include "download/download_log.h"
#include "download/download_run.h"
#include "download/http_client.h"
#include "download/name_scrambler.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "site/site_list.h"
#include "support/private_environment.h"

namespace sm::test {
namespace {

// Drops each line's time: the search starts at column 8, past "hh:mm:ss", and skips the tab or
// blanks after it, so "10:00:01   Downloaded : x" gives "Downloaded : x"; a line with nothing
// after its time becomes empty.
std::vector<std::string> LogLines(const std::string& path) {
  std::vector<std::string> lines;
  for (const std::string& line : ReadLines(path)) {
    // "hh:mm:ss" then TAB or three blanks.
    const size_t start = line.find_first_not_of(" \t", 8);
    lines.push_back(start == std::string::npos ? std::string() : line.substr(start));
  }
  return lines;
}

}  // namespace

int RunResult::Count(const std::string& line) const {
  return static_cast<int>(std::count(log.begin(), log.end(), line));
}

// Takes the first line that starts "Failed : name (" and ends with ")" and returns what lies
// between them, so "Failed : a.smd (404 Not Found)" gives "404 Not Found".
std::string RunResult::FailedReason(const std::string& name) const {
  const std::string prefix = "Failed : " + name + " (";
  for (const std::string& line : log)
    if (line.rfind(prefix, 0) == 0 && line.back() == ')') return line.substr(prefix.size(), line.size() - prefix.size() - 1);
  return "-";
}

// Returns the first match of `name` in `folder` joined to the folder, or an empty string when
// ListFiles finds none.
std::string LocalFile(const std::string& folder, const std::string& name) {
  const std::vector<std::string> found = ListFiles(folder, name);
  return found.empty() ? std::string() : JoinPath(folder, found.front());
}

DownloadFixture::DownloadFixture() {
  CreateDirectories(farm / "root");
  // A root that cannot be mounted stops the fixture at once instead of letting every request fail
  // later.
  if (!server.server().set_mount_point("/", farm / "root")) throw std::runtime_error("cannot serve the farm");
  server.Start();
  TIniReg settings(home / "registry.ini", "Settings");
  settings.WriteString("MainLogDir", MainDir());
  settings.WriteString("DownloadHosts", server.HostPort());
  settings.WriteBool("ShowDLWarning", false);
  // Failures are quick: one short attempt each.
  settings.WriteInteger("HTTPTimeOut", 1);
  settings.WriteInteger("HTTPGetRetries", 0);
  CreateDirectories(SiteDir());
  TIniReg site(home / "registry.ini", std::string("Sites\\") + kSite);
  site.WriteString("Path", MainDir() + "/");
  site.WriteString("SiteID", "1dmo");
  site.WriteBool("Download", true);
}

void DownloadFixture::MakeFarm(int days) {
  demo::DemoOptions options;
  options.main_dir = farm / "src";
  options.days = days;
  options.end_day = static_cast<int64_t>(EncodeDate(2026, 12, 10));
  demo::GenerateDemoSite(options);
  Publish();
}

PublishOptions DownloadFixture::FarmPublishOptions() const {
  PublishOptions options;
  options.root = farm / "root";
  options.host = server.HostPort();
  options.user = kDefaultUserName;
  options.password = kDefaultPassword;
  options.template_file = farm / "src/smt.dat";
  return options;
}

void DownloadFixture::Publish() { PublishSites({FarmSite()}, FarmPublishOptions()); }

std::string DownloadFixture::DataPath(const std::string& plain) const {
  return "/" + ScrambleName(kSite) + "/" + ScrambleName("data") + "/" + ScrambleName(plain);
}

RunResult DownloadFixture::Download(const std::function<void(TDownloadRun&, RecordingView&)>& before_run) {
  SystemClock clock;
  AppContext ctx(ui, clock, PrivateEnvironment(home));
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
  std::vector<ListedSite> listed = ListSites(ctx);
  std::vector<TRegSite*> sites;
  for (ListedSite& l : listed) sites.push_back(l.site.get());
  auto http = CreateHttpClient(ctx);
  TSecure secure(ctx, false);
  RunResult result;
  {
    DownloadLog log(ctx);
    RecordingView view;
    TDownloadRun run(ctx, *http, log, view, sites, secure, nullptr);
    if (before_run) before_run(run, view);
    try {
      run.Run();
    } catch (const std::exception& e) {
      result.error = e.what();
    }
    result.shown = view.shown;
    result.problems = run.Problems();
  }
  result.log = LogLines(ctx.folders.main_log_dir + kDownloadLogName);
  return result;
}

std::vector<std::string> DownloadFixture::FarmFiles() const {
  std::vector<std::string> files;
  for (const char* pattern : {"*.smd", "*.ste", "site.ini"})
    for (const std::string& f : ListFiles(FarmSite(), pattern)) files.push_back(f);
  // Files in the three subfolders keep their folder in front, for example "batches/x.bch", so
  // Differences can look them up in the same subfolder on the user's side.
  for (const std::string sub : {"csvdata", "batches", "smcdata"})
    for (const std::string& f : ListFiles(FarmSite() + "/" + sub, "*")) files.push_back(sub + "/" + f);
  return files;
}

// A farm file differs when the user's folder has no match for it or its bytes are not the same.
// The template is checked on its own, since it sits in the Main Logging Directory and not in the
// site folder.
std::vector<std::string> DownloadFixture::Differences() const {
  std::vector<std::string> differ;
  for (const std::string& f : FarmFiles()) {
    const std::string local = LocalFile(FolderOf(SiteDir() + "/" + f), FileNameOf(f));
    if (local.empty() || Slurp(local) != Slurp(FarmSite() + "/" + f)) differ.push_back(f);
  }
  if (Slurp(MainDir() + "/smt.dat") != Slurp(farm / "src/smt.dat")) differ.push_back("smt.dat");
  return differ;
}

double DownloadFixture::LastSMDDownload() const {
  // Reads 0 when the site has no LastSMDDownload yet.
  return TIniReg(home / "registry.ini", std::string("Sites\\") + kSite).ReadFloat("LastSMDDownload", 0);
}

}  // namespace sm::test
