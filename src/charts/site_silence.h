// Where the site logged nothing: the points of a chart at which none of
// the logged series the view reads has a record. A strip above the panes
// marks them, so that a gap in a line is explained at a glance.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sm {

class TGraphObject;

// Per point of `rows_per_point` rows counted from row 0: 1 where every row
// of the point lies in an outage (outages.h) of each series whose status
// bytes are given, 0 elsewhere. A row without a record is silent only
// there: a series logged every hour leaves three quarters of the rows
// without one while the site is logging. Rows from `rows_with_data` on are
// not silent (nothing is due there yet), and without series nothing is.
std::vector<uint8_t> SilentPoints(std::span<const std::span<const uint8_t>> statuses, int rows, int rows_with_data,
                                  int rows_per_point);

// The same for the series the graph's expressions read, over the loaded
// range.
std::vector<uint8_t> SilentPointsOf(const TGraphObject& graph, int rows, int rows_with_data, int rows_per_point);

// A stretch of silent points: [first, end).
struct PointRun {
  int first = 0, end = 0;
  bool operator==(const PointRun&) const = default;
};
std::vector<PointRun> SilentRuns(std::span<const uint8_t> silent);

}  // namespace sm
