// The main window: the site selector, the site page and one page per
// airspace with its report page and chart pages, the status bar, menus and
// tool bars, and the idle update that shows and enables commands.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/chart_frame.h"
#include "app/open_site.h"
#include "app/qt_ui_host.h"
#include "overview/finding.h"
#include "plot/status_update.h"
#include "site/reg_site.h"
#include "site/site.h"

class QAction;
class QComboBox;
class QPrinter;
class QDateEdit;
class QGroupBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace sm {

class AirspaceArea;
class ChartEditDlg;
class TAddSiteForm;
class TImportCsvDlg;
class TPrefsDlg;
class BatchStartDlg;
class EditPropsDlg;
class FrmExport;
class HelpWindow;
class TextWindow;
class ImportModelDlg;
class NewBatchDlg;
class OverviewPage;
class FleetSyncRunner;
class ReportGridView;
class TAirspace;
class TBatch;
class WelcomePage;
class WindowStatusBar;
class SiteArrivalsView;
class TView;


// Asks for a file to save: folder, proposed name, filter, default suffix;
// nothing when cancelled. Tests replace the platform's dialog.
using SaveFileChooser = std::function<std::optional<std::string>(
    const std::string& folder, const std::string& name, const std::string& filter, const std::string& suffix)>;

class MainWindow : public QMainWindow, public SitePage, public StatusDisplay, public ChartFrameHost {
  Q_OBJECT
 public:
  explicit MainWindow(AppContext& ctx);
  ~MainWindow() override;

  // The first showing: status cleared, the site of the command line or the
  // stored one opened, a go-to request applied.
  void FirstShow();
  void ApplyGoToRequest(const std::string& text);
  // Releases the open site and empties the site selector (shut-down).
  void ReleaseAll();

  bool SelectSite(const std::string& name);
  bool SelectAirspacePage(const std::string& caption);
  int FindChartPage(const std::string& name) const;
  bool SelectChartPage(const std::string& name);
  void ShowReportPage();
  void SetStatus(const StatusUpdate& update) override;
  void SetProgress(int percent);
  void LayoutReportGrid();
  // Widens the window so the shown report's columns all fit, within the
  // screen's available width.
  void FitWidthToReport();
  void IdleUpdate();

  // Commands.
  void DefineBatchCommand();
  void UpdateBatchCommand();
  void DeleteBatchCommand();
  void ShowBatchesCommand();
  void SetBatchStartCommand();
  void PropertiesCommand();
  void ModelDataCommand();
  void ShowModelDataCommand();
  void SaveAsModelCommand();
  void SaveDataCommand();
  void ExportDataCommand();
  void AddRemoveSiteCommand();
  // Imports a CSV file (asked for when `path` is empty) into the open site
  // or a new one, through the Import CSV dialog.
  void ImportCsvCommand(const std::string& path = {});
  // The Preferences dialog, opened on the given page (0 General).
  void PreferencesCommand(int page = 0);
  void PrinterSetupCommand();
  void RestoreDefaultsCommand();
  void ResetToolbarsCommand();
  void AboutCommand();
  void ShowHelp(int context);
  void RowDoubleClicked(int row);

  // The download (main_window_download.cpp).
  void FileDownload1Execute();
  void DownloadData1Click();

  // The chart frame's host.
  void ShowAxisButtons(const AxisSelection& selection) override;
  void RunGuarded(const std::function<void()>& body) override { Guarded(body); }
  std::optional<PaneFields> AskPaneFields(const TMyChart& pane) override;
  std::optional<std::string> AskCsvFile(const std::string& proposed_name) override;
  // The print a "-P" command line asked for, once the chart is shown.
  void RunAutoPrint();

  // SitePage and StatusDisplay.
  void SetSiteCaption(const std::string& caption) override;
  void SetDataSpan(const std::string& starts, const std::string& ends) override;
  void ShowPageArea() override;
  void ShowStatusMessage(const std::string& text) override;
  void ShowProgressPercent(int percent) override { SetProgress(percent); }

  // The first start's page: shown while no site is open and none of the
  // registered sites can be (main_window_welcome.cpp).
  WelcomePage* welcome_page() const { return welcome_; }
  SiteArrivalsView* site_arrivals() const { return arrivals_; }

  // The overview of every site (main_window_overview.cpp): the site
  // selector's first entry, "All Sites", while any site is registered.
  void ShowOverview();
  void OpenFinding(const Finding& finding);
  OverviewPage* overview_page() const { return overview_; }
  void OpenDemoFarm();
  void WelcomeDownload();

  void SetSaveFileChooser(SaveFileChooser chooser) { choose_save_file_ = std::move(chooser); }

