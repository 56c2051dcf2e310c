#include "charts/open_chart_view.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"

namespace sm {

ChartRange OpeningRange(TDateTime stored_end, int stored_days, TDateTime first_record, TDateTime last_record,
                        TDateTime day_start) {
  TDateTime end = stored_end;
  if (end < 0)
    end = last_record + 1;
  else if (end == 0 || end > last_record)
    end = last_record;
  ChartRange range;
  range.end = std::trunc(end) + day_start;
  // A stored length below a day would give no points or a reversed range;
  // one beyond the whole logged period would load days that hold nothing.
  const int logged_days = LoggedDaysOf(first_record, last_record).Count();
  range.start = range.end - std::clamp(stored_days, 1, LongestViewDays(logged_days));
  return range;
}

bool OpenChartView(TAirspace& airspace, const std::string& view_name, std::unique_ptr<TGraphObject>& graph,
                   const std::function<void(TDateTime, TDateTime)>& show_dates) {
  const AppContext& ctx = airspace.site().ctx;
  const TSite& site = airspace.site();
  const ChartRange range = OpeningRange(ctx.stored_status.view_end, ctx.stored_status.view_days, site.FirstRecord(),
                                        site.LastRecord(), airspace.DayStart);
  return OpenChartViewOver(airspace, view_name, graph, range, ctx.stored_status.is_batch, show_dates);
}

bool OpenChartViewOver(TAirspace& airspace, const std::string& view_name, std::unique_ptr<TGraphObject>& graph,
                       const ChartRange& range, bool day_numbering,
                       const std::function<void(TDateTime, TDateTime)>& show_dates) {
  const auto& names = airspace.chart_view_list;
  if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return IEquals(n, view_name); }))
    return false;
  // The old view's series point at the chart data items about to be replaced.
  graph.reset();
  ChartDefinitionList list = LoadChartView(airspace, view_name);
  if (airspace.chart_items.empty()) return false;

  if (show_dates) show_dates(range.start, range.end);  // the range drawn, no longer than the logged period
  airspace.range_start = range.start;
  airspace.range_end = range.end;
  LoadChartData(airspace);

  graph = std::make_unique<TGraphObject>(airspace, day_numbering, airspace.range_start);
  graph->show_dates = show_dates;
  try {
    graph->Build(list);
  } catch (...) {
    graph.reset();
    airspace.ReleaseData();
    throw;
  }
  airspace.ReleaseData();
  return true;
}

}  // namespace sm
