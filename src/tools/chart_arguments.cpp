/*
 * Turns a command's view options into the stored view status and opens the chart view named by
 * --chart, either plainly or as a comparison with stored batches. The callers run
 * ApplyViewArguments first and OpenChartArgument second, so --end and --days are in the stored
 * status before the view opens. Bad option text throws UsageError; a view that cannot be opened
 * throws std::runtime_error.
 */
#include "tools/chart_arguments.h"

#include <cmath>
#include <stdexcept>

#include "airspace/views.h"
#include "charts/batch_compare.h"
#include "charts/open_chart_view.h"
#include "core/text.h"
#include "tools/airspace_arguments.h"
#include "tools/command.h"

namespace sm::tool {

void ApplyViewArguments(const Arguments& a, TStoredStatus& status, TDateTime last_record) {
  if (a.Value("end")) {
    const double end = static_cast<double>(RequireDay(a.Value("end"), "end"));
    // An end past the whole day of the last record is stored as -1, meaning up to the newest data.
    // For example, with the last record at 45000.6 the day is 45000: --end 45001 stores -1, and
    // --end 45000 stays 45000.
    status.view_end = end > std::trunc(last_record) ? -1 : end;
  }
  if (auto days = a.Value("days")) {
    long long n = 0;
    // Only whole numbers from 1 to 100000 are accepted, so the cast to int cannot overflow.
    if (!TryParseInt(*days, n) || n < 1 || n > 100000) throw UsageError("--days needs a whole number of days");
    status.view_days = static_cast<int>(n);
  }
}

std::unique_ptr<TGraphObject> OpenChartArgument(const Arguments& a, TAirspace& airspace) {
  const std::string chart = a.Required("chart");
  std::unique_ptr<TGraphObject> graph;
  bool opened = false;
  if (auto compared = a.Value("compare-batches")) {
    long long n = 0;
    if (!TryParseInt(*compared, n) || n < 0 || n > kMostComparedBatches)
      throw UsageError("--compare-batches needs a number of stored batches from 0 to " +
                       std::to_string(kMostComparedBatches));
    // The comparison reads the stored batches, so they are loaded onto the airspace first; n may
    // be 0, which compares the current batch alone.
    airspace.batches = LoadBatches(airspace);
    opened = OpenBatchComparison(airspace, chart, static_cast<int>(n), graph);
  } else {
    opened = OpenChartView(airspace, chart, graph);
  }
  // Either path answering false becomes the same error, naming the airspace and the view.
  if (!opened) throw std::runtime_error("Airspace " + airspace.name + " has no chart view " + chart + " with series");
  return graph;
}

}  // namespace sm::tool
