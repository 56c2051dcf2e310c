#include "overview/silent_series.h"

#include "logdata/log_time.h"
#include "logdata/range_load_state.h"
#include "logdata/series_last_records.h"

namespace sm {
namespace {
constexpr long long kQuarterMillis = 900 * 1000LL;
}  // namespace

std::vector<SilentSeries> FindSilentSeries(TSite& site) {
  std::vector<SilentSeries> silent;
  TMyLogMgr* mgr = site.log_mgr.get();
  if (!mgr || mgr->Handle() == 0 || mgr->Width() <= 0) return silent;
  const size_t width = static_cast<size_t>(mgr->Width());
  const TDateTime first = mgr->Start(), end = mgr->End();
  if (end < first) return silent;
  // Quarter hours over the whole span find each series' last quarter with
  // a record; the silent ones are then placed to the minute within it.
  const std::vector<TDateTime> quarter = LastQuartersWithRecord(*mgr, std::vector<bool>(width, true), first, end);
  const TDateTime since = end - 1.0;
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
