/*
 * Fills a two-level tree with an overview run's findings: a bold item for each site and, under it,
 * one coloured line for each finding, ordered by rank. Compute builds the OverviewRun on the GUI
 * thread, then runs it on a worker std::thread. Findings gather in a shared pending vector, and
 * each progress report hands them to the GUI thread in one queued call to Add and Progress; Done
 * is queued last. Each run takes a number from run_id_, so calls still queued from an older run
 * are ignored. Activating a finding line passes a copy to the open callback.
 */
#include "app/overview_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "airspace/report.h"
#include "overview/finding_text.h"
#include "overview/overview.h"

namespace sm {
namespace {

constexpr int kFindingRole = Qt::UserRole;
// Lower ranks sort first, both among a site's lines and among sites.
constexpr int kRankRole = Qt::UserRole + 1;  // a line's FindingRank; a site's worst
// A site starts at this rank, then takes the lowest rank of its lines.
constexpr int kFineRank = 99;
const char* const kNothingNeedsAttention = "nothing needs attention";

QColor ColourOf(FindingKind kind) {
  // The report grid's colours for cells below and above the model band; a
  // site or series that logs nothing in amber.
  auto qt = [](CellColour c) { return QColor(c.r, c.g, c.b); };
  switch (kind) {
    case FindingKind::Low:
    case FindingKind::Unreadable: return qt(kRed);
    case FindingKind::High: return qt(kAboveModel);
    case FindingKind::Silent:
    case FindingKind::Stale: return QColor(204, 102, 0);
  }
  // A kind outside the switch gets an invalid QColor.
  return {};
}

}  // namespace

OverviewPage::OverviewPage(AppContext& ctx, std::function<void(const Finding&)> open, QWidget* parent)
    : QWidget(parent), ctx_(ctx), open_(std::move(open)) {
  setObjectName("OverviewPage");
  state_ = new QLabel(this);
  progress_ = new QProgressBar(this);
  progress_->setMaximumWidth(200);
  progress_->hide();
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setEnabled(false);
  refresh_ = new QPushButton("Refresh", this);
  tree_ = new QTreeWidget(this);
  tree_->setHeaderLabels({"Site / Airspace", "What needs attention"});
  tree_->setRootIsDecorated(true);
  tree_->setUniformRowHeights(true);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* bar = new QHBoxLayout;
  bar->addWidget(state_, 1);
  bar->addWidget(progress_);
  bar->addWidget(cancel_);
  bar->addWidget(refresh_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(tree_, 1);

  connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(refresh_, &QPushButton::clicked, this, [this] { Compute(); });
  // Activated: Enter, or a double click.
  connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    if (const Finding* f = FindingAt(item)) {
      const Finding chosen = *f;  // opening may start the page over
      open_(chosen);
    }
  });
}

// Joining here keeps the worker, which uses this page, from outliving it.
OverviewPage::~OverviewPage() { Stop(); }

const Finding* OverviewPage::FindingAt(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const QVariant index = item->data(0, kFindingRole);
  // Only finding lines carry an index; site items and "nothing needs attention" lines return null.
  if (!index.isValid() || index.toULongLong() >= findings_.size()) return nullptr;
  return &findings_[index.toULongLong()];
}

// Blocks until the worker returns; Cancel, by contrast, only raises the flag.
void OverviewPage::Stop() {
  cancel_requested_ = true;
  if (thread_.joinable()) thread_.join();
  cancel_requested_ = false;
  finished_ = true;
}

void OverviewPage::Cancel() {
  if (!computing()) return;
  cancel_requested_ = true;
  cancel_->setEnabled(false);
  state_->setText("Cancelling...");
}

