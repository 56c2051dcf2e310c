#include "overview/silent_series.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "logdata/log_time.h"
#include "logdata/range_load_state.h"

namespace sm {
namespace {

constexpr int kQuarter = 900, kMinute = 60;
constexpr uint8_t kNotRequested = 128;

// Expands `rows` rows of `interval` seconds from `start` for the series
// marked in `wanted` and gives each the time of its last row with a record
// (0 for none). A row's time closes the interval its record lies in.
std::vector<TDateTime> LastRowsWithRecord(TMyLogMgr& mgr, TDateTime start, int interval, long long rows,
                                          const std::vector<bool>& wanted) {
  const size_t width = wanted.size();
  std::vector<double> values(width, 0.0);
  std::vector<uint8_t> status(width, kNotRequested);
  for (size_t s = 0; s < width; ++s)
    if (wanted[s]) status[s] = 0;
  std::vector<TDateTime> last(width, 0.0);
  mgr.InitExpansion(interval, values, status, start);
  for (long long r = 0; r < rows; ++r) {
    TDateTime t = mgr.NextRow();
    for (size_t s = 0; s < width; ++s)
      if (wanted[s] && status[s] == 1) last[s] = t;
  }
  return last;
}

long long RowsCovering(TDateTime from, TDateTime to, int interval) {
  return static_cast<long long>(std::ceil((to - from) * 86400.0 / interval - 1e-6)) + 1;
}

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
  const long long skipped = std::max(0LL, RowsCovering(first, since, kQuarter) - 2);
  const TDateTime recent = first + static_cast<double>(skipped) * kQuarter / 86400.0;
  std::vector<bool> all(width, true);
  std::vector<TDateTime> quarter = LastRowsWithRecord(*mgr, recent, kQuarter, RowsCovering(recent, end, kQuarter), all);
  std::vector<bool> unsettled(width, false);
  for (size_t s = 0; s < width; ++s) unsettled[s] = quarter[s] == 0;
  if (skipped > 0 && std::find(unsettled.begin(), unsettled.end(), true) != unsettled.end()) {
    std::vector<TDateTime> older = LastRowsWithRecord(*mgr, first, kQuarter, RowsCovering(first, end, kQuarter), unsettled);
    for (size_t s = 0; s < width; ++s)
      if (unsettled[s]) quarter[s] = older[s];
  }
  std::vector<bool> quiet(width, false);
  for (size_t s = 0; s < width; ++s)
    quiet[s] = quarter[s] != 0 && ToLogMillis(quarter[s]) <= ToLogMillis(since) + kQuarter * 1000LL;
  const double offset = RangeLoad(site.ctx).DisplayTimeOffset;
  for (size_t s = 0; s < width; ++s) {
    if (!quiet[s]) continue;
    std::vector<bool> one(width, false);
    one[s] = true;
    const TDateTime from = quarter[s] - kQuarter / 86400.0 + kMinute / 86400.0;
    TDateTime minute = LastRowsWithRecord(*mgr, from, kMinute, kQuarter / kMinute, one)[s];
    if (minute == 0) minute = quarter[s];
    // A record exactly 24 hours before the last one lies outside the day.
    if (ToLogMillis(minute) > ToLogMillis(since)) continue;
    silent.push_back({mgr->SeriesName(static_cast<int>(s)), minute + offset});
  }
  return silent;
}

}  // namespace sm
