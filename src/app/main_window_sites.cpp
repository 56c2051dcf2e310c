// Choosing sites, airspace pages, report and chart pages.
#include <QComboBox>
#include <QTabWidget>
#include <algorithm>

#include "airspace/airspace_last_records.h"
#include "airspace/report.h"
#include "app/airspace_area.h"
#include "app/airspace_commands.h"
#include "app/main_window.h"
#include "app/site_arrivals_view.h"
#include "app/overview_page.h"
#include "core/text.h"
#include "core/default_template.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "download/download_state.h"
#include "download/http_client.h"
#include "site/site_list.h"

namespace sm {
namespace {

// Why the last logged day may be missing from the "1" row: the views end
// where the last whole day does.
std::string LiveEndText(const TAirspace& airspace) {
  const AppContext& ctx = airspace.site().ctx;
  const std::string end = "The views run up to " + DisplayDateTime(ctx, airspace.live_end);
  const TDateTime last = airspace.site().LastRecord();
  // TDateTime counts in days, so 1.0 / 86400 is one second: a last record within a second after
  // live_end, or any time before it, counts as that end.
  if (last - airspace.live_end < 1.0 / 86400) return end + ", the last record.";
  return end + "; the last record, " + DisplayDateTime(ctx, last) + ", belongs to a day not yet complete.";
}

}  // namespace

// Rebuilds the selector from ListSites, sorted by display name with ties kept in listing order;
// reg_sites_ follows the same order, and SitesComboChange maps an entry back by subtracting
// FirstSiteEntry().
void MainWindow::FillSiteSelector() {
  std::vector<ListedSite> listed;
  try {
    listed = ListSites(ctx_);
  } catch (const std::exception& e) {
    // A failed listing is logged and leaves the list empty, so the selector ends with no entries
    // at all.
    ReportError(ctx_, e.what(), 200);
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const ListedSite& a, const ListedSite& b) { return a.display_name < b.display_name; });
  // Signals stay blocked while entries change, so the clearing, the adding and the final deselect
  // never reach SitesComboChange.
  QSignalBlocker block(SitesCombo);
  SitesCombo->clear();
  reg_sites_.clear();
  // The All Sites entry, which opens the overview, exists only when there is a site to list.
  if (!listed.empty()) SitesCombo->addItem("All Sites");
  for (ListedSite& s : listed) {
    SitesCombo->addItem(QString::fromStdString(s.display_name));
    reg_sites_.push_back(std::move(s.site));
  }
  SitesCombo->setCurrentIndex(-1);
  UpdateWelcome();
}

// Matches the display text case-insensitively, starting at the first site entry. It returns true
// once found, even if that site was already selected or then fails to open, so callers check
// open_.site() themselves.
bool MainWindow::SelectSite(const std::string& name) {
  for (int i = FirstSiteEntry(); i < SitesCombo->count(); ++i) {
    if (!IEquals(SitesCombo->itemText(i).toStdString(), name)) continue;
    // The unblocked index change emits the signal that runs SitesComboChange; an entry that is
    // already current is not opened again.
    if (SitesCombo->currentIndex() != i) SitesCombo->setCurrentIndex(i);  // opens it
    return true;
  }
  return false;
}

void MainWindow::SitesComboChange() {
  // Index 0 is All Sites only when sites are listed; with none, the check falls through.
  if (SitesCombo->currentIndex() == 0 && !reg_sites_.empty()) {
    ShowOverview();
    return;
  }
  overview_->hide();
  // A missing global template is made on demand: the default is written into the main logging
  // folder, and smt.dat there is loaded.
  if (!ctx_.global_template && WriteDefaultTemplate(ctx_, ctx_.folders.main_log_dir))
    ctx_.global_template = std::make_unique<IniFile>(ctx_.folders.main_log_dir + "smt.dat");
  if (!ctx_.global_template) {
    // Only a folder that cannot be written is left without a template.
    if (ctx_.ui.ShowMessage("Please locate the Main Logging Directory in the following dialog. ",
                            MessageKind::Warning, kButtonOk | kButtonHelp) == MessageAnswer::Help)
      ShowHelp(13);
    // The choice is kept and the selector cleared without a signal, so the failed attempt opens
    // nothing.
    const int chosen = SitesCombo->currentIndex();
    {
      QSignalBlocker block(SitesCombo);
      SitesCombo->setCurrentIndex(-1);
    }
    if (!ctx_.ui.Attended()) return;
    PreferencesCommand(0);
    // With a template found there, the chosen site opens after all.
    if (ctx_.global_template && chosen >= 0) SitesCombo->setCurrentIndex(chosen);
    return;
  }
  // busy_ holds off PageChange while tabs change during release and opening; OpenChosenSite clears
  // it itself on success, before it picks a page.
  busy_ = true;
  PageControl1->hide();
  const int index = SitesCombo->currentIndex();
  if (index < 0) {
    busy_ = false;
    return;
  }
  SetStatus({.message = SitesCombo->currentText().toStdString()});
  ReleaseSite();
  OpenChosenSite(*reg_sites_[static_cast<size_t>(index - FirstSiteEntry())]);
  busy_ = false;
}

