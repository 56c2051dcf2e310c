// The model's targets shown behind chart series: a series named as a
// report column of its airspace draws that column's model band and value
// once a model is loaded, a step per day of the live batch.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "charts/series.h"

namespace sm {

class TGraphObject;

// Model values (low, value, high; an empty list for a series the model
// lacks) per day from `batch_start` as steps over the days that meet the
// loaded range [range_start, range_end), clipped to it, in keys of
// `points_per_day` points a day from range_start.
TargetSteps ModelSteps(const std::array<std::vector<float>, 3>& model, TDateTime batch_start, TDateTime range_start,
                       TDateTime range_end, int points_per_day);

// The report column named as the series (in any case) whose model values
// are loaded; none before a model is.
const TReportDI* TargetColumnOf(const TAirspace& airspace, const std::string& series_name);

// Sets every series' targets for the graph's loaded range.
void FillTargets(TGraphObject& graph);

}  // namespace sm
