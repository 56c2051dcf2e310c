// When each series of an open log last had a record, found by expanding the
// log at quarter hours and then to the minute within the last quarter.
#pragma once

#include <vector>

#include "logdata/log_mgr.h"

namespace sm {

// For each series marked in `wanted` (one flag per series of the log), the
// time of its last quarter-hour row with a record over [from, to]: the time
// closing that quarter, 0 when there is none.
std::vector<TDateTime> LastQuartersWithRecord(TLogMgr& mgr, const std::vector<bool>& wanted, TDateTime from,
                                              TDateTime to);

// The minute row of series `series`' last record within the quarter closed
// at `quarter` (as LastQuartersWithRecord gives it); `quarter` when the
// minutes show none.
TDateTime LastMinuteWithin(TLogMgr& mgr, int series, TDateTime quarter);

}  // namespace sm
