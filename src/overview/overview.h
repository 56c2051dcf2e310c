// What needs attention across every registered site: report cells outside
// the model band, silent series, stale and unreadable sites.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "overview/finding.h"
#include "site/site_list.h"

namespace sm {

class WorkerContext;

struct OverviewOptions {
  std::string view = "1";      // the report view whose cells are compared
  double stale_days = 2.0;     // a last record older than this is stale
  int workers = 2;             // sites worked on at once, each on a thread of its own
  // Told after each site's findings are given: sites done and their number.
  // False stops the run; the sites being worked on are then dropped.
  std::function<bool(size_t done, size_t total)> progress;
};

// One overview, prepared on the context's thread: it lists the sites and
// makes a context per worker there, so that Run may go on any thread and
// never touches the program's context.
class OverviewRun {
 public:
  OverviewRun(AppContext& ctx, OverviewOptions options);
  ~OverviewRun();
  OverviewRun(const OverviewRun&) = delete;
  OverviewRun& operator=(const OverviewRun&) = delete;

  size_t SiteCount() const { return sites_.size(); }
  // As the site selector shows them, in registry order.
  std::vector<std::string> SiteNames() const;

  // Goes through the sites in registry order, each open on one worker at
  // a time, and gives `found` each finding on the calling thread, sites in
  // registry order: per site its unreadable or stale line, then its silent
  // series, then per airspace (in site order) its report columns outside
  // the band. A site folder with nothing in it yet (never downloaded) has
  // nothing to say. False when the progress callback stopped it.
  bool Run(const std::function<void(const Finding&)>& found);

  // What opening the sites would have told the user (a refused lookup
  // table, a report column it cannot find), for the error log.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  OverviewOptions options_;
  TDateTime now_ = 0;
  std::vector<ListedSite> sites_;
  std::vector<std::unique_ptr<WorkerContext>> workers_;
  std::vector<std::string> notes_;
};

// A whole run on the context's thread; the notes go to the error log.
void ComputeOverview(AppContext& ctx, const OverviewOptions& options,
                     const std::function<void(const Finding&)>& found);

// The findings as one list.
std::vector<Finding> ComputeOverview(AppContext& ctx, const OverviewOptions& options = {});

}  // namespace sm
