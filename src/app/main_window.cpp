/*
 * Builds the program's main window and wires its commands. The constructor runs a fixed sequence.
 * Actions are built from `kActions` first, because menus, tool bars and handlers all look them up
 * by object name through `action()`. Pages, tool bars, the status bar, the chart bar and the
 * dialogs follow. Last comes a hook on each menu's closing and on the event dispatcher, which runs
 * `IdleUpdate` once per wake-up. The status accessors forward to the `WindowStatusBar` built in
 * the constructor. The small event handlers keep the centred title label in place, route status
 * tips to the message field, and run `FirstShow` only on the first showing.
 */
#include "app/text_window.h"
#include "app/main_window.h"

#include "app/fleet_sync_runner.h"
#include "app/site_arrivals_view.h"
#include "app/welcome_page.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <QPrinter>

#include "app/add_site_dialog.h"
#include "app/airspace_area.h"
#include "app/prefs_dialog.h"
#include "app/airspace_commands.h"
#include "app/airspace_dialogs.h"
#include "app/export_dialog.h"
#include "app/help_window.h"
#include "app/import_csv_dialog.h"
#include "app/overview_page.h"
#include "app/icons.h"
#include "app/number_draw_window.h"
#include "app/qt_dates.h"
#include "app/window_state.h"
#include "app/window_status_bar.h"
#include "core/files.h"
#include "core/text_editor.h"
#include "core/version.h"
#include "download/http_client.h"

