// The program's own commands: sites, preferences, printer, restoring a
// site's user settings, tool bars and the about box.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "app/add_site_dialog.h"
#include "app/import_csv_dialog.h"
#include "app/main_window.h"
#include "app/window_status_bar.h"
#include "app/prefs_dialog.h"
#include "app/qt_dates.h"
#include "app/report_grid.h"
#include "core/files.h"
#include "core/text.h"
#include "core/version.h"
#include "site/site.h"
#include "site/site_registration.h"
#include "download/download_services.h"
#include "download/http_client.h"
#include "download/mn_ras.h"

namespace sm {

void MainWindow::AddRemoveSiteCommand() {
  const std::string remembered = SitesCombo->currentIndex() >= 0 ? SitesCombo->currentText().toStdString() : "---";
  std::vector<std::string> folders;
  for (const auto& reg : reg_sites_) folders.push_back(reg->Folder);
  add_site_dlg_->Prepare(folders);
  add_site_dlg_->exec();
  if (!add_site_dlg_->changed()) return;
  WriteSettingsGuarded(ctx_, [this] { ctx_.settings->WriteString("SitesFolder", add_site_dlg_->current_folder()); });
  FillSiteSelector();
  const int remembered_index = SitesCombo->findText(QString::fromStdString(remembered), Qt::MatchFixedString);
  if (reg_sites_.size() == 1 && remembered_index < 0) {
    SitesCombo->setCurrentIndex(FirstSiteEntry());  // opens it
  } else if (remembered_index < 0) {
    PageControl1->hide();
    ReleaseSite();
    SetStatus({.message = "", .left = "", .right = "", .date = ""});
  } else {
    // The same site again, without opening it anew.
    QSignalBlocker block(SitesCombo);
    SitesCombo->setCurrentIndex(remembered_index);
  }
}

void MainWindow::ImportCsvCommand(const std::string& path) {
  // One import at a time: the dialog holds the running one.
  if (import_csv_dlg_->Importing()) {
    ShowStatusMessage("An import is running; wait for it or cancel it first");
    return;
  }
  std::string file = path;
  if (file.empty())
    file = QFileDialog::getOpenFileName(this, "Import CSV", QString::fromStdString(ctx_.folders.main_log_dir),
                                        "CSV files (*.csv *.txt);;All files (*)")
               .toStdString();
  const std::vector<std::string> series = open_.site() && open_.site()->log_mgr ? open_.site()->log_mgr->Names() : std::vector<std::string>{};
  if (file.empty() || !import_csv_dlg_->Prepare(file, open_.site() ? open_.site()->folder : std::string(), series)) return;
  if (import_csv_dlg_->exec() != QDialog::Accepted) return;
  const std::string folder = AbsoluteFolder(import_csv_dlg_->TargetFolder());
  const std::string name = FileNameOf(folder);
  // A new site joins the list; the site that took the records opens anew.
  if (!IsSiteRegistered(ctx_, name)) {
    Guarded([&] { RegisterSite(ctx_, folder); });
    FillSiteSelector();
  }
  ChooseSiteAgain(SitesCombo->findText(QString::fromStdString(ProperCase(name)), Qt::MatchFixedString));
  // What was imported shows at once.
  if (open_.airspace()) ShowReportPage();
}

void MainWindow::ChooseSiteAgain(int index) {
  ReleaseSite();
  {
    QSignalBlocker block(SitesCombo);
    SitesCombo->setCurrentIndex(-1);
  }
  if (index >= 0) SitesCombo->setCurrentIndex(index);  // opens it
}

void MainWindow::PreferencesCommand(int page) {
  prefs_dlg_->SetConnections(ctx_.download ? ctx_.download->ras->EntryNames : std::vector<std::string>{});
  prefs_dlg_->Load();
  prefs_dlg_->pages->setCurrentIndex(page);
  const std::shared_ptr<const IniFile> template_before = ctx_.global_template;
  if (prefs_dlg_->exec() != QDialog::Accepted) return;
  // A new Main Logging Directory brings its own template: the open site,
  // its reports and charts are made from it anew.
  if (ctx_.global_template != template_before && open_.site() && SitesCombo->currentIndex() >= FirstSiteEntry())
    ChooseSiteAgain(SitesCombo->currentIndex());
  printer_->setPageOrientation(ctx_.startup.print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  ApplyHttpSettings(ctx_, *ctx_.http);
  if (ctx_.download) ConfigureDialUp(*ctx_.download->ras, *ctx_.settings);
  status_->ShowDatesInUserFormat();
}

void MainWindow::PrinterSetupCommand() {
  QPrintDialog dialog(printer_.get(), this);
  dialog.setWindowTitle("Printer Setup");
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  // Setting up prints nothing: its button must not say it does.
  for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
    if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText("OK");
  dialog.exec();  // the choice holds for the rest of the run
}

void MainWindow::RestoreDefaultsCommand() {
  if (!open_.site()) return;
  if (ctx_.ui.ShowMessage("Restore default user settings for the current site?", MessageKind::Confirmation,
                          kButtonYes | kButtonNo | kButtonCancel) != MessageAnswer::Yes)
    return;
  const std::string user_ini = JoinPath(open_.site()->folder, "smuser.ini");
  if (!FileExists(user_ini)) return;
  if (!DeleteFile(user_ini)) {
    ctx_.ui.ShowMessage("Unable to delete user ini file", MessageKind::Error, kButtonOk);
    return;  // the site keeps its settings as they were
  }
  if (grid().isVisible()) grid().ApplyColumnWidths({});
  // Opened again as if chosen anew: it starts from an empty smuser.ini.
  ChooseSiteAgain(SitesCombo->currentIndex());
}

void MainWindow::ResetToolbarsCommand() {
  for (QToolBar* bar : {SiteBar, ChartOps}) {
    const std::string question =
        "Are you sure you want to reset the changes made to the '" + bar->windowTitle().toStdString() + "' toolbar?";
    if (ctx_.ui.ShowMessage(question, MessageKind::Warning, kButtonOk | kButtonCancel) != MessageAnswer::Ok) continue;
    ResetToolBar(bar);
  }
}

void MainWindow::ResetToolBar(QToolBar* bar) {
  // Back on the top row where it was designed, docked and shown; the chart
  // bar's showing follows the page, as designed.
  removeToolBar(bar);
  addToolBar(Qt::TopToolBarArea, bar);
  bar->setMovable(true);
  bar->setVisible(bar != ChartOps || (open_.airspace() && chart_frame_->isVisible()));
}

void MainWindow::AboutCommand() {
  // A dialog of its own: a message box sizes itself to its text and cuts
  // its own title.
  QDialog box(this);
  box.setObjectName("AboutBox");
  box.setWindowTitle("About Stallminder");
  auto* layout = new QGridLayout(&box);
  layout->setContentsMargins(18, 18, 18, 12);
  layout->setHorizontalSpacing(18);
  auto* icon = new QLabel(&box);
  icon->setPixmap(windowIcon().pixmap(64, 64));
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  auto* name = new QLabel("Stallminder", &box);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  layout->addWidget(name, 0, 1);
  layout->addWidget(new QLabel(QString::fromStdString("Version " + VersionInfoString("FileVersion")), &box), 1, 1);
  auto* buttons = new QDialogButtonBox(&box);
  QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  layout->addWidget(buttons, 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);
  box.setMinimumWidth(std::max(box.sizeHint().width(), box.fontMetrics().horizontalAdvance("About Stallminder") + 240));
  box.exec();
}

}  // namespace sm
