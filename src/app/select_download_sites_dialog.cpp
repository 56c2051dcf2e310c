/*
 * Runs the site download selection dialog. Execute fills a checkable list from the given
 * registered sites, one row each in the same order, and runs the dialog modally. On OK,
 * buttOkClick writes each row's tick back to its site by position. sites_ holds the pointers only
 * while Execute runs, so the mapping from row to site relies on FormShow filling the list and
 * sites_ from the same vector.
 */
#include "app/select_download_sites_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text.h"
#include "download/reg_site_download.h"

namespace sm {

TSelectDownloadSitesDlg::TSelectDownloadSitesDlg(QWidget* parent, UiHost& ui) : QDialog(parent), ui_(ui) {
  setObjectName("SelectDownloadSitesDlg");
  setWindowTitle("Select Sites for Download");
  CheckListBox1 = new QListWidget(this);
  buttOk = new QPushButton("OK", this);
  buttOk->setDefault(true);
  buttCancel = new QPushButton("Cancel", this);
  buttAll = new QPushButton("Select &All", this);
  buttNone = new QPushButton("Select &None", this);
  cbForceData = new QCheckBox("&Force Download Site Files", this);

  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {buttOk, buttCancel, buttAll, buttNone}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* top = new QHBoxLayout;
  top->addWidget(CheckListBox1, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(cbForceData);
  setFixedSize(360, 260);

  connect(buttOk, &QPushButton::clicked, this, [this] { buttOkClick(); });
  connect(buttCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(buttAll, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(buttNone, &QPushButton::clicked, this, [this] { TickAll(false); });
}

void TSelectDownloadSitesDlg::FormShow(const std::vector<TRegSite*>& sites) {
  sites_ = sites;
  cbForceData->setEnabled(true);
  cbForceData->setChecked(false);
  CheckListBox1->clear();
  for (TRegSite* site : sites_) {
    auto* item = new QListWidgetItem(QString::fromStdString(ProperCase(site->Name)), CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Ticks start from each site's current Download flag.
    item->setCheckState(site->Download ? Qt::Checked : Qt::Unchecked);
  }
}

int TSelectDownloadSitesDlg::Execute(const std::vector<TRegSite*>& sites) {
  FormShow(sites);
  const int result = exec();
  // Cleared so the dialog keeps no site pointers once it closes.
  sites_.clear();
  return result;
}

void TSelectDownloadSitesDlg::TickAll(bool ticked) {
  for (int i = 0; i < CheckListBox1->count(); ++i)
    CheckListBox1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TSelectDownloadSitesDlg::buttOkClick() {
  bool any = false;
  // The loop stops at the shorter of the list and sites_.
  for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(sites_.size()); ++i) {
    TRegSite& site = *sites_[static_cast<size_t>(i)];
    const bool ticked = CheckListBox1->item(i)->checkState() == Qt::Checked;
    // Every row's tick is stored, unticked ones too, before deciding whether to accept.
    SetDownload(site, ticked);
    // Forcing applies only to ticked sites; unticked sites keep their version.
    if (ticked && cbForceData->isChecked()) SetVersion(site, -1);
    any = any || ticked;
  }
  if (any) {
    accept();
    return;
  }
  // Nothing ticked: no download, as if cancelled, and said so.
  ui_.ShowMessage("Nothing selected", MessageKind::Information, kButtonOk);
  reject();
}

}  // namespace sm
