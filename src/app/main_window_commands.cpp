// The airspace commands of the menus and the report grid's pop-up menu,
// and the idle update that shows and enables them.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>

#include "plot/popup_menu.h"
#include "airspace/batches.h"
#include "airspace/live_batch.h"
#include "airspace/model.h"
#include "airspace/report.h"
#include "app/airspace_area.h"
#include "app/airspace_dialogs.h"
#include "app/export_dialog.h"
#include "app/main_window.h"
#include "app/window_status_bar.h"
#include "core/files.h"
#include "core/new_version.h"
#include "core/text.h"

namespace sm {

// Runs the body and shows any std::exception as an error box with an OK button. The work after
// each dialog goes in here, so a failing step skips the rest of the body while the window stays
// usable.
void MainWindow::Guarded(const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
  }
}

int MainWindow::SelectedRow() const { return grid().SelectedRow(); }

bool MainWindow::show_model() const { return grid().report().show_model(); }

// The command stops if no airspace is open, the dialog is cancelled, or the dialog yields no
// dates. If batches are not shown yet, ShowBatchesCommand switches them on and refills the grid
// itself.
void MainWindow::DefineBatchCommand() {
  if (!open_.airspace() || new_batch_dlg_->exec() != QDialog::Accepted) return;
  auto dates = new_batch_dlg_->Dates();
  if (!dates) return;
  Guarded([&] {
    DefineBatch(*open_.airspace(), dates->first, dates->second);
    if (show_batches_)
      RefillGrid();
    else
      ShowBatchesCommand();
  });
}

void MainWindow::UpdateBatchCommand() {
  if (!open_.airspace() || !open_.batch()) return;
  // The dates are copied before the open batch is cleared, because the batch object may not
  // survive the reload that DefineBatch causes.
  const long long start = Truncate(open_.batch()->start), end = Truncate(open_.batch()->end);
  open_.SetBatch(nullptr);  // the batches are reloaded
  Guarded([&] {
    DefineBatch(*open_.airspace(), start, end);
    RefillGrid();
  });
}

void MainWindow::DeleteBatchCommand() {
  if (!open_.airspace() || !open_.batch()) return;
  const auto& batches = open_.airspace()->batches;
  // The open batch is found by pointer identity. If it is not in the airspace's list, nothing is
  // deleted.
  auto at = std::find_if(batches.begin(), batches.end(), [&](const auto& b) { return b.get() == open_.batch(); });
  if (at == batches.end()) return;
  Guarded([&] {
    // The selection and grid change only when DeleteBatch reports success.
    if (DeleteBatch(*open_.airspace(), static_cast<size_t>(at - batches.begin()), true)) {
      open_.SetBatch(nullptr);
      RefillGrid();
    }
  });
}

void MainWindow::ShowBatchesCommand() {
  if (!open_.airspace()) return;
  Guarded([&] {
    // ToggleShowBatches returns the new state, which the idle update mirrors in the ShowBatches
    // check mark.
    show_batches_ = ToggleShowBatches(*open_.airspace(), show_batches_);
    open_.SetBatch(nullptr);
    RefillGrid();
  });
}

void MainWindow::SetBatchStartCommand() {
  // The selected row must hold a view. The dialog is filled with that view's start in the user's
  // date format.
  TView* view = grid().report().ViewAt(SelectedRow());
  if (!open_.airspace() || !view) return;
  batch_start_dlg_->edStart->setText(QString::fromStdString(UserDateText(view->start, ctx_)));
  if (batch_start_dlg_->exec() != QDialog::Accepted) return;
  std::optional<long long> day = batch_start_dlg_->Day();
  if (!day) return;
  Guarded([&] {
    SetBatchStart(*open_.airspace(), *day);
    open_.SetView(nullptr);
    grid().report().Clear();  // the views it pointed at are gone
    ShowReport();
  });
}

void MainWindow::PropertiesCommand() {
  // This matches IdleUpdate, which disables Properties for an airspace without constant names.
  if (!open_.airspace() || open_.airspace()->scope.constant_names().empty()) return;
  props_dlg_->Fill(ReadProperties(*open_.airspace()));
  if (props_dlg_->exec() != QDialog::Accepted) return;
  Guarded([&] { WriteProperties(*open_.airspace(), props_dlg_->Values()); });
}

