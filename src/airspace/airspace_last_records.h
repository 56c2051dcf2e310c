// When each airspace of the open site last logged: what the site page shows
// on arrival.
#pragma once

#include <string>
#include <vector>

#include "site/site.h"

namespace sm {

// How far before the site's last record the airspaces are looked at.
inline constexpr int kLastRecordLookBackDays = 7;

struct AirspaceLastRecord {
  std::string airspace;
  bool reads_series = false;  // its report reads at least one logged series
  // The last record of any series its report reads, log time to the
  // minute; 0 when none lies within the look-back.
  TDateTime last_record = 0;
};

// One entry per airspace in site order.
std::vector<AirspaceLastRecord> AirspaceLastRecords(TSite& site);

// "today", "1 day ago", "N days ago": calendar days from `then` to `now`.
std::string DaysAgoText(TDateTime then, TDateTime now);

}  // namespace sm