namespace sm {
namespace {

// A command's descriptor: the name it is found by, its caption and hint.
struct ActionEntry {
  // Becomes the `QAction`'s object name, so it must be unique in the table and must match every
  // string passed to `action()`.
  const char* name;
  // The `&` marks the menu mnemonic letter, as Qt draws it.
  const char* caption;
  // Left as the empty default when the command has no hint; `CreateActions` then sets no status
  // tip.
  const char* hint = "";
};

// The CSV editor, beside the program (Linux names carry no ".exe").
constexpr const char* kCsvEditor = "csved";

// Every command of the menus, the tool bars and the grid's pop-up menu,
// found again by name.
constexpr ActionEntry kActions[] = {
    {"AddRemoveSite", "Add/Re&move Site..."}, {"Download", "&Download data..."},
    {"ViewDownloadLog", "View Download &Log..."}, {"ExportData", "&Export Data ..."}, {"ImportCsv", "&Import CSV..."},
    {"PrinterSetup", "&Printer Setup ..."}, {"Preferences", "Preferen&ces ..."},
    {"Exit", "E&xit", "Exit Stallminder"}, {"RestoreDefaults", "&Restore Defaults"},
    {"EditSiteIni", "Edit Site.&ini..."}, {"RunNodax", "Run &Nodax..."}, {"SaveData", "&Save Data ..."},
    {"DefineBatch", "&Define Batch..."}, {"UpdateBatch", "&Update Batch"}, {"DeleteBatch", "De&lete Batch"},
    {"ShowBatches", "Sho&w Batches"}, {"Properties", "&Properties"}, {"CsvEditor", "CS&V Editor...", "Run CSV Editor"},
    {"ResetToolbars", "Reset &Toolbars"}, {"HelpContents", "&Contents"}, {"HelpIndex", "&Index"},
    {"I2S", "I&2S", "I2S"}, {"About", "&About..."}, {"SetBatchStart", "Set Batch Start ..."},
    {"ModelData", "Model Data..."}, {"ShowModelData", "Show Model Data..."}, {"SaveAsModel", "Save As Model..."},
    {"PopupDelete", "Delete"}, {"PopupUpdate", "Update"}, {"ToReport", "ToReport"},
    {"Overview", "&Overview", "What needs attention on every site"},
};


}  // namespace

// The order matters. `CreateMenus`, `CreateToolBars` and the handlers look actions up by name, so
// `CreateActions` must come first. `CreateDialogs` dereferences `chart_frame_`, so it runs after
// `CreateChartBar`. The menus must all exist before the `findChildren<QMenu*>` loop below, or they
// would miss the hint-clearing hook.
MainWindow::MainWindow(AppContext& ctx) : ctx_(ctx) {
  // Stored on the shared context before the download services are created.
  ctx_.http = CreateHttpClient(ctx_);
  CreateDownloadServices();
  setObjectName("Form1");
  setWindowTitle("Stallminder");
  setWindowIcon(ProgramIcon());
  CreateActions();
  CreateMenus();
  CreatePages();
  CreateToolBars();
  status_ = std::make_unique<WindowStatusBar>(statusBar(), ctx_);
  CreateChartBar();
  CreateDialogs();
  // Registers `LetGoOfSite` with the open-site holder, so widgets that borrow from a site drop it
  // before the site is freed.
  open_.AddBorrower([this] { LetGoOfSite(); });
  FillSiteSelector();
  // The default chooser is the platform's Save dialog; `SetSaveFileChooser` replaces it. It
  // returns nothing when the user cancels or no file is selected, otherwise the first selected
  // path.
  choose_save_file_ = [this](const std::string& folder, const std::string& name, const std::string& filter,
                             const std::string& suffix) -> std::optional<std::string> {
    QFileDialog dialog(this, "Save As", QString::fromStdString(folder), QString::fromStdString(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString::fromStdString(suffix));
    dialog.selectFile(QString::fromStdString(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  };
  // A menu closed from the keyboard sends no empty hint: its last one
  // would stay in the message field.
  for (QMenu* menu : findChildren<QMenu*>()) connect(menu, &QMenu::aboutToHide, this, [this] { status_->EndHint(); });
  // Wide enough for the demonstration site's whole report.
  resize(1280, 720);
  // The idle update runs when the event queue runs dry, once per wake-up.
  auto* dispatcher = QAbstractEventDispatcher::instance();
  // `idle_armed_` starts true, so the first `aboutToBlock` already runs `IdleUpdate`. Several
  // `aboutToBlock` signals with no `awake` between them run it only once.
  connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { idle_armed_ = true; });
  connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
    if (!idle_armed_) return;
    idle_armed_ = false;
    IdleUpdate();
  });
}

// Releases the open site and empties the selector while the member widgets and dialogs still
// exist.
MainWindow::~MainWindow() { ReleaseAll(); }

// Searches this window's children recursively by object name; gives nullptr for a name absent from
// `kActions`.
QAction* MainWindow::action(const QString& name) const { return findChild<QAction*>(name); }

ReportGridView& MainWindow::grid() const { return area_->grid(); }
// These accessors expose the widgets owned by `WindowStatusBar` for tests and screenshots;
// `status_` must already be built.
QLabel* MainWindow::status_message() const { return status_->message; }
QDateEdit* MainWindow::start_field() const { return status_->start_field; }
QDateEdit* MainWindow::end_field() const { return status_->end_field; }
QProgressBar* MainWindow::progress() const { return status_->progress; }
QPushButton* MainWindow::start_button() const { return status_->start_button; }
QPushButton* MainWindow::end_button() const { return status_->end_button; }
QLabel* MainWindow::status_date() const { return status_->date; }
QLabel* MainWindow::status_left() const { return status_->left; }
QLabel* MainWindow::status_right() const { return status_->right; }

// Each action is parented to the window, which is what lets `action()` find it later.
void MainWindow::CreateActions() {
  for (const ActionEntry& entry : kActions) {
    auto* a = new QAction(entry.caption, this);
    a->setObjectName(entry.name);
    // Tests only the first character: an empty hint means no status tip.
    if (*entry.hint) a->setStatusTip(entry.hint);
  }
  action("ShowBatches")->setCheckable(true);
  action("ShowModelData")->setCheckable(true);
  action("I2S")->setVisible(false);
  // Checked once, at construction: the command stays disabled if the editor's file was absent at
  // start-up.
  action("CsvEditor")->setEnabled(FileExists(ctx_.folders.program + kCsvEditor));

  // Connects an action's `triggered` signal to a body. The name must match a table entry, since
  // `action()` returns null otherwise.
  auto on = [this](const char* name, auto body) { connect(action(name), &QAction::triggered, this, body); };
  on("Exit", [this] { close(); });
  on("I2S", [this] { TFrmI2S(ctx_, this).exec(); });
  on("Download", [this] { FileDownload1Execute(); });
  on("ExportData", [this] { ExportDataCommand(); });
  on("ImportCsv", [this] { ImportCsvCommand(); });
  // Both site commands do nothing while no site is open.
  on("EditSiteIni", [this] { if (open_.site()) open_.site()->EditSiteIni(); });
  on("RunNodax", [this] { if (open_.site()) open_.site()->RunNodax(); });
  on("SaveData", [this] { SaveDataCommand(); });
  on("DefineBatch", [this] { DefineBatchCommand(); });
  on("UpdateBatch", [this] { UpdateBatchCommand(); });
  on("PopupUpdate", [this] { UpdateBatchCommand(); });
  on("DeleteBatch", [this] { DeleteBatchCommand(); });
  on("PopupDelete", [this] { DeleteBatchCommand(); });
  on("ShowBatches", [this] { ShowBatchesCommand(); });
  on("Properties", [this] { PropertiesCommand(); });
  on("SetBatchStart", [this] { SetBatchStartCommand(); });
  on("ModelData", [this] { ModelDataCommand(); });
  on("ShowModelData", [this] { ShowModelDataCommand(); });
  on("SaveAsModel", [this] { SaveAsModelCommand(); });
  on("ToReport", [this] { ShowReportPage(); });
  on("HelpContents", [this] { ShowHelp(1); });
  on("HelpIndex", [this] { ShowHelp(kHelpIndexContext); });
  // `Guarded` shows what the command throws instead of letting it escape the slot.
  on("AddRemoveSite", [this] { Guarded([this] { AddRemoveSiteCommand(); }); });
  on("Preferences", [this] { PreferencesCommand(); });
  on("PrinterSetup", [this] { PrinterSetupCommand(); });
  on("RestoreDefaults", [this] { Guarded([this] { RestoreDefaultsCommand(); }); });
  on("ResetToolbars", [this] { ResetToolbarsCommand(); });
  on("ViewDownloadLog", [this] {
    std::string log = ctx_.folders.main_log_dir + "smdownload.txt";
    if (!FileExists(log)) {
      ctx_.ui.ShowPlainMessage("There is currently no download log available for viewing");
      return;
    }
    // The desktop's opener may know no viewer and say nothing: without a
    // named editor the log shows in a window of our own.
    if (TextEditorCommand(log).front() != "xdg-open" && OpenInTextEditor(ctx_.ui, log)) return;
    // Created on first need and reused afterwards, keeping its position between uses.
    if (!text_window_) text_window_ = std::make_unique<TextWindow>(this);
    // A failure to read the log is shown as an error message rather than propagated.
    try {
      text_window_->ShowFile("Download Log - " + QString::fromStdString(log), log);
    } catch (const std::exception& e) {
      ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
    }
  });
  on("CsvEditor", [this] {
    // With no open site the editor still starts, given an empty argument.
    ctx_.ui.StartProgram(ctx_.folders.program + kCsvEditor, {open_.site() ? open_.site()->folder : std::string()});
  });
  on("About", [this] { AboutCommand(); });
  on("Overview", [this] { ShowOverview(); });
}

void MainWindow::CreateMenus() {
  // The name `"-"` stands for a separator; every other name must be a known action.
  auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* n : names) {
      if (std::string_view(n) == "-")
        menu->addSeparator();
      else
        menu->addAction(action(n));
    }
  };
  add(menuBar()->addMenu("&File"), {"AddRemoveSite", "-", "Download", "ViewDownloadLog", "ExportData", "ImportCsv", "-",
                                    "PrinterSetup", "Preferences", "Exit"});
  SiteMenu = menuBar()->addMenu("&Site");
  add(SiteMenu, {"RestoreDefaults", "EditSiteIni", "RunNodax"});
  AirspaceMenu = menuBar()->addMenu("&Airspace");
  add(AirspaceMenu, {"SaveData", "-", "DefineBatch", "UpdateBatch", "DeleteBatch", "-", "ShowBatches", "Properties"});
  add(menuBar()->addMenu("&View"), {"Overview"});
  add(menuBar()->addMenu("&Tools"), {"CsvEditor", "ResetToolbars"});
  add(menuBar()->addMenu("&Help"), {"HelpContents", "HelpIndex", "-", "I2S", "About"});
  // Parented to the window, so the constructor's menu loop also hooks its closing.
  GridPopup = new QMenu(this);
  add(GridPopup, {"SetBatchStart", "ModelData", "ShowModelData", "SaveAsModel", "PopupDelete", "PopupUpdate"});
}