void MainWindow::ModelDataCommand() {
  if (!open_.airspace()) return;
  std::vector<std::string> files = ListModelFiles(*open_.site());
  // With no model files there is nothing to choose, so the dialog is not shown.
  if (files.empty()) return;
  import_model_dlg_->Fill(files);
  if (import_model_dlg_->exec() != QDialog::Accepted) return;
  const std::string file = import_model_dlg_->SelectedFile();
  Guarded([&] {
    ImportModel(*open_.airspace(), file);
    // Model display is switched on before the refill, so the rebuilt grid has the model values to
    // show, and then it is widened for them.
    grid().report().SetShowModel(true);
    RefillGrid();
    grid().WidenForModelValues();
  });
}

void MainWindow::ShowModelDataCommand() { grid().report().SetShowModel(!show_model()); }

void MainWindow::SaveAsModelCommand() {
  if (!open_.airspace() || !open_.batch()) return;
  const TBatch& batch = *open_.batch();
  // The proposed name is the airspace code, the batch start in the fixed date format, and ".mdl".
  // It is offered in the site's model folder.
  std::string name = open_.airspace()->code + DateToStr(batch.start, FixedFormats()) + ".mdl";
  std::optional<std::string> path = choose_save_file_(open_.site()->model_folder, name, "Model Data Files (*.mdl)", "mdl");
  if (!path) return;
  Guarded([&] { SaveAsModel(*open_.airspace(), batch, *path); });
}

void MainWindow::SaveDataCommand() {
  if (!open_.airspace()) return;
  std::optional<std::string> path = choose_save_file_(open_.site()->folder, "", "CSV Files (*.csv)", "csv");
  if (!path) return;
  Guarded([&] { WriteLinesAtomically(*path, SaveDataLines(*open_.airspace(), show_batches_)); });
}

void MainWindow::ExportDataCommand() {
  if (!open_.site()) return;
  export_dlg_->Prepare(*open_.site());
  export_dlg_->exec();
}

void MainWindow::ShowPopup(const QPoint& at) {
  IdleUpdate();  // the pop-up shows what the selected row offers
  PopUpWithFirstItem(*GridPopup, at);
}

void MainWindow::StoreColumnWidths() {
  // At most 30 widths are kept. Nothing happens when the grid has none or they equal the
  // airspace's cached list.
  std::vector<int> widths = grid().ColumnWidthList();
  if (widths.size() > 30) widths.resize(30);
  if (widths.empty() || widths == open_.airspace()->column_widths) return;
  open_.airspace()->column_widths = widths;
  std::string text;
  // The widths are joined with commas, for example {80,120,60} becomes "80,120,60". The user ini
  // is written only when its GridCols value for this airspace differs.
  for (int w : widths) text += (text.empty() ? "" : ",") + std::to_string(w);
  IniFile& user = open_.airspace()->site().user_ini;
  if (user.ReadString(open_.airspace()->name, "GridCols", "") == text) return;
  try {
    user.SaveChange([&](IniFile& ini) { ini.WriteString(open_.airspace()->name, "GridCols", text); });
  } catch (const std::exception& e) {
    ReportError(ctx_, e.what(), 100);
  }
}