// Checks go from cheapest to costliest: a missing folder, then a missing site file, then building
// the site. Each failure clears the selection without a signal and leaves nothing open.
void MainWindow::OpenChosenSite(TRegSite& reg) {
  const std::string shown = ProperCase(reg.Name);
  auto clear_selection = [this] {
    QSignalBlocker block(SitesCombo);
    SitesCombo->setCurrentIndex(-1);
  };
  if (reg.FolderMissing) {
    ctx_.ui.ShowMessage(MissingSiteFolderMessage(reg.Folder, reg.Name), MessageKind::Information, kButtonOk);
    clear_selection();
    return;
  }
  if (!reg.HasSiteFile) {
    // The download hint appears only for a site with a server entry; any other site without files
    // is deselected without a message.
    if (reg.ServerIndex >= 0)
      ctx_.ui.ShowMessage("Unable to open " + shown +
                              " due to missing site files. Choose Data Download to retrieve "
                              "the latest site files and data from the Orvex server",
                          MessageKind::Confirmation, kButtonOk);
    clear_selection();
    return;
  }
  // Errors while opening belong to this site in the error log.
  ctx_.log_location = {FileNameOf(reg.Folder), ""};
  // The site is built aside and handed over whole: nothing sees it half made.
  std::unique_ptr<TSite> opened;
  std::string cause;
  try {
    opened = TSite::Create(ctx_, reg.Folder, this);
    // This rejects a site whose first and last records are less than one day apart.
    if (opened->LastRecord() < opened->FirstRecord() + 1)
      cause = "it holds less than a day of logged data";
    else
      CreateAirspaces(*opened);
  } catch (const std::exception& e) {
    cause = e.what();
  }
  // A cause from the short-data check or from an exception discards whatever part of the site was
  // made.
  if (!cause.empty()) opened.reset();
  if (!opened) {
    PageControl1->hide();
    SetStatus({.message = cause});
    ctx_.log_location = {FileNameOf(reg.Folder), ""};
    // The error is logged under this site's folder name, and the location is cleared afterwards,
    // since no site is open.
    ReportError(ctx_, "Unable to open " + shown + ": " + cause, 100);
    ctx_.log_location = {};
    ctx_.ui.ShowMessage("Unable to open " + shown + ": " + cause, MessageKind::Information, kButtonOk);
    clear_selection();
    return;
  }
  open_.Open(std::move(opened));
  {
    QSignalBlocker block(PageControl1);
    PageControl1->setTabText(0, QString::fromStdString(shown));
    // Tab 0 is the site page, and each airspace gets a tab in list order, so tab i shows
    // airspaces[i - 1], which PageChange relies on.
    for (const auto& airspace : open_.site()->airspaces)
      PageControl1->addTab(new QWidget(PageControl1), QString::fromStdString(airspace->name));
    PageControl1->setCurrentIndex(0);
  }
  PageControl1->show();
  ctx_.stored_status.site_name = SitesCombo->currentText().toStdString();
  busy_ = false;
  // The airspace used last comes first, then the first airspace tab; a site with no airspaces
  // falls back to PageChange, which shows the site page.
  if (!SelectAirspacePage(ctx_.stored_status.airspace) && !SelectAirspacePage("")) PageChange(false);
}

void MainWindow::ReleaseSite() {
  // busy_ is forced on while the borrowers let go, so tab removals cannot start a page change;
  // afterwards it goes back to the caller's value.
  const bool was_busy = busy_;
  busy_ = true;
  open_.Release();  // the chart, the grid and the pages let go first (LetGoOfSite)
  last_grid_width_ = -1;
  busy_ = was_busy;
}

