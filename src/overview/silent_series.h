// The catalogued series of an open site that stopped logging.
#pragma once

#include <string>
#include <vector>

#include "core/datetime.h"
#include "site/site.h"

namespace sm {

struct SilentSeries {
  std::string name;
  TDateTime last_record = 0;  // as the user reads times, to the minute
  bool operator==(const SilentSeries&) const = default;
};

// Each series of the site's catalogue with no record in the 24 hours before
// the site's last record, in catalogue order; a series that never logged
// is left out.
std::vector<SilentSeries> FindSilentSeries(TSite& site);

}  // namespace sm
