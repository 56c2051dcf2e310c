/*
 * Computes each report column's daily values airspace by airspace, loading at most
 * kDayValueChunkDays days at a time. For each chunk it sets the airspace's range and loads its
 * data, then runs ComputeDays. It passes every logged day's value to found and releases the data
 * before the next chunk.
 */
#include "fleet/day_values.h"

#include <algorithm>

#include "airspace/airspace.h"
#include "airspace/report.h"
#include "logdata/range_load_state.h"

namespace sm {

void ComputeDayValues(TSite& site, int64_t first, int64_t last, const std::function<void(const DayValue&)>& found) {
  for (auto& airspace : site.airspaces) {
    TAirspace& a = *airspace;
    if (a.report_items.empty()) continue;
    for (int64_t chunk = first; chunk <= last; chunk += kDayValueChunkDays) {
      TDateTime start = static_cast<double>(chunk) + a.DayStart;
      // The end is the day after the chunk's last day: first 100 and last 200 give chunks 100–161
      // and 162–200, the second ending at 201 plus DayStart.
      TDateTime end = static_cast<double>(std::min(last, chunk + kDayValueChunkDays - 1) + 1) + a.DayStart;
      a.range_start = start;
      a.range_end = end;
      a.scope.Load(
          start, end, a.DayStart, site.ctx.startup.report_interval,
          [&] {
            for (auto& item : a.report_items) item->expression->Prepare();
          },
          a.name);
      // Evaluating leaves NumDays at 1: the day count is taken before.
      const int days = RangeLoad(site.ctx).NumDays;
      ComputeDays(a, DayMode::View);
      for (const auto& item : a.report_items) {
        for (int d = 0; d < days; ++d) {
          const size_t i = static_cast<size_t>(d);
          if (i >= item->view_day_logged.size() || !item->view_day_logged[i]) continue;
          found({static_cast<int64_t>(start) + d, &a.name, &item->name, item->view_day_values[i],
                 static_cast<bool>(item->view_day_valid[i])});
        }
      }
      a.ReleaseData();
    }
  }
}

}  // namespace sm
