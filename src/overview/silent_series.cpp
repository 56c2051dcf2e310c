#include "overview/silent_series.h"

#include <algorithm>
#include <cmath>

#include "logdata/log_time.h"
#include "logdata/range_load_state.h"
#include "logdata/series_last_records.h"

namespace sm {
namespace {

constexpr int kQuarter = 900;
constexpr long long kQuarterMillis = kQuarter * 1000LL;

}  // namespace

std::vector<SilentSeries> FindSilentSeries(TSite& site) {
  std::vector<SilentSeries> silent;
  TMyLogMgr* mgr = site.log_mgr.get();
  if (!mgr || mgr->Handle() == 0 || mgr->Width() <= 0) return silent;
  const size_t width = static_cast<size_t>(mgr->Width());
  const TDateTime first = mgr->Start(), end = mgr->End();
  if (end < first) return silent;
  // Quarter hours from the first record find each series' last quarter
  // with a record; the silent ones are then placed to the minute within it.
  // Rows stand on the same quarter-hour grid wherever they start, so most
  // series are settled by the quarters of the last day alone; only those
  // without a record there are looked for over the whole span.
  const TDateTime since = end - 1.0;
  const long long quarters_before = static_cast<long long>(std::ceil((since - first) * 86400.0 / kQuarter - 1e-6)) + 1;
  const long long skipped = std::max(0LL, quarters_before - 2);
  const TDateTime recent = first + static_cast<double>(skipped) * kQuarter / 86400.0;
  std::vector<TDateTime> quarter = LastQuartersWithRecord(*mgr, std::vector<bool>(width, true), recent, end);
  std::vector<bool> unsettled(width, false);
  for (size_t s = 0; s < width; ++s) unsettled[s] = quarter[s] == 0;
  if (skipped > 0 && std::find(unsettled.begin(), unsettled.end(), true) != unsettled.end()) {
    const std::vector<TDateTime> older = LastQuartersWithRecord(*mgr, unsettled, first, end);
    for (size_t s = 0; s < width; ++s)
      if (unsettled[s]) quarter[s] = older[s];
  }
  const double offset = RangeLoad(site.ctx).DisplayTimeOffset;
  for (size_t s = 0; s < width; ++s) {
    if (quarter[s] == 0 || ToLogMillis(quarter[s]) > ToLogMillis(since) + kQuarterMillis) continue;
    const TDateTime minute = LastMinuteWithin(*mgr, static_cast<int>(s), quarter[s]);
    // A record exactly 24 hours before the last one lies outside the day.
    if (ToLogMillis(minute) > ToLogMillis(since)) continue;
    silent.push_back({mgr->SeriesName(static_cast<int>(s)), minute + offset});
  }
  return silent;
}

}  // namespace sm
