/*
 * A group box with a label for the last download line and a three-column list of airspace, last
 * record and age. Show replaces both each time it is called. The list cannot be selected or
 * focused and is sized to fit exactly its rows.
 */
#include "app/site_arrivals_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sm {

SiteArrivalsView::SiteArrivalsView(QWidget* parent) : QGroupBox(" Airspaces  ", parent) {
  setObjectName("SiteArrivals");
  auto* layout = new QVBoxLayout(this);
  download_ = new QLabel(this);
  download_->setObjectName("LastDownload");
  layout->addWidget(download_);
  list_ = new QTreeWidget(this);
  list_->setObjectName("AirspaceLastRecords");
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setHeaderLabels({"Airspace", "Last record", "Age"});
  // Columns fit their contents and the last one takes the remaining width.
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);
  layout->addWidget(list_);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void SiteArrivalsView::Show(const QString& download_line, const std::vector<Row>& rows) {
  download_->setText(download_line);
  list_->clear();
  // Each item is parented to the list, and clear() removes the previous rows first.
  for (const Row& row : rows) new QTreeWidgetItem(list_, {row.airspace, row.last_record, row.age});
  // As tall as its rows, so no empty box stands below a short list.
  int height = list_->header()->sizeHint().height() + 2 * list_->frameWidth();
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    height += list_->sizeHintForIndex(list_->model()->index(i, 0)).height();
  list_->setFixedHeight(height);
}

}  // namespace sm
