/*
 * Examines one registered site and reports its problems through a callback in a fixed order. A
 * missing folder, missing site files or a failed open ends the site with one unreadable finding.
 * Otherwise come staleness, silent series, then each airspace's report findings. A failure in one
 * airspace is reported for that airspace and the others go on.
 */
#include "overview/site_findings.h"

#include <filesystem>
#include <memory>

#include "airspace/airspace.h"
#include "airspace/report.h"
#include "core/formats.h"
#include "overview/report_findings.h"
#include "overview/silent_series.h"
#include "site/site.h"

namespace sm {
namespace {

std::string MinuteText(TDateTime t) { return FormatDateTime("yyyy-mm-dd hh:nn", t, FixedFormats()); }

// A folder registered for a download that has not happened yet.
bool NothingDownloaded(const std::string& folder) {
  std::error_code ec;
  // An error while checking counts as not empty, so the site is then reported as missing site
  // files.
  return std::filesystem::is_empty(folder, ec) && !ec;
}

}  // namespace

void SiteFindings(AppContext& ctx, const TRegSite& reg, const std::string& view, TDateTime stale_before,
                  const std::function<void(Finding)>& found) {
  if (reg.FolderMissing) {
    found({"", "", FindingKind::Unreadable, "", "the folder " + reg.Folder + " is missing", ""});
    return;
  }
  if (!reg.HasSiteFile) {
    if (!NothingDownloaded(reg.Folder)) found({"", "", FindingKind::Unreadable, "", "missing site files", ""});
    return;
  }
  std::unique_ptr<TSite> site;
  try {
    site = TSite::Create(ctx, reg.Folder);
    CreateAirspaces(*site);
  } catch (const std::exception& e) {
    found({"", "", FindingKind::Unreadable, "", e.what(), ""});
    return;
  }
  // A zero last record is never reported as stale.
  if (site->LastRecord() != 0 && site->LastRecord() < stale_before)
    found({"", "", FindingKind::Stale, "", MinuteText(site->LastRecord()), ""});
  for (const SilentSeries& s : FindSilentSeries(*site))
    found({"", "", FindingKind::Silent, s.name, MinuteText(s.last_record), ""});
  for (auto& airspace : site->airspaces) {
    try {
      ComputeReport(*airspace);
      LoadSiteModel(*airspace);
    } catch (const std::exception& e) {
      // This finding carries the airspace name; the site-wide ones leave it empty.
      found({"", airspace->name, FindingKind::Unreadable, "", e.what(), ""});
      continue;
    }
    for (const Finding& f : ReportFindings(*airspace, view)) found(f);
  }
}

}  // namespace sm
