// "Import CSV": the first lines of a CSV file, the layout detected in it
// (time column, date form, delimiter, decimal mark, series kept), each open
// to a change, the zone of its local times, the site that takes the
// records, and the import's progress.
// The file is read afresh for each detection, never held whole.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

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
  // Imports; false (the reason shown) when nothing was imported.
  bool Import();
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
  CsvLayoutOptions LayoutOptions() const;

  AppContext& ctx_;
  std::string path_;
  std::string open_site_;
  std::optional<CsvImportResult> result_;
  bool filling_ = false;
};

}  // namespace sm
