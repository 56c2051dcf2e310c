// What needs attention across every registered site: report cells outside
// the model band, silent series, stale and unreadable sites.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "overview/finding.h"

namespace sm {

struct OverviewOptions {
  std::string view = "1";      // the report view whose cells are compared
  double stale_days = 2.0;     // a last record older than this is stale
};

// Goes through the registered sites in registry order, one open at a time,
// and gives each finding to `found` as soon as it is known: per site its
// unreadable or stale line, then its silent series, then per airspace (in
// site order) its report columns outside the band. A site folder with
// nothing in it yet (never downloaded) has nothing to say.
void ComputeOverview(AppContext& ctx, const OverviewOptions& options,
                     const std::function<void(const Finding&)>& found);

// The findings as one list.
std::vector<Finding> ComputeOverview(AppContext& ctx, const OverviewOptions& options = {});

}  // namespace sm
