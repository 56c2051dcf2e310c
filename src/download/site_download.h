// One site brought up to date from the server: the user's access, new data
// files, site files when the server holds a newer version, and the
// additional data files (CSV, batch and SMC files). Each file is fetched
// enciphered, deciphered and checked in memory, and only then written.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <string_view>

#include "core/app_context.h"
#include "download/cipher_library.h"
#include "download/crypt.h"
#include "download/download_log.h"
#include "download/download_progress.h"
#include "download/download_state.h"
#include "download/ftp_by_http.h"
#include "site/reg_site.h"

namespace sm {

// Codes of the access check; 0 is access granted.
enum AccessCode {
  kAccessGranted = 0,
  kAccessBadFormat = 2,
  kAccessDecryptionError = 3,
  kAccessNoDetails = 4,
  kAccessNoUserMatch = 5,
  kAccessNoPermissions = 6,
  kAccessRetrievalError = 11,
  kAccessFileDecryptionError = 12,
};
std::string AccessMessage(int code);

inline constexpr const char* kExtraFilesIndex = "smfiles.dat";
// A site whose server times out this often in a row is left for the next
// run: on a dead line each file would cost its whole time-out.
inline constexpr int kTimeOutsBeforeGivingUp = 3;

// How long a site and a whole run may take (DownloadSiteMinutes and
// DownloadRunMinutes): a slow line still brings a first year of a site, a
// trickling server cannot hold the run for hours.
struct DownloadBounds {
  int site_minutes = 30;
  int run_minutes = 120;
  static DownloadBounds Read(const TIniReg& settings);
};

// Deciphered bytes that may replace a local file; a check returns why it
// refuses them, or nothing.
using ContentCheck = std::function<std::optional<std::string>(const std::string& plain)>;

// What a fetch expects of the server's answer.
struct ExpectedFile {
  ContentCheck check;
  // The size the listing shows for the enciphered file (0: none) and its
  // rounding: a body of another length is stale or cut, not the file listed.
  int64_t listed_size = 0;
  int64_t listed_step = 1;
  bool may_be_absent = false;  // a 404 is noted in the log, not a failure
};

// What deciphering a fetched file gave: its plain bytes, or why none.
struct Deciphered {
  std::optional<std::string> plain;
  std::string reason;
};

class TSiteDownload {
 public:
  TSiteDownload(AppContext& ctx, TFtpByHttp& http, DownloadLog& log, DownloadProgress& progress,
                std::string user_name, std::string password);

  // The server path P of the site's server; ends with "/". Set by the run.
  std::string ServerPath = "/";
  // Set by the run before its first site.
  DownloadBounds Bounds;
  std::chrono::steady_clock::time_point RunDeadline = std::chrono::steady_clock::time_point::max();

  // False only when the access list could not be fetched, which tells the
  // run to try a freshly fetched server index.
  bool DownloadSite(TRegSite& site);
  int CheckAccess(TRegSite& site);
  void GetNewData(TRegSite& site, DownloadState& state);
  void UpdateSiteFiles(TRegSite& site, DownloadState& state);
  void UpdateExtraFiles(TRegSite& site, const std::string& folder, const std::string& extension);

  // Whether the last DownloadSite brought the site up to date, and if not,
  // why.
  bool UpToDate() const { return problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  // Fetches directory + ScrambleName(plain name) and deciphers it with the
  // key (the padding must check out) and checks it. A failure is logged as
  // "Failed : name (reason)" and gives nothing; a cancellation is thrown.
  // Once the site has been given up (its bounds), gives nothing at once.
  std::optional<std::string> FetchFile(const std::string& directory, const std::string& plain_name,
                                       const std::string& key, const ExpectedFile& expected = ExpectedFile());
  // FetchFile, then written to the local path, or to the spelling of a
  // file already there that differs only in letter case. A failure leaves
  // the local file as it was; a local write failure is thrown.
  bool DownloadFile(TRegSite& site, const std::string& directory, const std::string& plain_name,
                    const std::string& key, const std::string& local_path, const ExpectedFile& expected = ExpectedFile());
  // Whether this site's run is over for now (time-outs in a row, its own or
  // the run's bound); the reason is then the site's problem.
  bool GivenUp();

 private:
  // The first half of FetchFile: the enciphered body, whose length agrees
  // with the listing's. A failure is logged and gives nothing.
  std::optional<std::string> FetchEnciphered(const std::string& directory, const std::string& plain_name,
                                             const ExpectedFile& expected);
  // The second half: the plain bytes, or the failure logged.
  std::optional<std::string> Accept(const std::string& plain_name, Deciphered deciphered);
  // A file is in place: counted and logged.
  void Placed(TRegSite& site, const std::string& target, const std::string& plain_name);
  void Fail(const std::string& plain_name, const std::string& reason);
  // The site is not up to date; the first reason is kept.
  void Problem(const std::string& reason);
  // LastSMDDownload from the files the state records whole.
  void StoreMark(TRegSite& site, const DownloadState& state);
  std::string DisplayName(const TRegSite& site) const;
  std::string ExistingSpelling(const std::string& path);
  // A file of that name (in any letter case) is in the folder, of `size`
  // bytes unless that is -1.
  bool HasLocal(const std::string& folder, const std::string& name, int64_t size);
  const TCrypt& CryptFor(const std::string& key);
  // A plain name from the listing that may become a local file; a refused
  // one is reported and logged as failed.
  bool AcceptName(const std::string& plain);

  AppContext& ctx_;
  TFtpByHttp& http_;
  DownloadLog& log_;
  DownloadProgress& progress_;
  std::string user_name_, password_;
  std::shared_ptr<const CipherLibrary> cipher_;  // made at the first file
  std::map<std::string, std::unique_ptr<TCrypt>> crypts_;  // by key, for one site
  std::map<std::string, std::map<std::string, std::string>> spellings_;  // folder: lower-case name to name
  std::string problem_;
  std::atomic<int> failed_files_{0};  // counted by the fetching and the placing thread
  int time_outs_in_a_row_ = 0;
  std::chrono::steady_clock::time_point site_deadline_;
  std::string stop_reason_;
};

// The site-files version of the local site.ini: its [Site] Version, 1 when
// it names none, -1 when there is no site.ini.
int LocalSiteVersion(const std::string& site_folder);

}  // namespace sm
