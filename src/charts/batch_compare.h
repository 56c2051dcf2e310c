// Batches side by side: a chart view drawn with its days counted from the
// start of each batch, the current batch as the view draws it and the most
// recent stored batches in lighter shades of the same colours, each series
// named with its batch's start date.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charts/graph_object.h"

namespace sm {

constexpr int kMostComparedBatches = 3;

struct ComparedBatch {
  TDateTime start = 0;  // the first day, midnight
  int days = 1;
  bool current = false;
};

// The current batch (from the live batch start to the last logged day)
// first, then up to `stored` (at most kMostComparedBatches) stored batches,
// the most recent first.
std::vector<ComparedBatch> BatchesToCompare(const TAirspace& airspace, int stored);

// Opens the comparison of the named view into `graph` over as many days as
// the longest batch has. The range cannot be moved beyond the points loaded
// (each batch has its own). False as OpenChartView.
bool OpenBatchComparison(TAirspace& airspace, const std::string& view_name, int stored,
                         std::unique_ptr<TGraphObject>& graph);

// Series colours of stored batch k (1, 2, 3): the colour mixed with white.
Rgb BatchShade(const Rgb& colour, int k);

}  // namespace sm
