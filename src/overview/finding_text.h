// A finding said in words a user reads at a glance ("no record for 4 days",
// "Temp 19.1, below the band 20–24"), and how bad it is beside the others.
#pragma once

#include <string>

#include "core/datetime.h"
#include "overview/finding.h"

namespace sm {

// What the finding tells; `now` dates a stale site's last record.
std::string FindingText(const Finding& finding, TDateTime now);

// Lower is worse: a site that cannot be read, then one that logs nothing
// more, then a silent series, then a value outside its band.
int FindingRank(FindingKind kind);

}  // namespace sm
