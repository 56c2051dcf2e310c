// Opening a chart view for a command: --end and --days as the stored view,
// then the view named by --chart.
#pragma once

#include <memory>
#include <string>

#include "charts/graph_object.h"
#include "tools/arguments.h"

namespace sm::tool {

// --end (yyyy-mm-dd) and --days (1 or more) into the stored view status.
// An end after the day of the last record (at `last_record`) asks for the
// days up to the newest data, the last logged day included, as a stored end
// past the data (-1) does: the range does not stop short of that day.
void ApplyViewArguments(const Arguments& a, TStoredStatus& status, TDateTime last_record);

// The view named by --chart (required), built as the window builds it.
std::unique_ptr<TGraphObject> OpenChartArgument(const Arguments& a, TAirspace& airspace);

}  // namespace sm::tool
