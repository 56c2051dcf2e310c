// The download operations of a registered site that the selection dialog,
// the run and its statistics report use.
#pragma once

#include <string>

#include "site/reg_site.h"

namespace sm {

// Sets Download and stores it as the site's "Download" value.
void SetDownload(TRegSite& site, bool download);
// The known site-files version, in memory; -1 makes the download fetch
// the site files again until each has arrived whole (kept in the site's
// download state).
void SetVersion(TRegSite& site, int version);
// Empty when Stage is 0 or less; else comma text of Name, Stage,
// FilesDownloaded, DataFilesDownloaded.
std::string ReportText(const TRegSite& site);
void ResetStage(TRegSite& site);

// Server paths below the server path P (which ends with "/").
std::string SiteDir(const TRegSite& site, const std::string& server_path);
std::string DataDir(const TRegSite& site, const std::string& server_path);

}  // namespace sm
