/*
 * Tab area of an airspace page: page 0 is the report, with the grid and the live-end line, and any
 * further pages are chart pages. A single chart frame is moved onto whichever chart page is shown
 * and is taken back before pages are rebuilt. MoveOnto reparents the whole area onto the active
 * page.
 */
#include "app/airspace_area.h"

#include <QLabel>
#include <QVBoxLayout>

namespace sm {

AirspaceArea::AirspaceArea(QWidget* parent) : QTabWidget(parent) {
  setObjectName("PageControl2");
  setTabPosition(QTabWidget::East);
  auto* report = new QWidget(this);
  auto* layout = new QVBoxLayout(report);
  grid_ = new ReportGridView(report);
  live_end_ = new QLabel(report);
  live_end_->setObjectName("lblLiveEnd");
  live_end_->setWordWrap(true);
  layout->addWidget(grid_);
  layout->addWidget(live_end_);
  layout->addStretch(1);
  addTab(report, "Report");
}

void AirspaceArea::SetChartPages(const std::vector<std::string>& names) {
  // Signals are blocked while tabs are removed and added one at a time.
  QSignalBlocker block(this);
  // The frame must be reparented first, or deleting its page would delete it too.
  TakeBackChartFrame();
  // Page 0, the report, is always kept.
  while (count() > 1) {
    QWidget* page = widget(count() - 1);
    removeTab(count() - 1);
    delete page;
  }
  for (const std::string& name : names) {
    auto* page = new QWidget(this);
    page->setObjectName("TabChart");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    addTab(page, QString::fromStdString(name));
  }
}

void AirspaceArea::SetLiveEndText(const QString& text) { live_end_->setText(text); }

int AirspaceArea::ChartPageIndex(const std::string& caption) const {
  // The search starts at 1 so that the report page never matches.
  for (int i = 1; i < count(); ++i)
    if (tabText(i).toStdString() == caption) return i;
  return -1;
}

void AirspaceArea::TakeBackChartFrame() {
  if (!frame_) return;
  frame_->hide();
  frame_->setParent(this);
}

void AirspaceArea::ShowChartFrameOn(int index) {
  QWidget* page = widget(index);
  if (!frame_ || !page) return;
  // Adding the frame to the page's layout reparents it there.
  if (frame_->parentWidget() != page) page->layout()->addWidget(frame_);
  frame_->show();
}

void AirspaceArea::MoveOnto(QWidget* page) {
  if (parentWidget() != page) {
    // A page without a layout gets a margin-free one before the area is added.
    if (!page->layout()) {
      auto* layout = new QVBoxLayout(page);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    page->layout()->addWidget(this);
  }
  show();
}

}  // namespace sm
