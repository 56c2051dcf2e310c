/*
 * Previews a CSV file, lets the user override its detected layout and choose which series to keep,
 * then imports it into the open site or a new site folder on a background task. Prepare must run
 * before the dialog is shown: it loads the preview, resets every choice and runs Redetect once.
 * Redetect builds layout options from the current choices, runs DetectCsvLayout again and adds any
 * newly found series as ticked items. StartImport copies all options for the task, and ImportEnded
 * reports on the result and closes the dialog. The filling_ flag stops item changes made by the
 * code itself from starting another detection.
 */
#include "app/import_csv_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/files.h"
#include "core/text.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_file_lines.h"
#include "logdata/local_time_zone.h"

namespace sm {
namespace {

// The number of lines the preview shows at most.
constexpr size_t kPreviewLines = 20;
// Both a time zone item and a marker: Options passes no zone when this text is chosen.
const char* const kNoZone = "None (the site's times)";

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Throws naming the path when the file cannot be read.
std::string FirstLines(const std::string& path, size_t count) {
  CsvFileLines lines(path);
  std::string text;
  std::string_view line;
  // Stops at count lines or at the file's end, whichever comes first; each line is followed by
  // "\n".
  for (size_t n = 0; n < count && lines.Next(line); ++n) text.append(line).append("\n");
  return text;
}

}  // namespace

TImportCsvDlg::TImportCsvDlg(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setObjectName("ImportCsvDlg");
  setWindowTitle("Import CSV");
  auto* layout = new QVBoxLayout(this);
  edPreview = new QPlainTextEdit(this);
  edPreview->setReadOnly(true);
  edPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
  edPreview->setFont(QFont("Monospace"));
  layout->addWidget(new QLabel("The file's first lines", this));
  layout->addWidget(edPreview, 1);

  auto* found = new QGroupBox("Layout", this);
  auto* form = new QFormLayout(found);
  cbxTimeColumn = new QComboBox(found);
  cbxDateForm = new QComboBox(found);
  cbxDateForm->addItem("as detected");
  // Each date form is stored as item data; item 0, "as detected", has none, and LayoutOptions
  // reads data only above index 0.
  for (unsigned f : {kIsoDate, kDottedDayFirst, kSlashDayFirst, kSlashMonthFirst})
    cbxDateForm->addItem(Q(DateFormName(f)), f);
  cbxDelimiter = new QComboBox(found);
  cbxDelimiter->addItem("as detected");
  // The delimiter character is stored as int data and cast back to char in LayoutOptions.
  cbxDelimiter->addItem(",", ',');
  cbxDelimiter->addItem(";", ';');
  cbxDelimiter->addItem("Tab", '\t');
  cbxDecimal = new QComboBox(found);
  cbxDecimal->addItem("as detected");
  cbxDecimal->addItem(".", '.');
  cbxDecimal->addItem(",", ',');
  cbxTimeZone = new QComboBox(found);
  // Editable, so a zone name that is not listed can be typed in.
  cbxTimeZone->setEditable(true);
  cbxTimeZone->addItem(kNoZone);
  // The computer's zone sits at index 1, which Prepare selects, and the loop below skips it so it
  // is not listed twice.
  const std::string computer_zone = ComputerTimeZoneName();
  cbxTimeZone->addItem(Q(computer_zone));
  for (const std::string& zone : TimeZoneNames())
    if (zone != computer_zone) cbxTimeZone->addItem(Q(zone));
  cbxTimeZone->setToolTip("The zone of the file's local times; times with an offset of their own keep it");
  lbSeries = new QListWidget(found);
  lblLayout = new QLabel(found);
  lblLayout->setWordWrap(true);
  form->addRow("Time column", cbxTimeColumn);
  form->addRow("Date format", cbxDateForm);
  form->addRow("Delimiter", cbxDelimiter);
  form->addRow("Decimal mark", cbxDecimal);
  form->addRow("Time zone", cbxTimeZone);
  form->addRow("Series kept", lbSeries);
  form->addRow(lblLayout);
  layout->addWidget(found);

  auto* target = new QGroupBox("Into", this);
  auto* target_layout = new QVBoxLayout(target);
  rbOpenSite = new QRadioButton(target);
  rbNewSite = new QRadioButton("A new site folder:", target);
  edNewSite = new QLineEdit(target);
  auto* new_row = new QHBoxLayout;
  new_row->addWidget(rbNewSite);
  new_row->addWidget(edNewSite, 1);
  target_layout->addWidget(rbOpenSite);
  target_layout->addLayout(new_row);
  layout->addWidget(target);

  barProgress = new QProgressBar(this);
  barProgress->setRange(0, 100);
  barProgress->setValue(0);
  layout->addWidget(barProgress);

  auto* buttons = new QDialogButtonBox(this);
  buttImport = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TImportCsvDlg::StartImport);
  connect(buttons, &QDialogButtonBox::rejected, this, &TImportCsvDlg::reject);
  layout->addWidget(buttons);
  // The widgets locked while an import runs: the layout group, the target group and the Import
  // button.
  choices_ = {found, target, buttImport};
  task_ = std::make_unique<BackgroundTask>();
  connect(task_.get(), &BackgroundTask::Progress, barProgress, &QProgressBar::setValue);

