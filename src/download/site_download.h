// One site brought up to date from the server: the user's access, new data
// files, site files when the server holds a newer version, and the
// additional data files (CSV, batch and SMC files). Each file is fetched
// enciphered, deciphered and checked in memory, and only then written.
#pragma once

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

class TSiteDownload {
 public:
  TSiteDownload(AppContext& ctx, TFtpByHttp& http, DownloadLog& log, DownloadProgress& progress,
                std::string user_name, std::string password);

  // The server path P of the site's server; ends with "/". Set by the run.
  std::string ServerPath = "/";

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

  // Deciphered bytes that may replace a local file; a check returns why it
  // refuses them, or nothing.
  using ContentCheck = std::function<std::optional<std::string>(const std::string& plain)>;
  // Fetches directory + ScrambleName(plain name) and deciphers it with the
  // key (the padding must check out) and checks it. A failure is logged as
  // "Failed : name (reason)" and gives nothing; a cancellation is thrown.
  std::optional<std::string> FetchFile(const std::string& directory, const std::string& plain_name,
                                       const std::string& key, const ContentCheck& check = {});
  // FetchFile, then written to the local path, or to the spelling of a
  // file already there that differs only in letter case. A failure leaves
  // the local file as it was; a local write failure is thrown.
  bool DownloadFile(TRegSite& site, const std::string& directory, const std::string& plain_name,
                    const std::string& key, const std::string& local_path, const ContentCheck& check = {});

 private:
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
  int failed_files_ = 0;
};

// The site-files version of the local site.ini: its [Site] Version, 1 when
// it names none, -1 when there is no site.ini.
int LocalSiteVersion(const std::string& site_folder);

}  // namespace sm
