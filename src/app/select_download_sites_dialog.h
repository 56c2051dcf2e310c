// "Select Sites for Download": the user ticks the registered sites to
// download and may force their site files to be fetched again. OK stores
// every site's tick; with nothing ticked it says "Nothing selected" and
// acts as Cancel, so no download starts.
#pragma once

#include <QDialog>
#include <vector>

#include "core/ui_host.h"
#include "site/reg_site.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace sm {

class TSelectDownloadSitesDlg : public QDialog {
 public:
  // `ui` tells the user what OK did not do.
  TSelectDownloadSitesDlg(QWidget* parent, UiHost& ui);

  // Fills the list from the sites (in the main window's order) and shows
  // the dialog modally; Accepted only when at least one site was ticked.
  int Execute(const std::vector<TRegSite*>& sites);
  // The list as FormShow leaves it, for showing without exec.
  void FormShow(const std::vector<TRegSite*>& sites);

  QListWidget* CheckListBox1 = nullptr;
  QPushButton* buttOk = nullptr;
  QPushButton* buttCancel = nullptr;
  QPushButton* buttAll = nullptr;
  QPushButton* buttNone = nullptr;
  QCheckBox* cbForceData = nullptr;

 private:
  void buttOkClick();
  void TickAll(bool ticked);

  UiHost& ui_;
  std::vector<TRegSite*> sites_;  // one per row, not owned
};

}  // namespace sm