  // Any change of the layout choices runs detection again with the new options.
  for (QComboBox* choice : {cbxTimeColumn, cbxDateForm, cbxDelimiter, cbxDecimal})
    connect(choice, &QComboBox::currentIndexChanged, this, [this] { Redetect(); });
  // Ticking or unticking a series runs detection again, except while the code itself is filling
  // the list.
  connect(lbSeries, &QListWidget::itemChanged, this, [this] {
    if (!filling_) Redetect();
  });
  resize(640, 640);
}

bool TImportCsvDlg::Prepare(const std::string& csv_path, const std::string& open_site,
                            const std::vector<std::string>& open_series) {
  // The previous result is dropped so that nothing from an earlier file can be read after this
  // one.
  result_.reset();
  path_ = csv_path;
  open_site_ = open_site;
  try {
    edPreview->setPlainText(Q(FirstLines(csv_path, kPreviewLines)));
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    return false;
  }
  barProgress->setValue(0);
  rbOpenSite->setText(Q(open_site.empty() ? std::string("The open site (none is open)") :
                                            "The open site " + FileNameOf(AbsoluteFolder(open_site))));
  rbOpenSite->setEnabled(!open_site.empty());
  (open_site.empty() ? rbNewSite : rbOpenSite)->setChecked(true);
  // The new folder is the main log folder plus the CSV file name without its extension:
  // "readings.csv" gives main_log_dir + SafeFileName("readings"). With no dot, rfind gives npos
  // and the whole name is kept.
  edNewSite->setText(Q(ctx_.folders.main_log_dir + SafeFileName(FileNameOf(csv_path).substr(0, FileNameOf(csv_path).rfind('.')))));
  {
    // While filling_ is set, the itemChanged connection ignores the list being cleared, and the
    // blocked combos send no index changes.
    filling_ = true;
    for (QComboBox* choice : {cbxTimeColumn, cbxDateForm, cbxDelimiter, cbxDecimal}) {
      QSignalBlocker block(choice);
      choice->setCurrentIndex(0);
    }
    cbxTimeZone->setCurrentIndex(1);
    QSignalBlocker block(cbxTimeColumn);
    // The time column list is reset to "as detected" alone; Redetect adds the header names only
    // while it holds that single item.
    cbxTimeColumn->clear();
    cbxTimeColumn->addItem("as detected");
    lbSeries->clear();
    filling_ = false;
  }
  // Detection runs before the check below, because the check reads the series list that detection
  // fills.
  Redetect();
  bool shares_a_series = false;
  for (int i = 0; i < lbSeries->count() && !shares_a_series; ++i)
    for (const std::string& name : open_series) shares_a_series |= IEquals(name, lbSeries->item(i)->text().toStdString());
  // If no detected series name matches any series of the open site (ignoring case), the import
  // goes to a new site instead.
  if (!shares_a_series) rbNewSite->setChecked(true);
  return true;
}

CsvLayoutOptions TImportCsvDlg::LayoutOptions() const {
  CsvLayoutOptions o;
  // Index 0 leaves an option unset, so detection decides it.
  if (cbxTimeColumn->currentIndex() > 0) o.time_column = cbxTimeColumn->currentText().toStdString();
  if (cbxDateForm->currentIndex() > 0) o.date_form = cbxDateForm->currentData().toUInt();
  if (cbxDelimiter->currentIndex() > 0) o.delimiter = static_cast<char>(cbxDelimiter->currentData().toInt());
  if (cbxDecimal->currentIndex() > 0) o.decimal = static_cast<char>(cbxDecimal->currentData().toInt());
  for (int i = 0; i < lbSeries->count(); ++i)
    if (lbSeries->item(i)->checkState() != Qt::Checked) o.skip.push_back(lbSeries->item(i)->data(Qt::UserRole).toString().toStdString());
  return o;
}

