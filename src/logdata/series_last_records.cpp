#include "logdata/series_last_records.h"

#include <cmath>
#include <cstdint>

namespace sm {
namespace {

constexpr int kQuarter = 900, kMinute = 60;
constexpr uint8_t kNotRequested = 128;

// Expands `rows` rows of `interval` seconds from `start` for the series
// marked in `wanted` and gives each the time of its last row with a record
// (0 for none). A row's time closes the interval its record lies in.
std::vector<TDateTime> LastRowsWithRecord(TLogMgr& mgr, TDateTime start, int interval, long long rows,
                                          const std::vector<bool>& wanted) {
  const size_t width = wanted.size();
  std::vector<double> values(width, 0.0);
  std::vector<uint8_t> status(width, kNotRequested);
  for (size_t s = 0; s < width; ++s)
    if (wanted[s]) status[s] = 0;
  std::vector<TDateTime> last(width, 0.0);
  mgr.InitExpansion(interval, values, status, start);
  for (long long r = 0; r < rows; ++r) {
    const TDateTime t = mgr.NextRow();
    for (size_t s = 0; s < width; ++s)
      if (wanted[s] && status[s] == 1) last[s] = t;
  }
  return last;
}

}  // namespace

std::vector<TDateTime> LastQuartersWithRecord(TLogMgr& mgr, const std::vector<bool>& wanted, TDateTime from,
                                              TDateTime to) {
  if (to < from) return std::vector<TDateTime>(wanted.size(), 0.0);
  const long long rows = static_cast<long long>(std::ceil((to - from) * 86400.0 / kQuarter - 1e-6)) + 1;
  return LastRowsWithRecord(mgr, from, kQuarter, rows, wanted);
}

TDateTime LastMinuteWithin(TLogMgr& mgr, int series, TDateTime quarter) {
  std::vector<bool> one(static_cast<size_t>(mgr.Width()), false);
  one[static_cast<size_t>(series)] = true;
  const TDateTime from = quarter - kQuarter / 86400.0 + kMinute / 86400.0;
  const TDateTime minute = LastRowsWithRecord(mgr, from, kMinute, kQuarter / kMinute, one)[static_cast<size_t>(series)];
  return minute == 0 ? quarter : minute;
}

}  // namespace sm
