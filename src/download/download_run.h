// A download run: brings every site selected for download up to date from
// the download server. It dials when configured, reads the cached server
// index, asks the default server for the latest program version, downloads
// each selected site from its server (fetching a fresh index from the
// fallback hosts once when a site's access list cannot be fetched), fetches
// the news page, hangs up, posts the statistics report and offers a newer
// program. Every step is shown through a DownloadView and written to the
// download log.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "download/dial_up.h"
#include "download/download_log.h"
#include "download/download_progress.h"
#include "download/download_view.h"
#include "download/ftp_by_http.h"
#include "download/server_index.h"
#include "download/site_download.h"
#include "download/transfer_observer.h"
#include "site/reg_site.h"

namespace sm {

class TSecure;

inline constexpr const char* kNoDownloadServerMessage =
    "No download server is set. Enter the download server (for example 127.0.0.1:8080) on the Download page "
    "of the Preferences.";

// The hosts of the DownloadHosts setting, in order; the first is the
// built-in default host. At most 16.
std::vector<std::string> DownloadHosts(const TIniReg& settings);

class TDownloadRun : public DownloadProgress, public TransferObserver {
 public:
  // `sites`: the registered sites in the site list's order (not owned).
  // `dial_up` may be null (no dial-up service).
  TDownloadRun(AppContext& ctx, TFtpByHttp& http, DownloadLog& log, DownloadView& view, std::vector<TRegSite*> sites,
               const TSecure& secure, DialUpConnection* dial_up);
  ~TDownloadRun() override;

  // The whole run. Its closing steps (report, timers, hang-up) always run;
  // an error that ended it is thrown afterwards, except a cancellation,
  // which ends it with "Download cancelled". The update offer comes only
  // after a run that ended well and was not cancelled.
  void Run();
  // The Cancel button, from any thread: breaks off a transfer in progress;
  // the run stops before the next site.
  void Cancel();
  // True when a newer program was started and the window should close.
  bool UpdateStarted() const { return update_started_; }
  // After the run: the sites it could not bring up to date, each as
  // display name + ": " + why; whether any server answered at all; whether
  // the user cancelled it (which ends it quietly).
  const std::vector<std::string>& Problems() const { return problems_; }
  bool ServerReached() const { return http_.Statistics().AnswerCount > 0; }
  bool Cancelled() const { return cancelled_; }

  void ShowProgress(const std::optional<std::string>& message, const std::optional<std::string>& status,
                    LogMode log) override;

  // The steps, open for tests.
  bool CheckSites();
  bool LoadServerIndex(bool fetch);
  void SelectServer(int slot);
  void CheckServerVersion();
  void GetNews();
  void SendStatistics();
  void OfferUpdate();

  std::vector<IndexedServer> ServerList;
  int DefaultServer = -1;
  bool IndexFetched = false;
  std::atomic<bool> CancelRequested{false};  // set by Cancel from the window's thread
  TDateTime StartTime = 0;
  std::string ServerPath = "/";

 private:
  // TransferObserver: the window's progress bar and HTTP line, and the
  // attempt lines of the log with download diagnostics.
  void OnTransferStart() override;
  void OnTransferEnd() override;
  void OnGetAttempt(const std::string& url, int status, int attempt) override;
  void OnStatus(const std::string& text) override;
  void OnConnected() override;
  void OnDisconnected() override;
  void OnWorkBegin(int64_t expected) override;
  void OnWork(int64_t bytes) override;

  bool ReadIndex(const std::string& enciphered);
  bool FetchIndex(int i);
  void DownloadSites();
  void DownloadUpdate();
  std::string CachedIndexPath() const;

  // Every call to the view goes through here, one at a time.
  template <typename F>
  void View(F show) {
    const std::lock_guard<std::recursive_mutex> lock(view_mutex_);
    show(view_);
  }

  AppContext& ctx_;
  TFtpByHttp& http_;
  DownloadLog& log_;
  DownloadView& view_;
  std::recursive_mutex view_mutex_;  // a view may cancel from within one of its calls
  std::vector<TRegSite*> sites_;
  const TSecure& secure_;
  DialUpConnection* dial_up_;
  TSiteDownload site_download_;
  std::vector<std::string> hosts_;
  bool update_started_ = false;
  bool cancelled_ = false;
  std::vector<std::string> problems_;
};

}  // namespace sm
