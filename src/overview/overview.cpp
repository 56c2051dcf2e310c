#include "overview/overview.h"

#include <filesystem>
#include <memory>

#include "airspace/airspace.h"
#include "airspace/report.h"
#include "core/formats.h"
#include "overview/report_findings.h"
#include "overview/silent_series.h"
#include "site/site.h"
#include "site/site_list.h"

namespace sm {
namespace {

std::string MinuteText(TDateTime t) { return FormatDateTime("yyyy-mm-dd hh:nn", t, FixedFormats()); }

// A folder registered for a download that has not happened yet.
bool NothingDownloaded(const std::string& folder) {
  std::error_code ec;
  return std::filesystem::is_empty(folder, ec) && !ec;
}

void SiteFindings(AppContext& ctx, const ListedSite& listed, const OverviewOptions& options,
                  const std::function<void(const Finding&)>& found) {
  const TRegSite& reg = *listed.site;
  auto say = [&](Finding f) {
    f.site = listed.display_name;
    found(f);
  };
  if (reg.FolderMissing) {
    say({"", "", FindingKind::Unreadable, "", "the folder " + reg.Folder + " is missing", ""});
    return;
  }
  if (!reg.HasSiteFile) {
    if (!NothingDownloaded(reg.Folder)) say({"", "", FindingKind::Unreadable, "", "missing site files", ""});
    return;
  }
  std::unique_ptr<TSite> site;
  try {
    site = TSite::Create(ctx, reg.Folder);
    CreateAirspaces(*site);
  } catch (const std::exception& e) {
    say({"", "", FindingKind::Unreadable, "", e.what(), ""});
    return;
  }
  if (site->LastRecord() != 0 && site->LastRecord() < ctx.clock.Now() - options.stale_days)
    say({"", "", FindingKind::Stale, "", MinuteText(site->LastRecord()), ""});
  for (const SilentSeries& s : FindSilentSeries(*site))
    say({"", "", FindingKind::Silent, s.name, MinuteText(s.last_record), ""});
  for (auto& airspace : site->airspaces) {
    try {
      ComputeReport(*airspace);
      LoadSiteModel(*airspace);
    } catch (const std::exception& e) {
      say({"", airspace->name, FindingKind::Unreadable, "", e.what(), ""});
      continue;
    }
    for (const Finding& f : ReportFindings(*airspace, options.view)) say(f);
  }
}

}  // namespace

const char* KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Low: return "low";
    case FindingKind::High: return "high";
    case FindingKind::Silent: return "silent";
    case FindingKind::Stale: return "stale";
    case FindingKind::Unreadable: return "unreadable";
  }
  return "";
}

void ComputeOverview(AppContext& ctx, const OverviewOptions& options,
                     const std::function<void(const Finding&)>& found) {
  for (const ListedSite& listed : ListSites(ctx)) SiteFindings(ctx, listed, options, found);
}

std::vector<Finding> ComputeOverview(AppContext& ctx, const OverviewOptions& options) {
  std::vector<Finding> all;
  ComputeOverview(ctx, options, [&](const Finding& f) { all.push_back(f); });
  return all;
}

}  // namespace sm
