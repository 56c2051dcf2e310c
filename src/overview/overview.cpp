/*
 * Runs the overview with a pool of worker threads while the calling thread hands out findings in
 * registry order. Each worker takes the next site index from a shared SiteQueue, examines that
 * site in its own WorkerContext, and puts a SiteResult back under the same index. The calling
 * thread waits on each index in turn, so output order never depends on which worker finishes
 * first. JoinOnExit stops the queue and joins every worker however the loop ends.
 */
#include "overview/overview.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "overview/site_findings.h"
#include "overview/worker_context.h"

namespace sm {
namespace {

// One site's findings and notes, kept until the sites before it are given.
struct SiteResult {
  bool done = false;
  std::vector<Finding> findings;
  std::vector<std::string> notes;
};

// The sites handed out to the workers in registry order, and their results.
class SiteQueue {
 public:
  explicit SiteQueue(size_t total) : results_(total) {}

  // The next site to work on; none once all are taken or the run stopped.
  std::optional<size_t> Take() {
    std::lock_guard lock(mutex_);
    // Once stopped, each worker finishes only the site it holds; that result is put but never
    // waited for.
    if (stopped_ || next_ >= results_.size()) return std::nullopt;
    return next_++;
  }
  void Put(size_t i, SiteResult result) {
    {
      std::lock_guard lock(mutex_);
      results_[i] = std::move(result);
      results_[i].done = true;
    }
    changed_.notify_all();
  }
  // Waits for site i's result and takes it.
  SiteResult Wait(size_t i) {
    std::unique_lock lock(mutex_);
    // Put notifies every waiter after unlocking, and each waiter checks its own slot again.
    changed_.wait(lock, [&] { return results_[i].done; });
    // Leaves an empty, not-done slot behind, so a site's findings are freed as soon as they are
    // given.
    return std::exchange(results_[i], {});
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<SiteResult> results_;
  size_t next_ = 0;
  bool stopped_ = false;
};

// Stops and joins the workers however the giving loop ends.
struct JoinOnExit {
  SiteQueue& queue;
  std::vector<std::thread>& threads;
  ~JoinOnExit() {
    queue.Stop();
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

const char* KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::Low: return "low";
    case FindingKind::High: return "high";
    case FindingKind::Silent: return "silent";
    case FindingKind::Stale: return "stale";
    case FindingKind::Unreadable: return "unreadable";
  }
  return "";
}

OverviewRun::OverviewRun(AppContext& ctx, OverviewOptions options)
    : options_(std::move(options)), now_(ctx.clock.Now()), sites_(ListSites(ctx)) {
  // At least one worker and at most one per site: with 3 sites, workers 0 gives 1 and workers 8
  // gives 3; with no sites none are made.
  const size_t count = std::min(sites_.size(), static_cast<size_t>(std::max(options_.workers, 1)));
  for (size_t i = 0; i < count; ++i) workers_.push_back(std::make_unique<WorkerContext>(ctx));
}

OverviewRun::~OverviewRun() = default;

std::vector<std::string> OverviewRun::SiteNames() const {
  std::vector<std::string> names;
  for (const ListedSite& s : sites_) names.push_back(s.display_name);
  return names;
}

bool OverviewRun::Run(const std::function<void(const Finding&)>& found) {
  const size_t total = sites_.size();
  // TDateTime counts days, so with stale_days 2.0 any last record older than now minus two days is
  // stale.
  const TDateTime stale_before = now_ - options_.stale_days;
  SiteQueue queue(total);
  auto work = [&](WorkerContext& worker) {
    while (std::optional<size_t> i = queue.Take()) {
      SiteResult result;
      try {
        SiteFindings(worker.ctx(), *sites_[*i].site, options_.view, stale_before,
                     [&](Finding f) { result.findings.push_back(std::move(f)); });
      } catch (const std::exception& e) {
        // What went wrong past the opening still belongs to this site only.
        result.findings.push_back({"", "", FindingKind::Unreadable, "", e.what(), ""});
      }
      result.notes = worker.TakeNotes();
      queue.Put(*i, std::move(result));
    }
  };
  std::vector<std::thread> threads;
  // Declared after threads, so it is destroyed first: on the normal return, on the early return
  // below, or when found throws.
  JoinOnExit join{queue, threads};
  for (auto& worker : workers_) threads.emplace_back(work, std::ref(*worker));
  for (size_t i = 0; i < total; ++i) {
    SiteResult result = queue.Wait(i);
    for (Finding& f : result.findings) {
      f.site = sites_[i].display_name;
      found(f);
    }
    notes_.insert(notes_.end(), result.notes.begin(), result.notes.end());
    // Called with 3 and 10 after the third of ten sites; false leaves at once, and JoinOnExit then
    // keeps the workers from taking more.
    if (options_.progress && !options_.progress(i + 1, total)) return false;
  }
  return true;
}

void ComputeOverview(AppContext& ctx, const OverviewOptions& options,
                     const std::function<void(const Finding&)>& found) {
  OverviewRun run(ctx, options);
  run.Run(found);
  // Notes are logged only after Run, on the context's thread.
  for (const std::string& note : run.Notes()) ReportError(ctx, note, 100);
}

std::vector<Finding> ComputeOverview(AppContext& ctx, const OverviewOptions& options) {
  std::vector<Finding> all;
  ComputeOverview(ctx, options, [&](const Finding& f) { all.push_back(f); });
  return all;
}

}  // namespace sm