  // For the screenshots and the tests.
  TSite* site() const { return open_.site(); }
  TAirspace* current_airspace() const { return open_.airspace(); }
  ReportGridView& grid() const;
  AirspaceArea& airspace_area() const { return *area_; }
  QTabWidget* page_area() const { return PageControl1; }
  QComboBox* sites_combo() const { return SitesCombo; }
  QLabel* status_message() const;
  QDateEdit* start_field() const;
  QDateEdit* end_field() const;
  QProgressBar* progress() const;
  QAction* action(const QString& name) const;
  ChartFrame& chart_frame() const { return *chart_frame_; }
  ChartEditDlg& chart_edit_dialog() const { return *chart_edit_dialog_; }
  QAction* compare_batches_action() const { return compare_batches_; }
  QToolBar* chart_bar() const { return ChartOps; }
  QToolButton* left_axis_button() const { return LAxisBtn; }
  QToolButton* right_axis_button() const { return RAxisBtn; }
  QPushButton* start_button() const;
  QPushButton* end_button() const;
  QLabel* status_date() const;
  QLabel* status_left() const;
  QLabel* status_right() const;
  NewBatchDlg& new_batch_dialog() const { return *new_batch_dlg_; }
  BatchStartDlg& batch_start_dialog() const { return *batch_start_dlg_; }
  EditPropsDlg& properties_dialog() const { return *props_dlg_; }
  ImportModelDlg& import_model_dialog() const { return *import_model_dlg_; }
  FrmExport& export_dialog() const { return *export_dlg_; }
  HelpWindow& help_window() const { return *help_; }
  // The download log's own window, once it was needed.
  TextWindow* text_window() const { return text_window_.get(); }
  TPrefsDlg& prefs_dialog() const { return *prefs_dlg_; }
  FleetSyncRunner& fleet_sync() const { return *fleet_sync_; }
  TAddSiteForm& add_site_dialog() const { return *add_site_dlg_; }
  TImportCsvDlg& import_csv_dialog() const { return *import_csv_dlg_; }
  QPrinter& printer() const { return *printer_; }
  QToolBar* site_bar() const { return SiteBar; }
  bool show_batches() const { return show_batches_; }
  bool show_model() const;
  TView* current_view() const { return open_.view(); }
  TBatch* current_batch() const { return open_.batch(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Hints go into the message field, in place of its text while they show:
  // the status bar's own temporary message moves the date fields.
  bool event(QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreatePages();
  // To the next (1) or previous (-1) page, as Ctrl+Tab and Ctrl+Shift+Tab.
  void StepPage(int by);
  void CreateChartBar();
  // Frees the open chart view and hides the frame.
  void ReleaseChart();
  // Opens the chart view of chart page k; false when the airspace cannot.
  bool OpenChartPage(int k, bool by_user);
  void CreateDialogs();
  void FillSiteSelector();
  bool AnySiteOpenable() const;
  void UpdateWelcome();
  void ResetToolBar(QToolBar* bar);
  // Releases the open site and chooses the site selector's entry `index`
  // again, which opens it anew (nothing for -1).
  void ChooseSiteAgain(int index);
  void CreateDownloadServices();
  bool DownloadServerSet();
  std::vector<TRegSite*> RegisteredSites() const;
  // The site selector's entry of the first site (after "All Sites").
  int FirstSiteEntry() const;

  void SitesComboChange();
  void OpenChosenSite(TRegSite& reg);
  void ReleaseSite();
  // What the window borrows from the open site, let go before it is freed.
  void LetGoOfSite();
  void PageChange(bool by_user);
  void AirspacePageChange(bool by_user);
  void ShowReport();
  // Fills the site page's list of when each airspace last logged.
  void ShowSiteArrivals();
  void RefillGrid();
  void CellSelected(int row, int column);
  void ShowDateRange(TDateTime start, TDateTime end);
  void StoreColumnWidths();
  void ShowPopup(const QPoint& at);
  // Runs a command body, showing what it throws.
  void Guarded(const std::function<void()>& body);
  int SelectedRow() const;

  AppContext& ctx_;
  bool busy_ = false;
  bool first_shown_ = false;
  bool idle_armed_ = true;
  std::vector<std::unique_ptr<TRegSite>> reg_sites_;
  bool show_batches_ = false;
  int last_grid_width_ = -1;
  SaveFileChooser choose_save_file_;

  QComboBox* SitesCombo = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSite = nullptr;
  QLabel* SM3Label = nullptr;
  WelcomePage* welcome_ = nullptr;
  SiteArrivalsView* arrivals_ = nullptr;
  OverviewPage* overview_ = nullptr;
  FleetSyncRunner* fleet_sync_ = nullptr;
  QLabel* lblSiteName = nullptr;
  QLabel* lblStarts = nullptr;
  QLabel* lblEnds = nullptr;
  AirspaceArea* area_ = nullptr;
  QToolBar* SiteBar = nullptr;
  QToolBar* ChartOps = nullptr;
  QToolButton* LAxisBtn = nullptr;
  QToolButton* RAxisBtn = nullptr;
  ChartFrame* chart_frame_ = nullptr;
  ChartEditDlg* chart_edit_dialog_ = nullptr;
  QAction* compare_batches_ = nullptr;
  std::unique_ptr<TGraphObject> graph_;
  bool opening_chart_ = false;
  std::unique_ptr<WindowStatusBar> status_;
  QMenu* SiteMenu = nullptr;
  QMenu* AirspaceMenu = nullptr;
  QMenu* GridPopup = nullptr;

  std::unique_ptr<HelpWindow> help_;
  std::unique_ptr<TextWindow> text_window_;  // the download log without an editor
  std::unique_ptr<EditPropsDlg> props_dlg_;
  std::unique_ptr<BatchStartDlg> batch_start_dlg_;
  std::unique_ptr<ImportModelDlg> import_model_dlg_;
  std::unique_ptr<NewBatchDlg> new_batch_dlg_;
  std::unique_ptr<FrmExport> export_dlg_;
  std::unique_ptr<TPrefsDlg> prefs_dlg_;
  std::unique_ptr<TAddSiteForm> add_site_dlg_;
  std::unique_ptr<TImportCsvDlg> import_csv_dlg_;
  std::unique_ptr<QPrinter> printer_;  // the program's one printer, as Printer Setup left it
  // Last: freed first, while the widgets and the chart that borrow from it
  // are still there to let go.
  OpenSite open_;
};

}  // namespace sm