void MainWindow::LetGoOfSite() {
  ReleaseChart();
  grid().report().Clear();
  area_->hide();
  // area_ may sit on an airspace tab's page (MoveOnto); moving it to the central widget first
  // keeps it from being deleted along with that page below.
  area_->setParent(centralWidget());
  QSignalBlocker block(PageControl1);
  // Tabs are removed from the last one, and tab 0, the site page, stays for the next site.
  while (PageControl1->count() > 1) {
    QWidget* page = PageControl1->widget(PageControl1->count() - 1);
    PageControl1->removeTab(PageControl1->count() - 1);
    delete page;
  }
}

void MainWindow::ReleaseAll() {
  // busy_ is set here and not restored, so no page-change handler runs afterwards. The overview's
  // worker stops before the site and the selector go.
  busy_ = true;
  overview_->Stop();
  ReleaseSite();
  QSignalBlocker block(SitesCombo);
  SitesCombo->clear();
  reg_sites_.clear();
}

bool MainWindow::SelectAirspacePage(const std::string& caption) {
  std::string wanted = caption;
  // An empty caption means the first airspace tab. Matching is exact and case-sensitive, unlike
  // SelectSite.
  if (wanted.empty() && PageControl1->count() > 1) wanted = PageControl1->tabText(1).toStdString();
  for (int i = 1; i < PageControl1->count(); ++i) {
    if (PageControl1->tabText(i).toStdString() != wanted) continue;
    {
      // The tab changes silently, then PageChange runs once directly with by_user false, so the
      // choice is not stored.
      QSignalBlocker block(PageControl1);
      PageControl1->setCurrentIndex(i);
    }
    PageChange(false);
    return true;
  }
  return false;
}

void MainWindow::PageChange(bool by_user) {
  // Nothing happens while busy_ is set; the chart on screen is let go before the airspace changes.
  if (busy_) return;
  ReleaseChart();
  const int page = PageControl1->currentIndex();
  open_.SetAirspace(nullptr);
  if (open_.site()) {
    // Example: tab 2 opens airspaces[1]. Tab 0, or -1 when no tab is current, shows the site page.
    if (page >= 1 && static_cast<size_t>(page) <= open_.site()->airspaces.size()) {
      open_.SetAirspace(open_.site()->airspaces[static_cast<size_t>(page - 1)].get());
      ctx_.log_location.airspace = open_.airspace()->name;
      area_->MoveOnto(PageControl1->widget(page));
      ShowReport();
    } else {
      area_->hide();
      ctx_.log_location.airspace.clear();
      SetStatus({.message = "", .left = "", .right = "", .date = ""});  // the site page has no values to read
      ShowSiteArrivals();
    }
    LayoutReportGrid();
  }
  // The report is shown if it was the user's last choice; otherwise the chart used last, else the
  // airspace's first chart, else the report.
  if (open_.airspace()) {
    if (ctx_.stored_status.show_report)
      ShowReportPage();
    else if (!SelectChartPage("") &&
             (open_.airspace()->chart_view_list.empty() || !SelectChartPage(open_.airspace()->chart_view_list.front())))
      ShowReportPage();
  }
  // Only a user's own choice is remembered, by tab caption, for OpenChosenSite to pick next time.
  if (by_user && page >= 0) ctx_.stored_status.airspace = PageControl1->tabText(page).toStdString();
}

void MainWindow::ShowSiteArrivals() {
  const TDateTime now = ctx_.clock.Now();
  QString download = "No download has brought data to this site";
  if (const std::optional<TDateTime> utc = LastDownloadUtc(open_.site()->folder)) {
    // The stored time is UTC; adding the clock's current local-minus-UTC difference gives local
    // time.
    const TDateTime local = *utc + (now - ctx_.clock.NowUtc());
    download = QString::fromStdString("Data last downloaded " + DisplayDateTime(ctx_, local) + " (" +
                                      DaysAgoText(local, now) + ")");
  }
  std::vector<SiteArrivalsView::Row> rows;
  for (const AirspaceLastRecord& a : AirspaceLastRecords(*open_.site())) {
    SiteArrivalsView::Row row{QString::fromStdString(a.airspace), "", ""};
    if (!a.reads_series) {
      row.last_record = "reads no logged series";
    } else if (a.last_record == 0) {
      row.last_record = QString("nothing in the last %1 days of data").arg(kLastRecordLookBackDays);
    } else {
      row.last_record = QString::fromStdString(DisplayDateTime(ctx_, a.last_record));
      row.age = QString::fromStdString(DaysAgoText(a.last_record, now));
    }
    rows.push_back(row);
  }
  arrivals_->Show(download, rows);
}

