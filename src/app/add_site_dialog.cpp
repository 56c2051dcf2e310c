/*
 * Dialog for managing the registered site folders. The left side lists the registered sites, with
 * Remove, and the sites available in the folder chosen in the folder tree, with Add. Each row
 * shows the proper-cased last component of its folder and keeps the full folder under kPathRole,
 * and every lookup reads it back from there. Prepare must run before the dialog is shown: it
 * clears changed_ and starts the tree at the main logging directory. Each removal, addition,
 * creation or tree choice sets changed_, which the caller can read after the dialog closes.
 */
#include "app/add_site_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/files.h"
#include "core/text.h"
#include "site/site_registration.h"

namespace sm {
namespace {

// The item data role holding a row's full folder; the visible text is only its name.
constexpr int kPathRole = Qt::UserRole;

std::string RowFolder(const QListWidgetItem* item) { return item->data(kPathRole).toString().toStdString(); }

}  // namespace

TAddSiteForm::TAddSiteForm(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("AddSiteForm");
  setWindowTitle("Add/Remove Sites");
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel("Current Sites", this), 0, 0);
  layout->addWidget(new QLabel("LocateSites", this), 0, 1);
  SitesListBox = new QListWidget(this);
  SitesListBox->setSortingEnabled(true);
  layout->addWidget(SitesListBox, 1, 0);
  RemoveSiteBtn = new QPushButton("Remove Site ...", this);
  // Starts disabled; only a selection in the registered list enables it.
  RemoveSiteBtn->setEnabled(false);
  // Enter must never remove or add a site: only Close may take it.
  RemoveSiteBtn->setAutoDefault(false);
  layout->addWidget(RemoveSiteBtn, 2, 0);
  layout->addWidget(new QLabel("Available Sites", this), 3, 0);
  AddSiteListBox = new QListWidget(this);
  AddSiteListBox->setSortingEnabled(true);
  layout->addWidget(AddSiteListBox, 4, 0);
  AddSiteBtn = new QPushButton("Add Site...", this);
  AddSiteBtn->setAutoDefault(false);
  layout->addWidget(AddSiteBtn, 5, 0);

  stvFLD = new FolderTree(this);
  layout->addWidget(stvFLD, 1, 1, 5, 1);
  auto* close = new QPushButton("Close", this);
  // Close is the default button, so Enter closes the dialog.
  close->setDefault(true);
  layout->addWidget(close, 6, 1, Qt::AlignRight);
  layout->setColumnStretch(1, 1);

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(RemoveSiteBtn, &QPushButton::clicked, this, [this] { RemoveSiteBtnClick(); });
  connect(AddSiteBtn, &QPushButton::clicked, this, [this] { AddSiteBtnClick(); });
  // A double-click in the available list does the same as Add Site.
  connect(AddSiteListBox, &QListWidget::itemDoubleClicked, this, [this] { AddSiteBtnClick(); });
  // Remove needs a registered site the user selected: the list makes a row
  // current when it takes the focus, which is no choice.
  connect(SitesListBox, &QListWidget::itemSelectionChanged, this,
          [this] { RemoveSiteBtn->setEnabled(SelectedSite() != nullptr); });
  connect(stvFLD, &FolderTree::FolderChosen, this, [this](const QString& folder) {
    ShowFolder(folder.toStdString());
    // Choosing a folder in the tree sets changed_, even though nothing is registered yet.
    changed_ = true;
  });
  resize(640, 480);
}

void TAddSiteForm::AddRow(QListWidget* list, const std::string& folder) {
  // The caption is the proper-cased last component of the absolute folder; the tooltip shows the
  // folder as stored.
  auto* item = new QListWidgetItem(QString::fromStdString(ProperCase(FileNameOf(AbsoluteFolder(folder)))));
  item->setData(kPathRole, QString::fromStdString(folder));
  item->setToolTip(QString::fromStdString(folder));
  list->addItem(item);
}

// Resets changed_ and the current folder, so each showing starts fresh from the main logging
// directory.
void TAddSiteForm::Prepare(const std::vector<std::string>& registered) {
  changed_ = false;
  current_folder_ = ctx_.folders.main_log_dir;
  SitesListBox->clear();
  for (const std::string& folder : registered) AddRow(SitesListBox, folder);
  RemoveSiteBtn->setEnabled(false);
  stvFLD->ShowFolder(AbsoluteFolder(current_folder_));  // a folder it cannot show is ignored
  ListAvailableSites();
}

void TAddSiteForm::ShowFolder(const std::string& folder) {
  current_folder_ = folder;
  ListAvailableSites();
}

std::vector<std::string> TAddSiteForm::RegisteredFolders() const {
  std::vector<std::string> folders;
  // The registered folders are read from the list rows, so additions and removals count at once
  // when the available sites are relisted.
  for (int i = 0; i < SitesListBox->count(); ++i) folders.push_back(RowFolder(SitesListBox->item(i)));
  return folders;
}

void TAddSiteForm::ListAvailableSites() {
  AddSiteListBox->clear();
  // AvailableSites is given the registered folders so that those are not listed as available.
  for (const std::string& folder : AvailableSites(current_folder_, RegisteredFolders())) AddRow(AddSiteListBox, folder);
}

QListWidgetItem* TAddSiteForm::SelectedSite() const {
  const QList<QListWidgetItem*> selected = SitesListBox->selectedItems();
  // The selection is used, not the current item, which the list sets on focus alone.
  return selected.isEmpty() ? nullptr : selected.front();
}

void TAddSiteForm::RemoveSiteBtnClick() {
  QListWidgetItem* item = SelectedSite();
  if (!item) return;
  // The name is taken before the next line deletes the item.
  const std::string name = FileNameOf(AbsoluteFolder(RowFolder(item)));
  delete SitesListBox->takeItem(SitesListBox->row(item));
  // The list would choose the next row by itself; a second click must not
  // remove a site nobody chose.
  SitesListBox->setCurrentRow(-1, QItemSelectionModel::Clear);
  RemoveSiteBtn->setEnabled(false);
  // Relisting lets the removed site show again as available when it lies in the current folder.
  ListAvailableSites();
  try {
    // UnregisterSite runs after the row is gone; its error is shown, and changed_ is set either
    // way.
    UnregisterSite(ctx_, name);
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
  }
  changed_ = true;
}

void TAddSiteForm::AddSiteBtnClick() {
  try {
    std::string folder;
    // A current row counts only while it is also selected.
    if (QListWidgetItem* item = AddSiteListBox->currentItem(); item && item->isSelected()) {
      folder = RowFolder(item);
      // Registration comes before the row is taken out, so when it throws the row stays in the
      // available list.
      RegisterSite(ctx_, folder);
      delete AddSiteListBox->takeItem(AddSiteListBox->row(item));
    } else {
      // With no available rows there is no folder in which to create a site, so nothing happens.
      if (AddSiteListBox->count() == 0) return;
      std::optional<std::string> name = ctx_.ui.InputBox("New Site ID", "Enter Site Name", "SiteName");
      // Cancelling, or leaving the suggested text "SiteName" unchanged, creates nothing.
      if (!name || *name == "SiteName") return;
      // The new site is created in the parent folder of the first available row.
      folder = CreateSite(ctx_, FolderOf(RowFolder(AddSiteListBox->item(0))), *name);
    }
    // The row is added to the registered list, which is sorted, so the new row takes its sorted
    // place.
    AddRow(SitesListBox, folder);
    changed_ = true;
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
  }
}

}  // namespace sm
