/*
 * Runs one download from start to finish. Run dials, loads the cached server index, checks the
 * server's program version, downloads each selected site, fetches the news, then posts the
 * statistics and hangs up even after an error, and offers an update only after a good run.
 * SelectServer points the shared HTTP client and the site downloader at one server of the index,
 * and the index fills each site's server slot. The run also serves as the HTTP client's observer,
 * sending every view call through one recursive lock.
 */
#include "download/download_run.h"

#include <sys/stat.h>

#include <exception>
#include <filesystem>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/new_version.h"
#include "core/text.h"
#include "core/version.h"
#include "download/crypt.h"
#include "download/http_post.h"
#include "download/name_scrambler.h"
#include "download/reg_site_download.h"
#include "download/secure.h"
#include "download/statistics_report.h"
#include "site/safe_name.h"

namespace sm {
namespace {

// DownloadHosts keeps the first 16 non-empty entries of the setting and drops the rest.
constexpr size_t kMaxDownloadHosts = 16;
// Used as the HTTP client's index page only for servers whose index flags ask for it.
constexpr const char* kIndexPageName = "grelmdir.html";
constexpr const char* kNewsPage = "smnews.htm";
// A program update is larger than the data files; still bounded.
constexpr int64_t kMaxUpdateBytes = 64 << 20;

// "smv3052.exe" -> 3052; nothing when it does not read as a number.
std::optional<int> UpdateVersionOf(std::string plain) {
  // Trace: "smv3052.exe" loses "smv" and becomes "3052.exe", then erase(4, 4) leaves "3052". The
  // size check keeps the erase position within the string.
  if (plain.size() < 7) return std::nullopt;
  plain.erase(0, 3);
  plain.erase(4, 4);
  long long v = 0;
  // Only 1 to 99999 is accepted; zero, negatives and text give nothing.
  if (!TryParseInt(plain, v) || v <= 0 || v > 99999) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::vector<std::string> DownloadHosts(const TIniReg& settings) {
  std::vector<std::string> hosts;
  for (std::string& h : SplitCommaText(settings.ReadString("DownloadHosts", "")))
    if (!h.empty() && hosts.size() < kMaxDownloadHosts) hosts.push_back(std::move(h));
  return hosts;
}

// The site downloader reports its steps back through this run's ShowProgress; the host list is
// read once here.
TDownloadRun::TDownloadRun(AppContext& ctx, TFtpByHttp& http, DownloadLog& log, DownloadView& view,
                           std::vector<TRegSite*> sites, const TSecure& secure, DialUpConnection* dial_up)
    : ctx_(ctx), http_(http), log_(log), view_(view), sites_(std::move(sites)), secure_(secure), dial_up_(dial_up),
      site_download_(ctx, http, log, *this, secure.UserName, secure.Password),
      hosts_(DownloadHosts(ctx.Section("Settings"))) {}

// Detaches the run so the HTTP client, which outlives it, stops calling back into a destroyed
// observer.
TDownloadRun::~TDownloadRun() { http_.SetObserver(nullptr); }

// The view is always updated; only the text that `log` selects reaches the log, and
// LogMode::Nothing logs neither.
void TDownloadRun::ShowProgress(const std::optional<std::string>& message, const std::optional<std::string>& status,
                                LogMode log) {
  View([&](DownloadView& v) {
    if (message) v.ShowMessage(*message);
    if (status) v.ShowStatus(*status);
  });
  if (log == LogMode::Message && message) log_.Step(*message);
  if (log == LogMode::Status && status) log_.Step(*status);
}

void TDownloadRun::Run() {
  problems_.clear();
  cancelled_ = false;
  ShowProgress("Initiating Download", std::nullopt, LogMode::Message);
  http_.SetObserver(this);
  ShowProgress("Polling sites...", " ", LogMode::Message);
  // With no site selected, the run ends here without dialling or showing any activity.
  if (!CheckSites()) return;
  BusyScope busy(ctx_.ui);
  ShowProgress("Connecting to server...", " ", LogMode::Message);
  View([](DownloadView& v) {
    v.ShowHttpStatus("");
    v.StartActivity();
  });
  bool report_due = false;
  std::exception_ptr error;
  try {
    if (dial_up_) {
      // The flag as it stands now, so a Cancel made before dialling ends the wait for the
      // connection at once.
      dial_up_->SetCancelled(CancelRequested);
      dial_up_->Connect();
    }
    http_.SetCancelled(CancelRequested);
    http_.ResetStatistics();
    StartTime = ctx_.clock.Now();
    IndexFetched = false;
    // Starts from the cached index; a fresh one is fetched only when a site fails, at most once
    // per run.
    LoadServerIndex(false);
    View([&](DownloadView& v) { v.StartElapsedTime(); });
    CheckServerVersion();
    // Set after the version check, so the report goes out only once the run got that far.
    report_due = true;
    http_.FetchCgiSources();
    DownloadSites();
    if (!CancelRequested) GetNews();
    ShowProgress("Disconnecting from server...", " ", LogMode::Message);
  } catch (const EFtpCancelledError&) {
    // Cancel is what the user asked for, not a failure.
  } catch (...) {
    error = std::current_exception();
  }
  try {
    // The report is on unless Smr is set to false.
    if (report_due && ctx_.Section("Settings").ReadBool("Smr", true)) SendStatistics();
  } catch (const std::exception&) {
    // The report is a courtesy; it never ends a run.
  }
  View([&](DownloadView& v) { v.StopTimers(); });
  if (dial_up_) {
    // Hanging up is waited for even after Cancel.
    dial_up_->SetCancelled(false);
    dial_up_->Disconnect();
  }
  // Rethrown only after timers stop and the line is hung up, so an error never leaves the
  // connection up.
  if (error) std::rethrow_exception(error);
  try {
    // A cancellation during the update offer is swallowed like one during the run.
    if (!CancelRequested) OfferUpdate();
  } catch (const EFtpCancelledError&) {
  }
  if (CancelRequested) {
    cancelled_ = true;
    ShowProgress("Download cancelled", "Download cancelled", LogMode::Message);
  }
}

// Shows and logs the status first, then sets the flag the run polls between sites, then breaks off
// the HTTP transfer and any dial wait.
void TDownloadRun::Cancel() {
  ShowProgress(std::nullopt, "Cancelling Download...", LogMode::Status);
  CancelRequested = true;
  http_.SetCancelled(true);
  if (dial_up_) dial_up_->SetCancelled(true);
}

bool TDownloadRun::CheckSites() {
  const auto first = std::find_if(sites_.begin(), sites_.end(), [](const TRegSite* s) { return s->Download; });
  if (first == sites_.end()) return false;
  TIniReg settings = ctx_.Section("Settings");
  const bool no_notice = ctx_.command_line.no_slow_download_notice;
  const TDateTime last = (*first)->settings->ReadFloat("LastSMDDownload", 0);
  // A site never downloaded reads 0, so the difference is large and the notice shows unless it is
  // turned off.
  if (!no_notice && ctx_.clock.Now() - last > 5 && settings.ReadBool("ShowDLWarning", true)) {
    const bool ticked = ShowCheckMessage(
        ctx_,
        "Download may take longer than usual.   When running the program for the first time, or after a few days "
        "delay, Stallminder may need to download a number of data files.  Subsequent downloads will be "
        "significantly faster",
        "Don't show this message again", false);
    if (ticked) settings.WriteBool("ShowDLWarning", false);
  }
  return true;
}

void TDownloadRun::DownloadSites() {
  site_download_.Bounds = DownloadBounds::Read(ctx_.Section("Settings"));
  // One deadline for the whole run, from DownloadRunMinutes; sites it leaves untried are reported,
  // not skipped silently.
  site_download_.RunDeadline = std::chrono::steady_clock::now() + std::chrono::minutes(site_download_.Bounds.run_minutes);
  for (TRegSite* site : sites_) {
    if (CancelRequested) break;
    if (!site->Download) continue;
    if (std::chrono::steady_clock::now() >= site_download_.RunDeadline) {
      // Said, so the user knows which sites this run did not reach.
      problems_.push_back(ProperCase(site->Name) + ": not tried, the run took " +
                          std::to_string(site_download_.Bounds.run_minutes) + " minutes (DownloadRunMinutes)");
      log_.Step("Not tried : " + ProperCase(site->Name));
      continue;
    }
    ShowProgress("Connecting to " + ProperCase(site->Name) + "...", std::nullopt, LogMode::Message);
    SelectServer(site->ServerSlot);
    // A failed site is retried once, only when the site downloader did not give up and a fresh
    // index could be fetched; IndexFetched makes any later failure skip the refetch.
    if (!site_download_.DownloadSite(*site) && !site_download_.GivenUp() && LoadServerIndex(true)) {
      SelectServer(site->ServerSlot);
      site_download_.DownloadSite(*site);
    }
    if (!site_download_.UpToDate()) problems_.push_back(ProperCase(site->Name) + ": " + site_download_.Problem());
  }
}

std::string TDownloadRun::CachedIndexPath() const { return ctx_.folders.main_log_dir + std::string(kServerIndexFile); }

bool TDownloadRun::LoadServerIndex(bool fetch) {
  if (!fetch) {
    const std::string cached = CachedIndexPath();
    std::error_code ec;
    // Our own copy, but bounded all the same.
    if (!FileExists(cached) || std::filesystem::file_size(cached, ec) > static_cast<uintmax_t>(kMaxBodyBytes) || ec)
      return false;
    try {
      return ReadIndex(ReadFileBytes(cached));
    } catch (const std::exception&) {
      return false;
    }
  }
  // Only the first fetch of a run reaches the hosts; Run resets IndexFetched.
  if (IndexFetched) return false;
  IndexFetched = true;
  for (int i = 0; i < static_cast<int>(hosts_.size()) && !CancelRequested; ++i)
    if (FetchIndex(i)) return true;
  // When no host gives a usable index, the cached copy is loaded again, but the result stays false
  // so no retry follows.
  LoadServerIndex(false);
  return false;
}

bool TDownloadRun::FetchIndex(int i) {
  ShowProgress(std::nullopt, "Retrieving server index: " + std::to_string(i), LogMode::Status);
  http_.SetServer(hosts_.at(static_cast<size_t>(i)));
  // FetchIndex sets the server and path itself; SelectServer sets them again before the next site.
  ServerPath = std::string(kServerIndexFolder) + "/";
  http_.IndexPage.clear();
  try {
    const std::string enciphered = http_.Get(ServerPath + ScrambleName(kServerIndexFile));
    if (!ReadIndex(enciphered)) return false;
    // Only an index that was fetched and accepted replaces the cached one.
    WriteFileAtomically(CachedIndexPath(), enciphered);
    return true;
  } catch (const EFtpCancelledError&) {
    // Cancellation ends the whole loop; any other error just moves on to the next host.
    throw;
  } catch (const std::exception&) {
    return false;
  }
}

// A cached or fetched index that does not decipher counts as no index.
bool TDownloadRun::ReadIndex(const std::string& enciphered) {
  std::optional<ServerIndex> index;
  try {
    index = ParseServerIndex(TCrypt(kAccessListKey).DecryptChecked(enciphered));
  } catch (const CryptError&) {
    return false;
  }
  if (!index) return false;
  ServerList = index->servers;
  DefaultServer = index->default_server;
  // Every slot is reset first, so a site the new index does not name falls back to the default
  // server.
  for (TRegSite* site : sites_) site->ServerSlot = -1;
  for (const auto& [slot, name] : index->sites)
    for (TRegSite* site : sites_)
      if (IEquals(ProperCase(site->Name), ProperCase(name))) site->ServerSlot = slot;
  return true;
}

void TDownloadRun::SelectServer(int slot) {
  // An out-of-range slot means the default server; if that is out of range too, the first
  // configured host at "/" is used.
  if (slot < 0 || slot >= static_cast<int>(ServerList.size())) slot = DefaultServer;
  int flags = 0;
  if (slot >= 0 && slot < static_cast<int>(ServerList.size())) {
    const IndexedServer& server = ServerList[static_cast<size_t>(slot)];
    http_.SetServer(server.host);
    ServerPath = WithTrailingSlash(server.path);
    flags = server.flags;
  } else {
    http_.SetServer(hosts_.empty() ? std::string() : hosts_.front());
    ServerPath = "/";
  }
  http_.IndexPage = (flags & kServerListsThroughIndexPage) ? kIndexPageName : "";
  // The site downloader builds its paths from the same server path.
  site_download_.ServerPath = ServerPath;
}

void TDownloadRun::CheckServerVersion() {
  SelectServer(DefaultServer);
  std::optional<int> version;
  try {
    http_.ChangeDir(ServerPath);
    http_.List();
    const std::string prefix = ScrambleName("smv");
    for (const THTMLDirEntry& entry : http_.Listing().Entries())
      if (entry.Name.find(prefix) != std::string::npos) {
        version = UpdateVersionOf(UnscrambleName(entry.Name));
        break;
      }
  } catch (const EFtpCancelledError&) {
    throw;
  } catch (const std::exception&) {
    return;  // the version check is survivable
  }
  // Written only when it differs from the running program; OfferUpdate reads it at the end of the
  // run.
  if (version && *version != ProgramVersionNumber()) ctx_.Section("Settings").WriteInteger("SMServerVersion", *version);
}

void TDownloadRun::GetNews() {
  ShowProgress(std::nullopt, "Getting news", LogMode::Status);
  try {
    // Saved beside the download log; any error just leaves the old copy.
    WriteFileAtomically(ctx_.folders.main_log_dir + kNewsPage, http_.Get(ServerPath + kNewsPage));
  } catch (const std::exception&) {
    // The news page is a courtesy.
  }
}

void TDownloadRun::SendStatistics() {
  StatisticsReport report;
  report.user = secure_.UserName;
  report.program_version = VersionInfoString("FileVersion");
  report.start = StartTime;
  report.now = ctx_.clock.Now();
  report.dial_up = dial_up_ && dial_up_->InUse();
  report.transfers = http_.Statistics();
  for (size_t i = 0; i < sites_.size(); ++i) {
    const std::string text = ReportText(*sites_[i]);
    if (!text.empty()) report.sites.emplace_back(static_cast<int>(i), text);
    // Each site's stage is reset even when the site has no text or no report URL is set.
    ResetStage(*sites_[i]);
  }
  const std::string url = ctx_.Section("Settings").ReadString("ReportURL", "");
  if (url.empty()) return;
  PostForm(url, StatisticsReportText(report, ctx_.formats.FileFormats()), http_.Settings());
}

void TDownloadRun::OfferUpdate() {
  TIniReg settings = ctx_.Section("Settings");
  const int current = ProgramVersionNumber();
  const int server = settings.ReadInteger("SMServerVersion", 0);
  const int last = settings.ReadInteger("LastDownloadedSMVersion", 0);
  // Example: running 3050 with server 3052 offers the update; once 3052 has been downloaded,
  // LastDownloadedSMVersion is 3052 and the offer stops.
  if (server <= 0 || server == last || current >= server) return;
  const MessageAnswer answer = ctx_.ui.ShowMessage(
      "Stallminder update " + std::to_string(server) + " is now available. Download now?", MessageKind::Confirmation,
      kButtonYes | kButtonNo);
  if (answer != MessageAnswer::Yes) return;
  DownloadUpdate();
  // The answer tells the window whether a newer program started and it should close.
  update_started_ = RunNewVersionCheck(ctx_, current);
}

void TDownloadRun::DownloadUpdate() {
  View([](DownloadView& v) {
    v.ShowMessage("Connecting to server...");
    v.StartActivity();
  });
  std::exception_ptr error;
  // Kept so the raised body cap lasts only for the update file, whatever happens.
  const HttpSettings saved = http_.Settings();
  try {
    if (dial_up_) dial_up_->Connect();
    http_.ResetStatistics();
    View([&](DownloadView& v) { v.StartElapsedTime(); });
    // Slot 0 is the first server of the index, or the default when the index lists none.
    SelectServer(0);
    http_.ChangeDir(ServerPath);
    http_.List();
    const std::string prefix = ScrambleName("smv");
    for (const THTMLDirEntry& entry : http_.Listing().Entries()) {
      // Unlike the version check, the name must start with the scrambled prefix.
      if (entry.Name.rfind(prefix, 0) != 0) continue;
      const std::string plain = UnscrambleName(entry.Name);
      const std::optional<int> version = UpdateVersionOf(plain);
      // A name that fails either test ends the update with an error instead of being saved.
      if (!IsSafeLocalName(plain) || !version) throw std::runtime_error("Unusable update file name: " + plain);
      ShowProgress("Downloading latest version of Stallminder", " ", LogMode::Message);
      HttpSettings larger = saved;
      larger.max_body_bytes = kMaxUpdateBytes;
      http_.ApplySettings(larger);
      CreateDirectories(ctx_.folders.desktop_data);
      const std::string path = ctx_.folders.desktop_data + plain;
      http_.GetFile(entry.Name, path);
      // Started later by its full path only, after the user's Yes.
      ::chmod(path.c_str(), 0700);
      ctx_.Section("Settings").WriteInteger("LastDownloadedSMVersion", *version);
      // Only the first matching file is downloaded.
      break;
    }
  } catch (...) {
    error = std::current_exception();
  }
  // The settings are restored before timers stop and the line is hung up, even after an error.
  http_.ApplySettings(saved);
  View([&](DownloadView& v) { v.StopTimers(); });
  if (dial_up_) dial_up_->Disconnect();
  if (error) std::rethrow_exception(error);
}

void TDownloadRun::OnTransferStart() { View([](DownloadView& v) { v.ShowTransfer(true); }); }
void TDownloadRun::OnTransferEnd() { View([](DownloadView& v) { v.ShowTransfer(false); }); }
void TDownloadRun::OnGetAttempt(const std::string& url, int status, int attempt) {
  // Bit 1 of the diagnostics switch turns on one log line per GET attempt.
  if (ctx_.startup.diag & 1) log_.Attempt(url, status, attempt);
}
void TDownloadRun::OnStatus(const std::string& text) {
  View([&](DownloadView& v) { v.ShowHttpStatus(text + " "); });
}
void TDownloadRun::OnConnected() {
  View([this](DownloadView& v) { v.ShowHttpStatus("Connected to " + http_.Host() + " "); });
}
void TDownloadRun::OnDisconnected() {
  View([](DownloadView& v) { v.ShowHttpStatus("Disconnected "); });
}
void TDownloadRun::OnWorkBegin(int64_t expected) {
  View([&](DownloadView& v) { v.ShowTransferSize(expected); });
}
void TDownloadRun::OnWork(int64_t bytes) {
  View([&](DownloadView& v) {
    v.ShowHttpStatus("Transferring: " + std::to_string(bytes) + "bytes");
    v.ShowTransferred(bytes);
  });
}

}  // namespace sm