void MainWindow::ShowReport() {
  TAirspace& airspace = *open_.airspace();
  try {
    // A failed computation is logged, and the grid is still refilled from whatever the airspace
    // holds.
    ComputeReport(airspace);
  } catch (const std::exception& e) {
    ReportError(ctx_, e.what(), 200);
  }
  RefillGrid();
  grid().ApplyColumnWidths(ColumnWidths(airspace, grid().report().columnCount(), grid().DefaultColumnWidth()));
  // Widths the user chose stay; otherwise no value is cut.
  if (airspace.site().user_ini.ReadString(airspace.name, "GridCols", "").empty()) {
    grid().FitColumnsToText();
    // The fitted widths are kept on the airspace, and RefillGrid reapplies them after each refill.
    airspace.column_widths = grid().ColumnWidthList();
  }
  last_grid_width_ = -1;
  area_->SetLiveEndText(QString::fromStdString(LiveEndText(airspace)));
  area_->SetChartPages(airspace.chart_view_list);
  if (!airspace.views.empty()) {
    open_.SetView(airspace.views.front().get());
    ShowDateRange(open_.view()->start, open_.view()->end);
  }
}

void MainWindow::RefillGrid() {
  if (!open_.airspace()) return;
  // FillGrid may change whether batches are shown; its answer is kept for the next refill.
  ReportGrid g = FillGrid(*open_.airspace(), show_batches_);
  show_batches_ = g.show_batches;
  // The cell is read before the model is replaced, and restored only if that row, above row 0,
  // still exists.
  const int row = grid().SelectedRow();
  const int column = grid().currentIndex().column();
  grid().report().SetReport(open_.airspace(), std::move(g));
  grid().ApplyColumnWidths(open_.airspace()->column_widths);
  if (row > 0 && row < grid().report().rowCount()) grid().SelectCell(row, column);
}

void MainWindow::ShowDateRange(TDateTime start, TDateTime end) { SetStatus({.start = start, .end = end}); }

void MainWindow::CellSelected(int row, int column) {
  ReportTableModel& model = grid().report();
  model.SetSelectedColumn(column);
  // A batch at the row wins over a view; a row that is neither changes only the selected column.
  if (TBatch* batch = model.BatchAt(row)) {
    open_.SetBatch(batch);
    ShowDateRange(batch->start, batch->end);
  } else if (TView* view = model.ViewAt(row)) {
    open_.SetView(view);
    ShowDateRange(view->start, view->end);
  }
}

void MainWindow::ShowReportPage() {
  // Area page 0 is the report; the switch is silent, and AirspacePageChange runs once, not
  // recorded as the user's choice.
  QSignalBlocker block(area_);
  area_->setCurrentIndex(0);
  AirspacePageChange(false);
}

int MainWindow::FindChartPage(const std::string& name) const {
  if (!open_.airspace()) return -1;
  const auto& list = open_.airspace()->chart_view_list;
  // A chart counts only if this airspace lists it (case-insensitively); only then is area_ asked
  // for its page.
  if (std::none_of(list.begin(), list.end(), [&](const std::string& c) { return IEquals(c, name); })) return -1;
  return area_->ChartPageIndex(name);
}

bool MainWindow::SelectChartPage(const std::string& name) {
  int k = FindChartPage(name);
  // Falls back through the stored chart list in order until a page at index 1 or above turns up,
  // since 0 is the report. Example: "" gives -1; stored {A, B}, with only B at page 2, gives 2.
  for (size_t i = 0; k < 1 && i < ctx_.stored_status.chart_list.size(); ++i)
    k = FindChartPage(ctx_.stored_status.chart_list[i]);
  if (k < 1) return false;
  {
    QSignalBlocker block(area_);
    area_->setCurrentIndex(k);
  }
  AirspacePageChange(false);
  return true;
}

