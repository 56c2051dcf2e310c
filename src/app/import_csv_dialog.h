// "Import CSV": the first lines of a CSV file, the layout detected in it
// (time column, date form, delimiter, decimal mark, series kept), each open
// to a change, the zone of its local times, the site that takes the
// records, and the import's progress.
// The file is read afresh for each detection, never held whole. The import
// itself runs off the window's thread: the dialog shows its progress, and
// Cancel (or closing the dialog) stops it with the site as it was.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "app/background_task.h"
#include "core/app_context.h"
#include "logdata/csv_import.h"
#include "logdata/csv_layout.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace sm {

class TImportCsvDlg : public QDialog {
  Q_OBJECT
 public:
  TImportCsvDlg(AppContext& ctx, QWidget* parent);

  // Shows the file's first lines and detects its layout; `open_site` is the
  // folder of the open site (empty when none). False, with the reason
  // shown, when the file cannot be read.
  // `open_series` names the open site's series: the open site is chosen
  // first only when the file holds one of them.
  bool Prepare(const std::string& csv_path, const std::string& open_site,
               const std::vector<std::string>& open_series = {});
  // The options the controls stand for.
  CsvImportOptions Options() const;
  // The folder the records go to: the open site or the new site folder.
  std::string TargetFolder() const;
  ~TImportCsvDlg() override;
  // Starts the import; the dialog closes when it has ended well. Nothing
  // starts (the reason shown) without a site folder.
  void StartImport();
  bool Importing() const { return task_->Running(); }
  // Stops a running import and closes once it has stopped; closes at once
  // when none runs.
  void reject() override;
  const std::optional<CsvImportResult>& result() const { return result_; }

  QPlainTextEdit* edPreview = nullptr;
  QLabel* lblLayout = nullptr;
  QComboBox* cbxTimeColumn = nullptr;
  QComboBox* cbxDateForm = nullptr;
  QComboBox* cbxDelimiter = nullptr;
  QComboBox* cbxDecimal = nullptr;
  QComboBox* cbxTimeZone = nullptr;  // first item: none; the computer's zone by default
  QListWidget* lbSeries = nullptr;
  QRadioButton* rbOpenSite = nullptr;
  QRadioButton* rbNewSite = nullptr;
  QLineEdit* edNewSite = nullptr;
  QProgressBar* barProgress = nullptr;  // how far the import has come
  QPushButton* buttImport = nullptr;

 private:
  // Detects again with the chosen options and shows what it found.
  void Redetect();
  void ImportEnded(std::exception_ptr failure, const std::string& folder);
  // The choices are fixed while an import runs.
  void SetChoicesEnabled(bool enabled);
  CsvLayoutOptions LayoutOptions() const;

  AppContext& ctx_;
  std::string path_;
  std::string open_site_;
  std::optional<CsvImportResult> result_;
  std::optional<CsvImportResult> running_result_;  // written by the import's thread only
  bool filling_ = false;
  std::vector<QWidget*> choices_;  // disabled while an import runs
  // Last: gone (cancelled and waited for) before what its thread writes.
  std::unique_ptr<BackgroundTask> task_;
};

}  // namespace sm
