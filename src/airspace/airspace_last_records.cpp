#include "airspace/airspace_last_records.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "airspace/airspace.h"
#include "core/text.h"
#include "logdata/series_last_records.h"

namespace sm {
namespace {

// The log's index of each series the airspace's report reads.
std::vector<int> SeriesRead(const TAirspace& airspace, const std::map<std::string, int>& index) {
  std::vector<int> read;
  for (const auto& series : airspace.scope.data_series()) {
    const auto found = index.find(ToUpperAscii(series->name));
    if (found != index.end()) read.push_back(found->second);
  }
  return read;
}

}  // namespace

std::vector<AirspaceLastRecord> AirspaceLastRecords(TSite& site) {
  std::vector<AirspaceLastRecord> result;
  TMyLogMgr* mgr = site.log_mgr.get();
  const bool readable = mgr && mgr->Handle() != 0 && mgr->Width() > 0;
  std::map<std::string, int> index;
  if (readable)
    for (int s = 0; s < mgr->Width(); ++s) index.emplace(ToUpperAscii(mgr->SeriesName(s)), s);

  std::vector<std::vector<int>> read;
  // One flag per series of the log, as the expansion takes them (two series
  // may share a name, so not one per name).
  std::vector<bool> wanted(readable ? static_cast<size_t>(mgr->Width()) : 0, false);
  for (const auto& airspace : site.airspaces) {
    read.push_back(SeriesRead(*airspace, index));
    for (int s : read.back()) wanted[static_cast<size_t>(s)] = true;
  }
  std::vector<TDateTime> quarter(wanted.size(), 0.0);
  if (readable) {
    const TDateTime end = mgr->End();
    quarter = LastQuartersWithRecord(*mgr, wanted, std::max(mgr->Start(), end - kLastRecordLookBackDays), end);
  }
  for (size_t a = 0; a < site.airspaces.size(); ++a) {
    AirspaceLastRecord entry{site.airspaces[a]->name, !read[a].empty(), 0};
    TDateTime latest_quarter = 0;
    for (int s : read[a]) latest_quarter = std::max(latest_quarter, quarter[static_cast<size_t>(s)]);
    // Only the series that logged in that last quarter can hold the minute.
    if (latest_quarter > 0)
      for (int s : read[a])
        if (quarter[static_cast<size_t>(s)] == latest_quarter)
          entry.last_record = std::max(entry.last_record, LastMinuteWithin(*mgr, s, latest_quarter));
    result.push_back(std::move(entry));
  }
  return result;
}

std::string DaysAgoText(TDateTime then, TDateTime now) {
  const long long days = std::max(0LL, static_cast<long long>(std::floor(now) - std::floor(then)));
  if (days == 0) return "today";
  if (days == 1) return "1 day ago";
  return std::to_string(days) + " days ago";
}

}  // namespace sm
