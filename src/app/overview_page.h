// The "Overview" page: what needs attention on every registered site,
// grouped by site, each finding in words and in its colour, the worst
// first; a site that is fine says so. It is worked out on a thread of its
// own (the sites two at a time), showing sites done of all, and can be
// cancelled. Enter or a double click opens a finding.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/app_context.h"
#include "overview/finding.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace sm {

class OverviewPage : public QWidget {
 public:
  // `open` is what choosing a finding (Enter, a double click) does.
  OverviewPage(AppContext& ctx, std::function<void(const Finding&)> open, QWidget* parent);
  ~OverviewPage() override;

  // Starts over, cancelling a run still going.
  void Compute();
  void Cancel();
  // Cancels a run still going and waits for it to end.
  void Stop();
  bool computing() const { return thread_.joinable() && !finished_; }
  // Worked out at least once (whether finished or cancelled).
  bool computed() const { return run_id_ > 0; }

  // For the tests.
  QTreeWidget* tree() const { return tree_; }
  QLabel* state_label() const { return state_; }
  QPushButton* cancel_button() const { return cancel_; }
  const Finding* FindingAt(QTreeWidgetItem* item) const;

 private:
  // On the window's thread, from the run's; `run` tells stale runs apart.
  void Add(int run, const std::vector<Finding>& found);
  void Progress(int run, size_t done, size_t total);
  void Done(int run, bool completed, const std::string& failure, const std::vector<std::string>& notes);
  // The site's group, made when the site was not listed.
  QTreeWidgetItem* SiteItem(const std::string& site);
  QTreeWidgetItem* AddSiteItem(const std::string& site);
  // The worst sites first, those that are fine last; registry order within.
  void OrderSites();

  AppContext& ctx_;
  std::function<void(const Finding&)> open_;
  QTreeWidget* tree_ = nullptr;
  QLabel* state_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* refresh_ = nullptr;
  std::vector<Finding> findings_;
  std::vector<QTreeWidgetItem*> site_items_;  // one group per site, in registry order
  size_t sites_done_ = 0, sites_total_ = 0;
  int run_id_ = 0;
  bool finished_ = true;
  std::atomic<bool> cancel_requested_{false};
  std::thread thread_;
};

}  // namespace sm