void MainWindow::CreateToolBars() {
  SiteBar = addToolBar("Site");
  SiteBar->setObjectName("SiteBar");
  SiteBar->addWidget(new QLabel(" Site ", SiteBar));
  SitesCombo = new QComboBox(SiteBar);
  SitesCombo->setObjectName("SitesCombo");
  SitesCombo->setFixedWidth(123);
  SiteBar->addWidget(SitesCombo);
  SiteBar->addAction(action("Download"));
  SiteBar->addAction(action("RunNodax"));
  SiteBar->addAction(action("Exit"));
  // Every change of the selector's index, from the user or from code, goes through
  // `SitesComboChange`.
  connect(SitesCombo, &QComboBox::currentIndexChanged, this, [this] { SitesComboChange(); });
  DecorateToolBar(*SiteBar);

}

void MainWindow::CreatePages() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientPanel");
  setCentralWidget(client);
  SM3Label = new QLabel("Stallminder 3", client);
  SM3Label->setAlignment(Qt::AlignCenter);
  QFont title("Times New Roman");
  title.setPixelSize(60);
  SM3Label->setFont(title);
  SM3Label->setStyleSheet("color: grey");

  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  // The three welcome buttons open the demonstration farm, run Import CSV with no path (so a file
  // is asked for), and start a download.
  welcome_ = new WelcomePage({[this] { OpenDemoFarm(); }, [this] { ImportCsvCommand(); }, [this] { WelcomeDownload(); }},
                             client);
  layout->addWidget(welcome_);
  // The welcome page, the overview and the page area all start hidden; later code decides which
  // one shows.
  welcome_->hide();
  overview_ = new OverviewPage(ctx_, [this](const Finding& f) { OpenFinding(f); }, client);
  layout->addWidget(overview_);
  overview_->hide();
  fleet_sync_ = new FleetSyncRunner(ctx_, [this](const std::string& text) { ShowStatusMessage(text); }, this);
  PageControl1 = new QTabWidget(client);
  PageControl1->setObjectName("PageControl1");
  layout->addWidget(PageControl1);
  PageControl1->hide();

  TabSite = new QWidget(PageControl1);
  auto* site_layout = new QVBoxLayout(TabSite);
  lblSiteName = new QLabel(TabSite);
  QFont name_font = lblSiteName->font();
  name_font.setPointSize(name_font.pointSize() + 6);
  name_font.setBold(true);
  lblSiteName->setFont(name_font);
  site_layout->addWidget(lblSiteName);
  auto* data = new QGroupBox(" Data  ", TabSite);
  auto* data_layout = new QGridLayout(data);
  data_layout->addWidget(new QLabel("Starts", data), 0, 0);
  data_layout->addWidget(lblStarts = new QLabel(data), 0, 1);
  data_layout->addWidget(new QLabel("Ends", data), 1, 0);
  data_layout->addWidget(lblEnds = new QLabel(data), 1, 1);
  lblEnds->setObjectName("lblEnds");
  data_layout->setColumnStretch(1, 1);
  site_layout->addWidget(data);
  auto* news = new QLabel("Stallminder News Not Available", TabSite);
  news->setAlignment(Qt::AlignCenter);
  news->setFrameShape(QFrame::StyledPanel);
  news->setMinimumHeight(news->sizeHint().height() * 3);
  site_layout->addWidget(news);
  arrivals_ = new SiteArrivalsView(TabSite);
  site_layout->addWidget(arrivals_);
  site_layout->addStretch(1);
  PageControl1->addTab(TabSite, "Site");

  area_ = new AirspaceArea(client);
  area_->hide();
  // Both page changes pass `by_user = true`, since the signal comes from the tab bar.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(true); });
  connect(area_, &QTabWidget::currentChanged, this, [this] { AirspacePageChange(true); });
  ReportGridView& g = area_->grid();
  connect(&g, &ReportGridView::CellSelected, this, [this](int r, int c) { CellSelected(r, c); });
  connect(&g, &ReportGridView::RowDoubleClicked, this, [this](int r) { RowDoubleClicked(r); });
  connect(&g, &ReportGridView::PopupRequested, this, [this](const QPoint& at) { ShowPopup(at); });

  // Ctrl+Tab and Ctrl+PgDn step to the next page, with Shift or PgUp back:
  // the airspace's report and chart pages while one is shown, else the
  // site and airspace pages. Wherever the focus is.
  const std::pair<QKeySequence, int> steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                                                {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
                                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
                                                {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
                                                {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  // The shortcuts belong to the window, not to a page, so they act whatever child has focus. `by =
  // by` copies the structured binding, which a lambda cannot capture directly before C++20.
  for (const auto& [keys, by] : steps) {
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, [this, by = by] { StepPage(by); });
  }
}

// Walks offsets 1 to n−1 in the chosen direction, skipping hidden or disabled tabs, and does
// nothing if no other tab qualifies or there are fewer than two.
void MainWindow::StepPage(int by) {
  QTabWidget* tabs = area_->isVisible() ? static_cast<QTabWidget*>(area_) : PageControl1;
  const int n = tabs->count();
  for (int i = 1; i < n; ++i) {
    // The added `n` keeps the index non-negative. For example, with n = 3, current 0 and by = −1:
    // (0 − 1) % 3 = −1, then (−1 + 3) % 3 = 2, the last tab.
    const int next = ((tabs->currentIndex() + by * i) % n + n) % n;
    if (tabs->isTabVisible(next) && tabs->isTabEnabled(next)) {
      tabs->setCurrentIndex(next);
      return;
    }
  }
}

void MainWindow::CreateDialogs() {
  // Created once, in the program's order; they keep their texts between uses.
  HelpCallback help = [this](int context) { ShowHelp(context); };
  // Gets no parent, so the modality loop below skips it.
  help_ = std::make_unique<HelpWindow>(HelpFolder(ctx_.folders.program));
  props_dlg_ = std::make_unique<EditPropsDlg>(help, this);
  batch_start_dlg_ = std::make_unique<BatchStartDlg>(ctx_, help, this);
  import_model_dlg_ = std::make_unique<ImportModelDlg>(this);
  new_batch_dlg_ = std::make_unique<NewBatchDlg>(ctx_, this);
  export_dlg_ = std::make_unique<FrmExport>(ctx_, this);
  prefs_dlg_ = std::make_unique<TPrefsDlg>(ctx_, help, this);
  add_site_dlg_ = std::make_unique<TAddSiteForm>(ctx_, this);
  import_csv_dlg_ = std::make_unique<TImportCsvDlg>(ctx_, this);
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  // The start-up preference chooses portrait or landscape before the chart frame receives the
  // printer.
  printer_->setPageOrientation(ctx_.startup.print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  chart_frame_->SetPrinter(printer_.get());
  // Modal to the main window only, so the help window stays usable.
  for (QDialog* dialog : findChildren<QDialog*>()) dialog->setWindowModality(Qt::WindowModal);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Later showings, such as after a hide, skip `FirstShow`.
  if (!first_shown_) {
    first_shown_ = true;
    FirstShow();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Stores the window state before the base class handles the close, and closes the help window,
  // which is a separate top-level window.
  SaveWindowState(*this, ctx_);
  help_->close();
  QMainWindow::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The title label sits centred behind the page area.
  QWidget* panel = centralWidget();
  // Centres the label vertically. For example, a 600-pixel panel and a 70-pixel label give y = 300
  // − 35 = 265, spanning the full width.
  SM3Label->setGeometry(0, panel->height() / 2 - SM3Label->sizeHint().height() / 2, panel->width(),
                        SM3Label->sizeHint().height());
  // Lowered below its siblings, so any visible page covers it.
  SM3Label->lower();
}

void MainWindow::ShowHelp(int context) { help_->ShowContext(context); }

void MainWindow::SetStatus(const StatusUpdate& u) { status_->Set(u); }

bool MainWindow::event(QEvent* event) {
  // Every event other than a status tip keeps the base handling.
  if (event->type() != QEvent::StatusTip) return QMainWindow::event(event);
  status_->ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
  // Returning true marks the tip handled, so the base class never puts it into the status bar
  // itself.
  return true;
}

void MainWindow::SetProgress(int percent) { status_->SetProgress(percent); }

void MainWindow::ShowStatusMessage(const std::string& text) { status_->ShowMessage(text); }

void MainWindow::SetSiteCaption(const std::string& caption) { lblSiteName->setText(QString::fromStdString(caption)); }

void MainWindow::SetDataSpan(const std::string& starts, const std::string& ends) {
  lblStarts->setText(QString::fromStdString(starts));
  // Both texts are shown exactly as given; the caller formats the dates.
  lblEnds->setText(QString::fromStdString(ends));
}

void MainWindow::ShowPageArea() {
  PageControl1->show();
  // Called after the page area shows, so `UpdateWelcome` decides the welcome page's visibility
  // against the new state.
  UpdateWelcome();
}

}  // namespace sm
