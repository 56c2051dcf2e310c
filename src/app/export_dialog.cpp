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
    d->setDisplayFormat(QtDateFormat(UserFormats(ctx)));
    d->setDate(ToQDate(ctx.Today()));
  }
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
  connect(buttDone, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 420);
}

void FrmExport::Prepare(TSite& site) {
  site_ = &site;
  std::string parent = site.folder.substr(0, site.folder.find_last_of('/') + 1);
  edDir->setText(QString::fromStdString(parent + "Export"));
  edFile->setText(QString::fromStdString(FileNameOf(site.folder) + ".CSV"));
  TMyLogMgr& mgr = *site.log_mgr;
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
  for (int i = 0; i < lbSeries->count(); ++i) any_ticked |= lbSeries->item(i)->checkState() == Qt::Checked;
  if (!any_ticked) {
    const std::string refusal = "No series is ticked: tick the series to export";
    StatusBar1->showMessage(QString::fromStdString(refusal));
    ctx_.ui.ShowMessage(refusal, MessageKind::Warning, kButtonOk);
    return false;
  }
  BusyScope busy(ctx_.ui);
  try {
    long long interval;
    if (!TryParseInt(Trim(edIntv->text().toStdString()), interval) || interval > 1000000000)
      throw std::runtime_error("'" + edIntv->text().toStdString() + "' is not a valid integer value");
    ExportOptions o;
    o.start_date = FromQDate(dtpStart->date());
    o.end_date = FromQDate(dtpEnd->date());
    o.interval = static_cast<int>(interval);
    for (int i = 0; i < lbSeries->count(); ++i) o.ticked.push_back(lbSeries->item(i)->checkState() == Qt::Checked);
    if (cbxSiteField->isChecked()) o.site_column = FileNameOf(site_->folder);
    o.date_formats = ctx_.formats.LocaleFormats();
    o.decimal_separator = ctx_.formats.FileFormats().decimal_separator;
    const std::string folder = WithTrailingSlash(edDir->text().toStdString());
    StatusBar1->showMessage("Exporting...");
    StatusBar1->repaint();  // the export holds the event loop
    ExportDataToFile(*site_->log_mgr, o, folder, edFile->text().toStdString(), [this](int percent) {
      // The export holds the event loop: the bar is painted by hand.
      if (percent == ProgressBar1->value()) return;
      ProgressBar1->setValue(percent);
      ProgressBar1->repaint();
    });
    ProgressBar1->setValue(0);
    const std::string done = "Exported to " + folder + edFile->text().toStdString();
    StatusBar1->showMessage(QString::fromStdString(done));
    ctx_.ui.ShowStatus(done);
    return true;
  } catch (const std::exception& e) {
    ProgressBar1->setValue(0);
    StatusBar1->showMessage(QString("Not exported: ") + e.what());
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    return false;
  }
}

void FrmExport::hideEvent(QHideEvent* event) {
  lbSeries->clear();
  QDialog::hideEvent(event);
}

}  // namespace sm