void MainWindow::AirspacePageChange(bool by_user) {
  if (busy_) return;
  ReleaseChart();
  const int k = area_->currentIndex();
  if (k >= 1 && open_.airspace()) {
    // opening_chart_ marks the fallback below: if a page chosen there also fails to open, the
    // nested call returns here rather than falling back again, so the calls cannot recurse.
    if (OpenChartPage(k, by_user) || opening_chart_) return;
    // The airspace has no such chart: the last one used, else its first.
    opening_chart_ = true;
    if (!SelectChartPage("") && !open_.airspace()->chart_view_list.empty()) SelectChartPage(open_.airspace()->chart_view_list.front());
    opening_chart_ = false;
  } else if (by_user) {
    ctx_.stored_status.show_report = true;
  }
}

void MainWindow::RowDoubleClicked(int row) {
  if (!open_.airspace()) return;
  TStoredStatus& stored = ctx_.stored_status;
  ReportTableModel& model = grid().report();
  if (TBatch* batch = model.BatchAt(row)) {
    // A batch stores its end plus the airspace's DayStart, with is_batch set; a view stores 0 as
    // the end and sets is_batch only when its kind is 1.
    stored.view_end = batch->end + open_.airspace()->DayStart;
    stored.view_days = SpanDays(batch->start, batch->end);
    stored.is_batch = true;
  } else if (TView* view = model.ViewAt(row)) {
    stored.view_end = 0;
    stored.view_days = SpanDays(view->start, view->end);
    stored.is_batch = view->kind == 1;
  } else {
    return;
  }
  // The chart used last is tried, else the airspace's first; only when one is selected does the
  // report stop being the page to return to.
  bool chart = SelectChartPage("");
  if (!chart && !open_.airspace()->chart_view_list.empty()) chart = SelectChartPage(open_.airspace()->chart_view_list.front());
  if (chart)
    stored.show_report = false;
  else
    ShowReportPage();
}

void MainWindow::FirstShow() {
  if (!DirectoryExists(ctx_.folders.main_log_dir)) {
    close();
    return;
  }
  SetStatus({.message = "", .left = "", .right = "", .date = "", .start = ctx_.Today(), .end = ctx_.Today()});
  const CommandLine& cl = ctx_.command_line;
  if (!AnySiteOpenable()) {
    // A first start: the welcome page, not a message about a site with no files.
    UpdateWelcome();
  } else if (!cl.has_goto) {
    bool site_chosen = false;
    // With a single site, it is opened at once by changing the index, which fires
    // SitesComboChange.
    if (reg_sites_.size() == 1) {
      SitesCombo->setCurrentIndex(FirstSiteEntry());
      site_chosen = open_.site() != nullptr;
    } else {
      // The command line's site comes first, then the one used last; either counts only if it
      // actually opened.
      site_chosen = (cl.site && SelectSite(*cl.site)) || SelectSite(ctx_.stored_status.site_name);
      site_chosen = site_chosen && open_.site();
      // No site used last (or it would not open): every site's state is
      // the page to start from, never an empty window.
      if (!open_.site()) ShowOverview();
    }
    // The command line's airspace applies only to an open site, and its chart only after that
    // airspace was found.
    if (site_chosen && cl.airspace && SelectAirspacePage(*cl.airspace) && cl.chart) SelectChartPage(*cl.chart);
  } else {
    ApplyGoToRequest(cl.text);
  }
  ApplyHttpSettings(ctx_, *ctx_.http);
}

void MainWindow::ApplyGoToRequest(const std::string& text) {
  std::optional<GoToRequest> request = ParseGoToRequest(text, static_cast<long long>(ctx_.Today()));
  if (!request) return;
  // View end and span are stored before any page opens, as RowDoubleClicked also does.
  ctx_.stored_status.view_end = request->view_end;
  ctx_.stored_status.view_days = request->view_days;
  const auto& items = request->items;
  // items hold the site, the airspace and the chart, in that order; each is tried only if the one
  // before succeeded.
  if (!items.empty() && SelectSite(items[0]) && open_.site() && items.size() >= 2 && SelectAirspacePage(items[1]) &&
      items.size() >= 3)
    SelectChartPage(items[2]);
  if (ctx_.command_line.print) ctx_.auto_print_pending = true;
}

}  // namespace sm
