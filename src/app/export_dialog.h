// "Stallminder - Export Data": ticks the site's catalogued series, a date
// range, an interval and a file, and writes the export. The writing runs
// beside the window with its progress shown; closing the dialog (Escape)
// stops it with the last file kept, Done waits for it and then closes.
#pragma once

#include <QDialog>
#include <memory>

#include "app/background_task.h"
#include "core/app_context.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace sm {

class TSite;

class FrmExport : public QDialog {
  Q_OBJECT
 public:
  FrmExport(AppContext& ctx, QWidget* parent);
  // FormShow: the site's defaults; then shown modally.
  void Prepare(TSite& site);
  ~FrmExport() override;
  // buttExportClick: checks the choices and starts the export; a choice that
  // cannot be taken is shown and nothing starts. True when it started.
  bool buttExportClick();
  bool Exporting() const { return task_->Running(); }
  // Stops a running export (the last file stays) and closes once it has.
  void reject() override;

  QListWidget* lbSeries;
  QPushButton* buttSelectAll;
  QPushButton* buttSelectNone;
  QPushButton* buttExport;
  QPushButton* buttDone;
  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  QLineEdit* edIntv;
  QLineEdit* edFile;
  QLineEdit* edDir;
  QCheckBox* cbxSiteField;
  QProgressBar* ProgressBar1;
  // Says what the last export did, in the dialog itself.
  QStatusBar* StatusBar1;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void TickAll(bool ticked);
  void ExportEnded(std::exception_ptr failure, const std::string& path);
  // Done: closes now, or once the running export has ended.
  void Done();
  AppContext& ctx_;
  TSite* site_ = nullptr;
  bool close_when_done_ = false;
  std::unique_ptr<BackgroundTask> task_;  // last: cancelled and waited for first
};

}  // namespace sm