void MainWindow::IdleUpdate() {
  UpdateWelcome();
  auto show = [this](const char* name, bool visible) { action(name)->setVisible(visible); };
  SiteMenu->menuAction()->setVisible(open_.site() != nullptr);
  // Site tools appear only with a site open and bit value 2 set in the startup diag flags.
  const bool site_tools = open_.site() && (ctx_.startup.diag & 2);
  show("EditSiteIni", site_tools);
  show("RunNodax", site_tools);
  show("I2S", ctx_.command_line.show_number_draw);
  action("ShowBatches")->setChecked(show_batches_);
  action("ExportData")->setEnabled(open_.site() != nullptr);
  action("Download")->setEnabled(!reg_sites_.empty());

  const bool grid_visible = open_.airspace() && grid().isVisible();
  AirspaceMenu->menuAction()->setVisible(open_.airspace() != nullptr);
  if (open_.airspace()) {
    // Widths are stored only while the grid shows the open airspace's report, so another
    // airspace's widths are never saved under this one.
    if (grid().report().airspace() == open_.airspace()) StoreColumnWidths();
    show("ShowBatches", !open_.airspace()->batches.empty() && grid_visible);
    action("Properties")->setEnabled(!open_.airspace()->scope.constant_names().empty());
    const ReportTableModel& model = grid().report();
    // The menu follows the selected row: a batch row offers SaveAsModel, delete and update, and
    // any other row offers ModelData.
    const int row = SelectedRow();
    const TView* view = model.ViewAt(row);
    const bool batch_row = model.BatchAt(row) != nullptr;
    show("SetBatchStart", view && view->kind == 1);
    show("ModelData", !batch_row);
    show("SaveAsModel", batch_row);
    for (const char* name : {"DeleteBatch", "PopupDelete", "UpdateBatch", "PopupUpdate"}) show(name, batch_row);
    show("ShowModelData", open_.airspace()->model_loaded);
    action("ShowModelData")->setChecked(model.show_model());
  }
  if (import_model_dlg_->isVisible()) import_model_dlg_->UpdateOk();
  LayoutReportGrid();
  // A true result from the first idle check closes the window.
  if (RunFirstIdleCheck(ctx_)) close();
  const bool chart_shown = open_.airspace() && chart_frame_->isVisible();
  ChartOps->setVisible(chart_shown);
  // Chart commands work only while the chart frame is shown and holds a view.
  for (QAction* a : chart_frame_->commands()) a->setEnabled(chart_shown && chart_frame_->HasView());
  // Only chart pages move through dates. Every setter here leaves a widget
  // alone when its state is unchanged, so an idle pass repaints nothing and
  // the window rests.
  for (QWidget* w : std::initializer_list<QWidget*>{status_->start_button, status_->end_button, status_->start_field, status_->end_field})
    w->setEnabled(chart_shown);
  // RunAutoPrint clears the pending flag first, so the print happens once, after the chart bar's
  // state is settled.
  if (ctx_.auto_print_pending) RunAutoPrint();
}

void MainWindow::FitWidthToReport() {
  if (!open_.airspace() || !grid().isVisible()) return;
  ReportGridView& g = grid();
  int columns = 0;
  // Example: columns summing to 600 px, a 500 px window with a 460 px viewport gives needed = 600
  // + 40 + 8 = 648. The width is capped by the screen's available width, and the window only
  // grows.
  for (int c = 0; c + 1 < g.report().columnCount(); ++c) columns += g.columnWidth(c);  // all but the filler
  const int needed = columns + (width() - g.viewport()->width()) + 8;
  QScreen* on = screen();
  const int room = on ? on->availableGeometry().width() : needed;
  const int wanted = std::min(needed, room);
  if (wanted > width()) resize(wanted, height());
}

void MainWindow::LayoutReportGrid() {
  ReportGridView& g = grid();
  if (!open_.airspace() || !g.isVisible()) return;
  const int columns = g.report().columnCount();
  int total = 0;
  for (int c = 0; c < columns; ++c) total += g.columnWidth(c);
  // Relayout happens only when the summed widths changed since the last pass and there is more
  // than the filler column.
  if (total != last_grid_width_ && columns > 1) {
    last_grid_width_ = total;
    int whole = 0, x = 0;
    // Counts the columns whose right edge lies within the viewport.
    for (int c = 0; c < columns; ++c) {
      x += g.columnWidth(c);
      if (x <= g.viewport()->width()) ++whole;
    }
    // When fewer than all but two columns fit, the filler shrinks to 1 px. Otherwise it fills the
    // rest of the viewport plus 20, for example viewport 500 and others 400 give 120.
    if (whole < columns - 2) {
      g.setColumnWidth(columns - 1, 1);
    } else {
      const int others = total - g.columnWidth(columns - 1);
      g.setColumnWidth(columns - 1, std::max(1, g.viewport()->width() - others + 20));
    }
    // The sum is taken again after the filler change, so the next pass does not mistake this
    // resize for a user change.
    last_grid_width_ = -1;
    for (int c = 0, sum = 0; c < columns; ++c) last_grid_width_ = (sum += g.columnWidth(c));
  }
  // The height fits up to 9 rows plus 2 more, less 6 px. For example, a 20 px row with 4 rows
  // gives 20 × 6 − 6 = 114, and 15 rows give 214.
  g.setFixedHeight(g.DefaultRowHeight() * (std::min(g.report().rowCount(), 9) + 2) - 6);
}

}  // namespace sm
