/*
 * Builds the export window, fills it from a site, checks the user's choices and runs the export on
 * a background task while the window stays live. Prepare sets the folder, file name, dates and
 * series list from the site and must come before the dialog is shown, since buttExportClick does
 * nothing without a site. buttExportClick turns the choices into ExportOptions and hands them with
 * the site's log manager to ExportDataToFile on task_, whose percentages drive the progress bar.
 * ExportEnded reports the result and closes the window when Done or reject asked for that while
 * the export ran.
 */
#include "app/export_dialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

#include "app/airspace_commands.h"
#include "app/qt_dates.h"
#include "core/files.h"
#include "core/text.h"
#include "logdata/data_export.h"
#include "site/site.h"

namespace sm {

FrmExport::FrmExport(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle("Stallminder - Export Data");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  lbSeries = new QListWidget(this);
  top->addWidget(lbSeries, 1);
  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  dtpStart = new QDateEdit(this);
  dtpEnd = new QDateEdit(this);
  for (QDateEdit* d : {dtpStart, dtpEnd}) {
    d->setCalendarPopup(true);
    // Both date edits show dates in the user's date format and start at today until Prepare sets
    // them from the log.
    d->setDisplayFormat(QtDateFormat(UserFormats(ctx)));
    d->setDate(ToQDate(ctx.Today()));
  }
  // The interval field starts at 900 seconds and stays as typed between exports, since Prepare
  // does not reset it.
  edIntv = new QLineEdit("900", this);
  edFile = new QLineEdit(this);
  edDir = new QLineEdit(this);
  cbxSiteField = new QCheckBox("Add Site &Column", this);
  form->addRow("&Start date", dtpStart);
  form->addRow("End da&te", dtpEnd);
  form->addRow("&Interval (seconds)", edIntv);
  form->addRow("&File Name", edFile);
  form->addRow("Di&rectory", edDir);
  form->addRow(cbxSiteField);
  right->addLayout(form);
  buttSelectAll = new QPushButton("Select &All", this);
  buttSelectNone = new QPushButton("Select &None", this);
  buttExport = new QPushButton("&Export", this);
  buttDone = new QPushButton("&Done", this);
  buttExport->setDefault(true);
  for (QPushButton* b : {buttSelectAll, buttSelectNone, buttExport, buttDone}) right->addWidget(b);
  right->addStretch();
  top->addLayout(right);
  layout->addLayout(top);
  auto* status = new QStatusBar(this);
  StatusBar1 = status;
  status->setSizeGripEnabled(false);
  ProgressBar1 = new QProgressBar(status);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  // Beside the message, not under it: a message hides the bar's own widgets.
  ProgressBar1->setFixedWidth(200);
  status->addPermanentWidget(ProgressBar1);
  layout->addWidget(status);
  connect(buttSelectAll, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(buttSelectNone, &QPushButton::clicked, this, [this] { TickAll(false); });
  connect(buttExport, &QPushButton::clicked, this, [this] { buttExportClick(); });
  connect(buttDone, &QPushButton::clicked, this, [this] { Done(); });
  // The task's Progress signal feeds the bar directly, so percentages from the export reach the
  // window without further code.
  task_ = std::make_unique<BackgroundTask>();
  connect(task_.get(), &BackgroundTask::Progress, ProgressBar1, &QProgressBar::setValue);
  resize(560, 420);
}

FrmExport::~FrmExport() = default;  // the task cancels and waits

void FrmExport::Done() {
  if (!task_->Running()) {
    QDialog::reject();
    return;
  }
  // Done does not cancel: it only sets the flag, so the export runs to its end and ExportEnded
  // then closes the window.
  close_when_done_ = true;
  StatusBar1->showMessage("Finishing the export...");
}

void FrmExport::reject() {
  if (!task_->Running()) {
    QDialog::reject();
    return;
  }
  close_when_done_ = true;
  // Unlike Done, reject also cancels; ExportEnded sees the cancel request, reports only in the
  // status bar and then closes because of the flag.
  task_->Cancel();
}

void FrmExport::Prepare(TSite& site) {
  site_ = &site;
  close_when_done_ = false;
  // Everything up to and including the last slash of the site folder: "/data/SiteA" gives
  // "/data/", so the directory defaults to "/data/Export". With no slash, npos + 1 is 0 and the
  // directory is plain "Export".
  std::string parent = site.folder.substr(0, site.folder.find_last_of('/') + 1);
  edDir->setText(QString::fromStdString(parent + "Export"));
  edFile->setText(QString::fromStdString(FileNameOf(site.folder) + ".CSV"));
  TMyLogMgr& mgr = *site.log_mgr;
  // Without an open log handle the date edits keep whatever dates they already show.
  if (mgr.Handle()) {
    dtpStart->setDate(ToQDate(std::round(mgr.Start())));
    dtpEnd->setDate(ToQDate(std::round(mgr.End())));
  }
  lbSeries->clear();
  for (const std::string& name : mgr.Names()) {
    // Listed in upper case; the file's header keeps the library's spelling.
    auto* item = new QListWidgetItem(QString::fromStdString(name).toUpper(), lbSeries);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  // Each Prepare starts with no site column and no message left from an earlier export.
  cbxSiteField->setChecked(false);
  StatusBar1->clearMessage();
}

void FrmExport::TickAll(bool ticked) {
  for (int i = 0; i < lbSeries->count(); ++i) lbSeries->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool FrmExport::buttExportClick() {
  if (!site_) return false;
  ProgressBar1->setValue(0);
  StatusBar1->clearMessage();
  // A file of dates and times alone is no export, and would replace the
  // last one without a word.
  bool any_ticked = false;
  // Rows are checked with |= so one ticked row is enough to pass.
  for (int i = 0; i < lbSeries->count(); ++i) any_ticked |= lbSeries->item(i)->checkState() == Qt::Checked;
  if (!any_ticked) {
    const std::string refusal = "No series is ticked: tick the series to export";
    StatusBar1->showMessage(QString::fromStdString(refusal));
    ctx_.ui.ShowMessage(refusal, MessageKind::Warning, kButtonOk);
    return false;
  }
  // A second export is refused while one runs, even though the Export button is already disabled
  // then.
  if (task_->Running()) return false;
  ExportOptions o;
  try {
    long long interval;
    // The upper bound keeps the later cast to int in range: "2000000000" is refused with the same
    // message as text that is not a number.
    if (!TryParseInt(Trim(edIntv->text().toStdString()), interval) || interval > 1000000000)
      throw std::runtime_error("'" + edIntv->text().toStdString() + "' is not a valid integer value");
    o.start_date = FromQDate(dtpStart->date());
    o.end_date = FromQDate(dtpEnd->date());
    o.interval = static_cast<int>(interval);
  } catch (const std::exception& e) {
    StatusBar1->showMessage(QString("Not exported: ") + e.what());
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    return false;
  }
  // One flag per list row, in the order Prepare listed the log manager's names, so the export can
  // match flags to series by position.
  for (int i = 0; i < lbSeries->count(); ++i) o.ticked.push_back(lbSeries->item(i)->checkState() == Qt::Checked);
  if (cbxSiteField->isChecked()) o.site_column = FileNameOf(site_->folder);
  o.date_formats = ctx_.formats.LocaleFormats();
  o.decimal_separator = ctx_.formats.FileFormats().decimal_separator;
  // The folder is given a trailing slash so that folder + file forms the path shown when the
  // export ends.
  const std::string folder = WithTrailingSlash(edDir->text().toStdString());
  const std::string file = edFile->text().toStdString();
  StatusBar1->showMessage("Exporting...");
  buttExport->setEnabled(false);
  // The window keeps the site open and reads nothing of its data files
  // while this modal dialog is up: the log manager is the export's alone.
  TLogMgr& mgr = *site_->log_mgr;
  // The work captures the log manager by reference and the options, folder and file by value. The
  // progress callback throws once cancel is requested, so a stop ends the export as a failure that
  // ExportEnded receives.
  task_->Start(
      [&mgr, o, folder, file](const BackgroundTask::Control& control) {
        ExportDataToFile(mgr, o, folder, file, [&control](int percent) {
          if (control.cancelled()) throw std::runtime_error("the export was stopped");
          control.progress(percent);
        });
      },
      [this, path = folder + file](std::exception_ptr failure) { ExportEnded(failure, path); });
  return true;
}

void FrmExport::ExportEnded(std::exception_ptr failure, const std::string& path) {
  buttExport->setEnabled(true);
  ProgressBar1->setValue(0);
  // Read before the outcome is handled, so a stopped export shows only in the status bar and
  // raises no error box.
  const bool stopped = task_->CancelRequested();
  try {
    if (failure) std::rethrow_exception(failure);
    const std::string done = "Exported to " + path;
    StatusBar1->showMessage(QString::fromStdString(done));
    ctx_.ui.ShowStatus(done);
  } catch (const std::exception& e) {
    StatusBar1->showMessage(QString("Not exported: ") + e.what());
    if (!stopped) ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
  }
  // Closing waits until the result has been reported, so the final status is set before the window
  // goes.
  if (close_when_done_) QDialog::reject();
}

void FrmExport::hideEvent(QHideEvent* event) {
  // The series list is emptied on hiding; the next Prepare fills it again from the site.
  lbSeries->clear();
  QDialog::hideEvent(event);
}

}  // namespace sm
