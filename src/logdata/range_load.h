// LoadRange: expands a date range of the site's data into rows and fills
// the data series of an airspace and the program's range-load state.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "core/app_context.h"
#include "logdata/data_series.h"
#include "logdata/log_mgr.h"

namespace sm {

// A load holds at most this many values (rows times series): beyond it the
// range is refused rather than exhausting memory.
constexpr int64_t kMaxLoadCells = 50'000'000;

// How far before its first row a load looks for a counter's last reading:
// an outage up to this long is spread exactly as inside a longer load.
constexpr int kRecordBeforeLookBackDays = 92;

struct RangeRequest {
  std::span<TDataSeries* const> series;  // the airspace's data series, in list order
  double day_start = 0;                  // time of day a day starts, as a day fraction
  TDateTime start = 0;                   // both rewritten: whole day + day_start
  TDateTime end = 0;
  int interval = 900;                    // seconds per row
  std::string dump_name;                 // names the rows dump ("<name>.csv" in the site folder)
};

// Loads the range: busy display, range rewritten to whole days at the day
// start, one row per interval, each series' values and status sized to the
// row count and filled, RowTimes shifted by DisplayTimeOffset; a counter
// series also gets its records' places in their rows and its last record
// before the first row (see TDataSeries). `prepare`
// runs after the rows are in (the airspace prepares its expressions there),
// before the rows dump that the "x" command-line letter asks for.
// Throws "Empty data-source" when the manager has no data source, and a
// message naming the range when it holds more than kMaxLoadCells values.
void LoadRange(AppContext& ctx, TMyLogMgr& mgr, RangeRequest& request, const std::function<void()>& prepare = {});

}  // namespace sm