void OverviewPage::Compute() {
  // Only one worker runs at a time; the old one is joined before anything is cleared.
  Stop();
  const int run = ++run_id_;
  tree_->clear();
  findings_.clear();
  site_items_.clear();
  sites_done_ = sites_total_ = 0;
  // The findings of each site go to the window together with its progress.
  auto pending = std::make_shared<std::vector<Finding>>();
  OverviewOptions options;
  // Returning false asks the run to stop once Cancel was pressed. The capture empties pending at
  // the moment of each call, so each queued call carries only the findings since the previous one.
  options.progress = [this, run, pending](size_t done, size_t total) {
    QMetaObject::invokeMethod(
        this, [this, run, done, total, found = std::exchange(*pending, {})] {
          // Add runs before Progress, so a finished site that found something already has lines
          // when Progress checks it.
          Add(run, found);
          Progress(run, done, total);
        },
        Qt::QueuedConnection);
    return !cancel_requested_;
  };
  // If the run cannot be made, the message stays and no worker starts; finished_ remains true from
  // Stop.
  std::unique_ptr<OverviewRun> prepared;
  try {
    prepared = std::make_unique<OverviewRun>(ctx_, std::move(options));
  } catch (const std::exception& e) {
    state_->setText(QString::fromStdString(std::string("The overview cannot be worked out: ") + e.what()));
    return;
  }
  sites_total_ = prepared->SiteCount();
  // Site items are made up front in SiteNames order; Progress treats the first done of them as the
  // finished sites.
  for (const std::string& name : prepared->SiteNames()) AddSiteItem(name);
  finished_ = false;
  state_->setText(QString("Working out the overview: 0 of %1 sites").arg(sites_total_));
  progress_->setRange(0, static_cast<int>(sites_total_));
  progress_->setValue(0);
  progress_->show();
  cancel_->setEnabled(true);
  thread_ = std::thread([this, run, pending, overview = std::move(prepared)] {
    bool completed = false;
    std::string failure;
    try {
      completed = overview->Run([&](const Finding& f) { pending->push_back(f); });
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // Notes are read on the worker after Run, then carried to Done by value.
    QMetaObject::invokeMethod(
        this, [this, run, completed, failure, notes = overview->Notes()] { Done(run, completed, failure, notes); },
        Qt::QueuedConnection);
  });
}

QTreeWidgetItem* OverviewPage::SiteItem(const std::string& site) {
  for (QTreeWidgetItem* group : site_items_)
    if (group->text(0).toStdString() == site) return group;
  // A finding naming a site not listed at the start gets a new group.
  return AddSiteItem(site);
}

QTreeWidgetItem* OverviewPage::AddSiteItem(const std::string& site) {
  auto* group = new QTreeWidgetItem(tree_, {QString::fromStdString(site)});
  QFont bold = group->font(0);
  bold.setBold(true);
  group->setFont(0, bold);
  group->setData(0, kRankRole, kFineRank);
  site_items_.push_back(group);
  return group;
}

void OverviewPage::Add(int run, const std::vector<Finding>& found) {
  if (run != run_id_) return;
  const TDateTime now = ctx_.clock.Now();
  for (const Finding& f : found) {
    QTreeWidgetItem* group = SiteItem(f.site);
    const int rank = FindingRank(f.kind);
    auto* line = new QTreeWidgetItem({QString::fromStdString(f.airspace), QString::fromStdString(FindingText(f, now))});
    // The index equals this finding's position in findings_, since it is pushed just below.
    line->setData(0, kFindingRole, QVariant::fromValue<qulonglong>(findings_.size()));
    line->setData(0, kRankRole, rank);
    for (int c = 0; c < tree_->columnCount(); ++c) line->setForeground(c, ColourOf(f.kind));
    line->setToolTip(1, line->text(1));
    // Worse lines first; in the order found among equals.
    int at = group->childCount();
    while (at > 0 && group->child(at - 1)->data(0, kRankRole).toInt() > rank) --at;
    group->insertChild(at, line);
    group->setData(0, kRankRole, std::min(group->data(0, kRankRole).toInt(), rank));
    group->setExpanded(true);
    findings_.push_back(f);
  }
}

void OverviewPage::OrderSites() {
  std::vector<QTreeWidgetItem*> ordered = site_items_;
  // Sites with lower ranks come first; sites with equal ranks keep SiteNames order.
  // takeTopLevelItem removes items without deleting them.
  std::stable_sort(ordered.begin(), ordered.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    return a->data(0, kRankRole).toInt() < b->data(0, kRankRole).toInt();
  });
  while (tree_->topLevelItemCount() > 0) tree_->takeTopLevelItem(0);
  for (QTreeWidgetItem* group : ordered) {
    tree_->addTopLevelItem(group);
    group->setExpanded(true);
  }
}

void OverviewPage::Progress(int run, size_t done, size_t total) {
  if (run != run_id_) return;
  // The sites done so far that found nothing say so.
  for (size_t i = sites_done_; i < done && i < site_items_.size(); ++i) {
    if (site_items_[i]->childCount() > 0) continue;
    auto* fine = new QTreeWidgetItem(site_items_[i], {"", kNothingNeedsAttention});
    fine->setForeground(1, tree_->palette().color(QPalette::PlaceholderText));
  }
  sites_done_ = done;
  progress_->setValue(static_cast<int>(done));
  // While a cancel is pending, the text stays "Cancelling...".
  if (!cancel_requested_) state_->setText(QString("Working out the overview: %1 of %2 sites").arg(done).arg(total));
}

void OverviewPage::Done(int run, bool completed, const std::string& failure, const std::vector<std::string>& notes) {
  if (run != run_id_) return;
  // Done is the worker's last queued act, so the join ends at once or very soon.
  if (thread_.joinable()) thread_.join();
  finished_ = true;
  cancel_requested_ = false;
  progress_->hide();
  cancel_->setEnabled(false);
  for (const std::string& note : notes) ReportError(ctx_, note, 100);
  // Sites are reordered only after a full run; a cancelled or failed run keeps the listing order.
  if (completed) OrderSites();
  if (!failure.empty())
    state_->setText(QString::fromStdString("The overview stopped: " + failure));
  else if (!completed)
    state_->setText(QString("Cancelled after %1 of %2 sites").arg(sites_done_).arg(sites_total_));
  else if (findings_.empty())
    state_->setText(sites_total_ == 1 ? QString("Nothing needs attention on the one site")
                                      : QString("Nothing needs attention on the %1 sites").arg(sites_total_));
  else
    state_->setText(QString(findings_.size() == 1 ? "1 thing needs attention" : "%1 things need attention")
                        .arg(findings_.size()) +
                    QString(sites_total_ == 1 ? " on the one site" : " on the %1 sites").arg(sites_total_));
}

}  // namespace sm
