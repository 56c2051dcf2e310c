#include "download/reg_site_download.h"

#include "core/comma_text.h"
#include "download/name_scrambler.h"

namespace sm {

void SetDownload(TRegSite& site, bool download) {
  site.Download = download;
  site.settings->WriteBool("Download", download);
}

void SetVersion(TRegSite& site, int version) { site.Version = version; }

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
