// Opening a chart view of an airspace: the range from the stored view
// status, the load, the panes and series.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "charts/graph_object.h"

namespace sm {

struct ChartRange {
  TDateTime start = 0, end = 0;
};

// The range a view opens with. The stored end: below 0 the day after the
// last logged time, 0 or later than the data that time, else itself; as a
// whole day at the day start. The start lies the stored days before it: at
// least one day, at most LongestViewDays of the logged period.
ChartRange OpeningRange(TDateTime stored_end, int stored_days, TDateTime first_record, TDateTime last_record,
                        TDateTime day_start);

// Builds the named view of the airspace into `graph`, destroying the view
// there first. False when the name is not one of the airspace's chart views
// (the old view stays) or none of its series could be made (no view).
// Throws for malformed definitions and a pane without a left-axis series
// (no view).
bool OpenChartView(TAirspace& airspace, const std::string& view_name, std::unique_ptr<TGraphObject>& graph,
                   const std::function<void(TDateTime, TDateTime)>& show_dates = {});
// The same over a range given, with days counted from its start when asked.
bool OpenChartViewOver(TAirspace& airspace, const std::string& view_name, std::unique_ptr<TGraphObject>& graph,
                       const ChartRange& range, bool day_numbering,
                       const std::function<void(TDateTime, TDateTime)>& show_dates = {});

}  // namespace sm