void TImportCsvDlg::Redetect() {
  if (filling_) return;
  try {
    // The file is opened again on each detection; a failure lands in the catch below and disables
    // Import.
    CsvFileLines lines(path_);
    const CsvLayoutInfo info = DetectCsvLayout(lines, LayoutOptions());
    lblLayout->setText(Q(info.Describe()));
    filling_ = true;
    if (cbxTimeColumn->count() == 1) {
      QSignalBlocker block(cbxTimeColumn);
      for (const std::string& name : info.header) cbxTimeColumn->addItem(Q(name));
    }
    // The series the layout reads, ticked; those left out by a choice stay listed, unticked.
    for (size_t i = 0; i < info.series_fields.size(); ++i) {
      const QString header = Q(info.header[info.series_fields[i]]);
      bool listed = false;
      // Items are matched by header, so a series keeps its tick state when detection runs again.
      // Items are only added here, never removed.
      for (int r = 0; r < lbSeries->count() && !listed; ++r) listed = lbSeries->item(r)->data(Qt::UserRole) == header;
      if (listed) continue;
      auto* item = new QListWidgetItem(Q(info.series_names[i]), lbSeries);
      item->setData(Qt::UserRole, header);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
    filling_ = false;
    cbxTimeZone->setEnabled(!info.export_layout);  // our export's times are the site's own
    // Import is possible only when the layout reads at least one series.
    buttImport->setEnabled(!info.series_fields.empty());
  } catch (const std::exception& e) {
    // Also cleared on failure; otherwise later ticks would never run detection again.
    filling_ = false;
    lblLayout->setText(Q(e.what()));
    buttImport->setEnabled(false);
  }
}

CsvImportOptions TImportCsvDlg::Options() const {
  CsvImportOptions o;
  o.local_times = ctx_.startup.use_log_time;
  o.latest_time = LatestImportTime(ctx_.clock.Now());
  o.layout = LayoutOptions();
  const std::string zone = Trim(cbxTimeZone->currentText().toStdString());
  // A zone goes to the import only when the box is enabled (not one of our export files), not
  // blank and not the "None" item.
  if (cbxTimeZone->isEnabled() && !zone.empty() && zone != kNoZone) o.time_zone = zone;
  return o;
}

std::string TImportCsvDlg::TargetFolder() const {
  // The new folder text is trimmed; an empty result is refused in StartImport.
  return rbOpenSite->isChecked() ? open_site_ : Trim(edNewSite->text().toStdString());
}

TImportCsvDlg::~TImportCsvDlg() = default;  // the task cancels and waits

void TImportCsvDlg::SetChoicesEnabled(bool enabled) {
  for (QWidget* w : choices_) w->setEnabled(enabled);
}

void TImportCsvDlg::StartImport() {
  if (task_->Running()) return;
  const std::string folder = TargetFolder();
  if (folder.empty()) {
    ctx_.ui.ShowMessage("Name the site folder the records go to", MessageKind::Error, kButtonOk);
    return;
  }
  // Everything the import needs is copied, before the choices are locked:
  // the thread touches no widget and no part of the program's context.
  CsvImportOptions options = Options();
  result_.reset();
  running_result_.reset();
  barProgress->setValue(0);
  SetChoicesEnabled(false);
  ctx_.ui.ShowStatus("Importing " + path_ + "...");
  task_->Start(
      [this, path = path_, folder, options](const BackgroundTask::Control& control) mutable {
        options.cancelled = control.cancelled;
        // The thread writes only running_result_; ImportEnded moves it to result_ only when the
        // import succeeded.
        running_result_ = ImportCsvFile(path, folder, options, control.progress);
      },
      [this, folder](std::exception_ptr failure) { ImportEnded(failure, folder); });
}

void TImportCsvDlg::reject() {
  if (!task_->Running()) {
    QDialog::reject();
    return;
  }
  task_->Cancel();  // ImportEnded closes the dialog
  ctx_.ui.ShowStatus("Cancelling the import...");
}

void TImportCsvDlg::ImportEnded(std::exception_ptr failure, const std::string& folder) {
  ctx_.ui.ShowStatus("");
  SetChoicesEnabled(true);
  if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const ImportCancelled&) {
      // A cancelled import is reported in the status line rather than with an error box.
      ctx_.ui.ShowStatus("Import cancelled: " + folder + " is as it was");
    } catch (const std::exception& e) {
      // Once cancel was requested, other errors raise no box either, because the dialog is about
      // to close.
      if (!task_->CancelRequested()) ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    } catch (...) {
      if (!task_->CancelRequested()) ctx_.ui.ShowMessage("The import failed", MessageKind::Error, kButtonOk);
    }
    // A cancel requested through reject closes the dialog here, after the failure has been
    // handled.
    if (task_->CancelRequested()) QDialog::reject();
    return;
  }
  result_ = std::move(running_result_);
  std::string told = "Imported " + std::to_string(result_->records) + " records into " + folder + " (" +
                     std::to_string(result_->new_series) + " new series, " +
                     std::to_string(result_->files_written) + " data files written)\n\n" + result_->Report();
  // The result's notes follow the counts and report in the same message.
  for (const std::string& note : result_->Notes()) told += "\n" + note;
  ctx_.ui.ShowMessage(told, MessageKind::Information, kButtonOk);
  accept();
}

}  // namespace sm
