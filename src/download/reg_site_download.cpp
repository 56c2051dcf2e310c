#include "download/reg_site_download.h"

#include "core/comma_text.h"
#include "core/files.h"
#include "download/download_state.h"
#include "download/name_scrambler.h"

namespace sm {

void SetDownload(TRegSite& site, bool download) {
  site.Download = download;
  site.settings->WriteBool("Download", download);
}

void SetVersion(TRegSite& site, int version) {
  site.Version = version;
  if (version != -1 || !DirectoryExists(site.Folder)) return;
  // Kept with the site, so a run that fails on them fetches them again.
  try {
    DownloadState state = DownloadState::Load(site.Folder);
    state.site_version = kSiteFilesForced;
    state.site_files.clear();
    state.Save(site.Folder);
  } catch (const std::exception&) {
    // An unreadable state stays as it is; the download reports it.
  }
}

std::string ReportText(const TRegSite& site) {
  if (site.Stage <= 0) return {};
  return JoinCommaText({site.Name, std::to_string(site.Stage), std::to_string(site.FilesDownloaded),
                        std::to_string(site.DataFilesDownloaded)});
}

void ResetStage(TRegSite& site) { site.Stage = 0; }

std::string SiteDir(const TRegSite& site, const std::string& server_path) {
  return server_path + ScrambleName(site.Name) + "/";
}

std::string DataDir(const TRegSite& site, const std::string& server_path) {
  return SiteDir(site, server_path) + ScrambleName("data") + "/";
}

}  // namespace sm
