// "Add/Remove Sites": browse the machine's folders, register the site
// folders found there or a new empty site, and remove registered sites.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/folder_tree.h"
#include "core/app_context.h"

class QListWidgetItem;
class QListWidget;
class QPushButton;

namespace sm {

class FolderTree;

class TAddSiteForm : public QDialog {
  Q_OBJECT
 public:
  TAddSiteForm(AppContext& ctx, QWidget* parent);

  // Fills the lists: `registered` are the full folders of the registered
  // sites; the folder tree starts at the Main Logging Directory.
  void Prepare(const std::vector<std::string>& registered);

  bool changed() const { return changed_; }
  const std::string& current_folder() const { return current_folder_; }
  // Lists the site folders of `folder` that are not registered.
  void ShowFolder(const std::string& folder);

  void RemoveSiteBtnClick();
  void AddSiteBtnClick();

  QListWidget* SitesListBox = nullptr;
  QListWidget* AddSiteListBox = nullptr;
  FolderTree* stvFLD = nullptr;
  QPushButton* RemoveSiteBtn = nullptr;
  QPushButton* AddSiteBtn = nullptr;

 private:
  void ListAvailableSites();
  QListWidgetItem* SelectedSite() const;
  std::vector<std::string> RegisteredFolders() const;
  void AddRow(QListWidget* list, const std::string& folder);

  AppContext& ctx_;
  bool changed_ = false;
  std::string current_folder_;
};

}  // namespace sm
