/*
 * A widget that shows one chart pane per chart of a graph, either stacked or one at a time, with
 * an outage strip above them and a date label that follows the pointer. Mouse, wheel and key input
 * on the panes comes through the frame. It becomes range commands on the shared chart view or axis
 * commands on the selected pane. Range and axis changes first push the current zoom state onto a
 * history, which Back and Forward replay. Commands are QActions found by object name, each run
 * through the host's RunGuarded. ShowGraph creates the panes; without a view most handlers do
 * nothing.
 */
#include "plot/chart_frame.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QRubberBand>
#include <algorithm>
#include <utility>
#include <cmath>

#include "plot/chart_pane.h"
#include "plot/outage_strip.h"
#include "plot/popup_menu.h"
#include "charts/axis_room.h"
#include "charts/pane_edit.h"
#include "charts/readout.h"
#include "charts/visible_export.h"
#include "charts/zoom_history.h"
#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

// How long after the last wheel step the lines are drawn smooth again.
constexpr int kWheelSettleMs = 200;

}  // namespace

ChartFrame::ChartFrame(AppContext& ctx, ChartFrameHost& host, QWidget* parent)
    : QWidget(parent), ctx_(ctx), host_(host), cross_hair_(*this) {
  setObjectName("ChartForm1");
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  date_label_ = new QLabel(this);
  date_label_->setObjectName("DateLbl");
  date_label_->setStyleSheet("background: yellow; font-weight: bold;");
  date_label_->hide();
  outage_strip_ = new OutageStrip(this);
  outage_strip_->hide();

  CreateCommands();
  print_dialog_ = [this](QPrinter& printer) { return RunPrintDialog(printer, this); };
  settle_.setSingleShot(true);
  settle_.setInterval(kWheelSettleMs);
  // The single-shot timer restarts with each wheel step, so panes leave draft drawing 200 ms after
  // the last one.
  connect(&settle_, &QTimer::timeout, this, [this] {
    for (auto& pane : panes_) pane->SetDraft(false);
  });
}

// The window around may be half gone: nothing is told to it any more.
ChartFrame::~ChartFrame() {
  // The cross-hair's chart pointer is cleared before panes_ is destroyed, so it never points at a
  // deleted pane.
  cross_hair_.Chart = nullptr;
  panes_.clear();
  graph_ = nullptr;
}

void ChartFrame::CreateCommands() {
  // These wrap an operation into a command that goes through RangeCommand or ValueAxisCommand, and
  // so remembers the zoom state first.
  auto range = [this](std::function<void(TChartView&)> op) { return [this, op] { RangeCommand(op); }; };
  auto value = [this](std::function<void(TMyChart&, bool)> op) { return [this, op] { ValueAxisCommand(op); }; };
  struct Entry {
    const char* name;
    const char* category;
    const char* caption;
    const char* hint;
    QKeySequence shortcut;
    std::function<void()> run;
  };
  const Entry entries[] = {
      {"FastBack", "XAxis", "FastBack", "One Screen Earlier", {}, range([](TChartView& v) { v.ScrollScreens(-1); })},
      {"SlowBack", "XAxis", "SlowBack", "One Day Earlier", {}, [this] { ScrollOneDay(-1); }},
      {"SlowFwd", "XAxis", "SlowFwd", "One Day Later", {}, [this] { ScrollOneDay(1); }},
      {"FastFwd", "XAxis", "FastFwd", "One Screen Later", {}, range([](TChartView& v) { v.ScrollScreens(1); })},
      {"XZoomIn", "XAxis", "XZoomIn", "Zoom In (Date Axis)", {}, range([](TChartView& v) { v.ZoomDates(false); })},
      {"XZoomOut", "XAxis", "XZoomOut", "Zoom Out (Date Axis)", {}, range([](TChartView& v) { v.ZoomDates(true); })},
      {"YUp", "YAxis", "YUp", "Shift Up (Y-Axis)", {}, value([](TMyChart& p, bool r) { ShiftY(p, +1, r); })},
      {"YDown", "YAxis", "YDown", "Shift Down (Y-Axis)", {}, value([](TMyChart& p, bool r) { ShiftY(p, -1, r); })},
      {"YZoomIn", "YAxis", "YZoomIn", "Zoom In (Y-Axis)", {}, value([](TMyChart& p, bool r) { ZoomY(p, false, r); })},
      {"YZoomOut", "YAxis", "YZoomOut", "Zoom Out (Y-Axis)", {}, value([](TMyChart& p, bool r) { ZoomY(p, true, r); })},
      {"ToSingle", "Chart", "ToSingle", "Toggle Single/Multi-Chart", {}, [this] { ToggleSingle(); }},
      {"CopyChart", "Chart", "CopyChart", "Copy Chart", QKeySequence("Ctrl+C"), [this] { CopyCharts(); }},
      {"PrintChart", "Chart", "Print Chart...", "Print Chart", QKeySequence("Ctrl+P"), [this] { PrintCharts(false); }},
      {"PrintPreview", "Chart", "Print Preview...", "Print Preview", {}, [this] { PreviewPrint(); }},
      {"RangeStats", "Chart", "Statistics", "Statistics of the Visible Range", {}, [] {}},
      {"ZoomBack", "XAxis", "Zoom Back", "Back to the Previous Range and Axes (Backspace)", {}, [this] { StepBack(); }},
      {"ZoomForward", "XAxis", "Zoom Forward", "Forward to the Range and Axes Stepped Back From (Shift+Backspace, Alt+Right)",
       {}, [this] { StepForward(); }},
      {"ZoomFit", "XAxis", "Fit", "The Whole Loaded Range with Automatic Axes", {}, [this] { FitAllPanes(); }},
      {"ExportVisible", "Chart", "Export Visible Range...", "Export Visible Range", {},
       [this] { ExportVisibleRange(); }},
      {"ChartEdit", "ChartEd", "Edit Chart...", "", {}, [this] { EditParams(); }},
      {"ChartSave", "ChartEd", "Save Chart", "", {}, [this] { SaveParams(); }},
      {"ChartRestore", "ChartEd", "Restore Chart", "", {}, [this] { RestoreParams(); }},
  };
  for (const Entry& e : entries) {
    auto* action = new QAction(e.caption, this);
    action->setObjectName(e.name);
    action->setProperty("category", e.category);
    action->setToolTip(e.hint);
    action->setStatusTip(e.hint);
    if (!e.shortcut.isEmpty()) action->setShortcut(e.shortcut);
    std::function<void()> run = e.run;
    // Every command first turns the cross-hair off, and does nothing without a view.
    connect(action, &QAction::triggered, this, [this, run] {
      DisableCrossHair();
      if (HasView()) host_.RunGuarded(run);
    });
    commands_.push_back(action);
  }
  // A switch rather than a command: it is remembered, and works without a view.
  QAction* stats = command("RangeStats");
  // Drops the connection made in the loop above, so toggling RangeStats skips the view check and
  // RunGuarded.
  stats->disconnect(this);
  stats->setCheckable(true);
  stats->setChecked(ctx_.stored_status.show_range_stats);
  connect(stats, &QAction::toggled, this, [this](bool shown) { ShowRangeStats(shown); });
  pane_menu_ = new QMenu(this);
  pane_menu_->addAction(command("ExportVisible"));
  pane_menu_->addAction(command("PrintPreview"));
  QMenu* settings = pane_menu_->addMenu("Settings");
  for (auto [caption, name] : {std::pair{"Edit...", "ChartEdit"}, {"Save", "ChartSave"}, {"Default", "ChartRestore"}})
    connect(settings->addAction(caption), &QAction::triggered, command(name), &QAction::trigger);
}

QAction* ChartFrame::command(const QString& name) const {
  for (QAction* a : commands_)
    if (a->objectName() == name) return a;
  // An unknown name gives nullptr.
  return nullptr;
}

void ChartFrame::ShowGraph(TGraphObject* graph) {
  history_.Clear();  // the states belong to the view that goes
  box_.reset();
  cross_hair_.SetEnabled(false);
  cross_hair_.Chart = nullptr;
  ClearReadOut(false);
  // Parented to the frame, the label outlives the panes cleared below.
  date_label_->setParent(this);
  outage_strip_->Follow(nullptr);
  outage_strip_->hide();
  panes_.clear();
  graph_ = graph;
  selected_ = 0;
  if (!graph_) return;
  for (auto& model : graph_->Charts) {
    auto pane = std::make_unique<ChartPane>(*model, *graph_->view, this);
    ChartPane* p = pane.get();
    p->setMouseTracking(true);
    p->setFocusPolicy(Qt::ClickFocus);  // for the keys
    // Each handler holds its pane's address; the pane lives in panes_ until the next ShowGraph or
    // the frame's destruction.
    connect(p, &QCustomPlot::mousePress, this, [this, p](QMouseEvent* e) {
      PanePressed(*p, e->button(), e->pos(), e->globalPosition().toPoint(), e->modifiers());
    });
    connect(p, &QCustomPlot::mouseMove, this, [this, p](QMouseEvent* e) { PaneMoved(*p, e->pos()); });
    connect(p, &QCustomPlot::mouseRelease, this, [this, p](QMouseEvent* e) {
      drag_.reset();
      PaneReleased(*p, e->pos());
    });
    connect(p, &QCustomPlot::mouseWheel, this, [this, p](QWheelEvent* e) {
      const QPoint delta = e->angleDelta();
      // A horizontal wheel, with no vertical delta, is used as a vertical one.
      PaneWheel(*p, e->position().toPoint(), delta.y() != 0 ? delta.y() : delta.x(), e->modifiers());
    });
    p->installEventFilter(this);  // leaving the pane clears the read-out
    panes_.push_back(std::move(pane));
  }
  if (panes_.empty()) return;
  // single_pane_ carries over to a new graph, so in single mode only pane 0 is shown.
  LayoutPanes(single_pane_ ? 1 : static_cast<int>(panes_.size()));
  // Remembered so that resizeEvent lays out again only when the size really changes.
  laid_out_size_ = size();
  SelectPane(0);
  ApplyAxisSelection(true, true);
  MoveDateLabelOnto(Selected());
}

void ChartFrame::LayoutPanes(int count) {
  if (!HasView()) return;
  for (auto& pane : panes_) pane->hide();
  const int n = static_cast<int>(panes_.size());
  int left = 0, right = 0;
  for (auto& pane : panes_) {
    left = std::max(left, pane->LeftAxisWidth());
    right = std::max(right, pane->RightAxisWidth());
  }
  // Every pane gets the widest left and right axis of all panes, plus the room AxisRoom gives for
  // the width, so their plot areas line up.
  left += AxisRoom(width());
  right += AxisRoom(width());
  const int strip_room = OutageStrip::kRoom;
  if (count == 1) {
    ChartPane& pane = Selected();
    pane.setGeometry(rect().adjusted(0, strip_room, 0, 0));
    pane.SetMargins(left, 10, right, 3);
    pane.show();
  } else {
    // Layout gets the height below the strip; places is read per pane, in the order of
    // graph_->Charts.
    const std::vector<PanePlace> places = graph_->Layout(height() - strip_room);
    for (int i = 0; i < n; ++i) {
      ChartPane& pane = *panes_[static_cast<size_t>(i)];
      const PanePlace& place = places[static_cast<size_t>(i)];
      pane.setGeometry(0, strip_room + place.top, width(), place.height);
      // Only the bottom pane gets the bottom margin of 10; the others get 3.
      pane.SetMargins(left, place.top_margin, right, i == n - 1 ? 10 : 3);
      pane.show();
    }
  }
  // The plot areas line up: the strip spans the first shown one's width.
  ChartPane& first = count == 1 ? Selected() : *panes_.front();
  const QRect plot = first.PlotArea();
  outage_strip_->setGeometry(plot.left(), OutageStrip::kSpace, plot.width(), OutageStrip::kHeight);
  outage_strip_->Follow(&first.model());
  outage_strip_->show();
  SyncPanes();
  MoveDateLabelOnto(Selected());
}

void ChartFrame::SyncPanes() {
  if (!HasView()) return;
  for (auto& pane : panes_) pane->Sync();
  outage_strip_->update();
  // The view reads its state back from the first pane's axis.
  graph_->view->RefreshFromAxis(panes_.front()->model());
}

void ChartFrame::SelectPane(int index) {
  selected_ = index;
  // Each pane gets an axis selection for the current side, but only the one at index is marked
  // selected.
  for (int i = 0; i < static_cast<int>(panes_.size()); ++i)
    panes_[static_cast<size_t>(i)]->SetSelected(i == selected_, SelectAxis(panes_[static_cast<size_t>(i)]->model(), !right_selected_));
}

void ChartFrame::ApplyAxisSelection(bool left_selected, bool update_buttons) {
  if (!HasView()) return;
  // SelectAxis decides the side; right_selected_ keeps its answer, which can differ from the side
  // asked for.
  const AxisSelection selection = SelectAxis(Selected().model(), left_selected);
  right_selected_ = selection.right_selected;
  Selected().SetSelected(true, selection);
  if (update_buttons) host_.ShowAxisButtons(selection);
}

void ChartFrame::SelectAxisFromButtons(bool left_selected) { ApplyAxisSelection(left_selected, false); }

void ChartFrame::MoveDateLabelOnto(ChartPane& pane) {
  const QRect plot = pane.PlotArea();
  date_label_->adjustSize();
  // Places the label just above the plot area's top-left corner, in frame coordinates.
  const QPoint at = pane.mapTo(this, QPoint(plot.left(), plot.top() - date_label_->height()));
  date_label_->move(at);
  // The pane's address tags the label, so PaneMoved moves it only when the pointer comes onto
  // another pane.
  date_label_->setProperty("pane", QVariant::fromValue<void*>(&pane));
  date_label_->raise();
}

void ChartFrame::PanePressed(ChartPane& pane, Qt::MouseButton button, QPoint at, QPoint global,
                             Qt::KeyboardModifiers modifiers) {
  if (button == Qt::RightButton) cross_hair_.SetEnabled(false);
  const std::optional<int> index = IndexOf(pane);
  if (!index) return;
  SelectPane(*index);
  // A press on the left half selects the left axis: at x 299 of a 600-wide pane it is the left, at
  // 300 the right.
  ApplyAxisSelection(at.x() < pane.width() / 2, true);
  MoveDateLabelOnto(pane);
  // The middle button, or the left one with Ctrl, drags the range along.
  const bool drag = button == Qt::MiddleButton || (button == Qt::LeftButton && (modifiers & Qt::ControlModifier));
  if (drag) {
    cross_hair_.SetEnabled(false);
    ClearReadOut(false);  // the values under the pointer move away with the range
    Remember();  // the drag as a whole is one step back
    // Keeps the pointer's x and the date of the first shown point, so DragTo always measures from
    // where the drag began.
    drag_ = Drag{&pane, at.x(), graph_->view->PointDate(graph_->view->FirstIndex)};
  } else if (button == Qt::LeftButton && (modifiers & Qt::ShiftModifier) && pane.InPlotArea(at.x(), at.y())) {
    // Shift and the left button draw the box to zoom to.
    cross_hair_.SetEnabled(false);
    box_ = Box{&pane, at};
    // The band is a child of the pane it draws on; it is made again when missing or when it
    // belongs to another pane.
    if (!band_ || band_->parentWidget() != &pane) {
      delete band_.data();
      band_ = new QRubberBand(QRubberBand::Rectangle, &pane);
    }
    band_->setGeometry(QRect(at, QSize()));
    band_->show();
  } else if (button == Qt::LeftButton)
    cross_hair_.SetEnabled(!cross_hair_.Enabled);
  else if (button == Qt::RightButton && !global.isNull())
    PopUpWithFirstItem(*pane_menu_, global);
}

void ChartFrame::PaneMoved(ChartPane& pane, QPoint at) {
  if (drag_ && drag_->pane == &pane) {
    DragTo(at.x());
    return;
  }
  if (box_ && box_->pane == &pane && band_) {
    // Normalized so dragging up or left works too, and clipped to the plot area.
    band_->setGeometry(QRect(box_->origin, at).normalized().intersected(pane.PlotArea()));
    return;
  }
  if (date_label_->property("pane").value<void*>() != &pane) MoveDateLabelOnto(pane);
  TMyChart& model = pane.model();
  StatusUpdate status;
  if (pane.InPlotArea(at.x(), at.y())) {
    cross_hair_.SetActive(true);
    const char separator = ctx_.DisplayFormats().decimal_separator;
    status.left = model.HasLeftAxis ? PointerValueText(pane.LeftValueAt(at.y()), model.LeftUnits, separator) + "   "
                                    : std::string();
    status.right =
        model.HasRightAxis ? PointerValueText(pane.RightValueAt(at.y()), model.RightUnits, separator) : std::string();
    // With no point under the pointer, only the values are shown, and the date label keeps its
    // last text.
    if (const std::optional<int> point = PointerPoint(pane.PointAt(at.x()))) {
      const TDateTime t = graph_->view->PointDate(*point);
      const FormatSettings& fs = ctx_.DisplayFormats();
      status.date = PointerDateText(t, graph_->RangeStart, graph_->DayNumbering, fs);
      date_label_->setText(QString::fromStdString(PointerDateLabel(t, fs)));
      date_label_->adjustSize();
      date_label_->show();
    }
    host_.SetStatus(status);
  } else {
    PointerOutside();
  }
  // While an override cursor is set, the cross-hair is not moved.
  if (!QApplication::overrideCursor()) cross_hair_.MoveTo(at.x(), at.y(), &model);
}

void ChartFrame::DragTo(int x) {
  // Whole points: the point that was under the pointer stays under it, as
  // far as the loaded points reach (beyond them whole days are loaded).
  const ChartPane& pane = *drag_->pane;
  TChartView& view = *graph_->view;
  // Dragging from point 120.4 to 117.1 under the pointer gives moved = round(3.3) = 3.
  const int moved = static_cast<int>(RoundHalfEven(pane.PointAt(drag_->x) - pane.PointAt(x)));
  // Measured from the start of the drag rather than the last move, so rounding never adds up:
  // first at index 50, moved 3 and FirstIndex now 51 gives n = 2.
  const int n = view.PointOf(drag_->first) + moved - view.FirstIndex;
  if (n == 0) return;
  // RangeCommand skips Remember while drag_ is set, so the whole drag is one history step.
  host_.RunGuarded([&] { RangeCommand([n](TChartView& v) { v.ScrollPoints(n); }); });
}

void ChartFrame::PaneWheel(ChartPane& pane, QPoint at, int delta, Qt::KeyboardModifiers modifiers) {
  if (!HasView()) return;
  // A notch is 120; fine-grained wheels add up to one.
  wheel_delta_ += delta;
  const int steps = wheel_delta_ / 120;
  wheel_delta_ %= 120;
  if (steps == 0) return;
  DisableCrossHair();
  // Panes draw in draft until settle_ fires.
  for (auto& pane : panes_) pane->SetDraft(true);
  settle_.start();
  const bool out = steps < 0;
  host_.RunGuarded([&] {
    // Shift zooms the value axis of the pane under the pointer, selecting it first; otherwise the
    // date axis zooms about the point under the pointer. Each step is remembered separately.
    if (modifiers & Qt::ShiftModifier) {
      const std::optional<int> index = IndexOf(pane);
      if (index && *index != selected_) SelectPane(*index);
      for (int i = 0; i < std::abs(steps); ++i)
        ValueAxisCommand([out](TMyChart& p, bool right) { ZoomY(p, out, right); });
      return;
    }
    const double anchor = pane.PointAt(at.x());
    for (int i = 0; i < std::abs(steps); ++i)
      RangeCommand([out, anchor](TChartView& v) { v.ZoomDatesAbout(out, anchor); });
  });
  // The read-out tells what lies under the pointer now.
  PaneMoved(pane, at);
}

void ChartFrame::PaneReleased(ChartPane& pane, QPoint at) {
  if (!box_ || box_->pane != &pane) return;
  const QRect box = QRect(box_->origin, at).normalized().intersected(pane.PlotArea());
  box_.reset();
  if (band_) band_->hide();
  // A click with Shift is no box.
  if (!HasView() || box.width() < 4 || box.height() < 4) return;
  // A box from point 10.3 to 20.6 gives first 10 and end 22, one past point 21.
  const int first = static_cast<int>(std::floor(pane.PointAt(box.left())));
  const int end = static_cast<int>(std::ceil(pane.PointAt(box.right()))) + 1;
  // Screen y grows downward, so the box's bottom gives the low value and its top the high one.
  const double low = pane.LeftValueAt(box.bottom()), high = pane.LeftValueAt(box.top());
  const double right_low = pane.RightValueAt(box.bottom()), right_high = pane.RightValueAt(box.top());
  host_.RunGuarded([&] {
    Remember();
    ZoomToBox(*graph_, first, end, &pane.model(), low, high, right_low, right_high);
    SyncPanes();
  });
}

void ChartFrame::Remember() {
  if (HasView()) history_.Push(TakeZoomState(*graph_));
}

void ChartFrame::StepBack() { StepThroughHistory(false); }

void ChartFrame::StepForward() { StepThroughHistory(true); }

void ChartFrame::StepThroughHistory(bool forward) {
  if (!HasView()) return;
  ZoomState now = TakeZoomState(*graph_);
  // The current state is handed over so the history can return to it from the other direction;
  // with no state, nothing changes.
  const std::optional<ZoomState> state = forward ? history_.Forward(std::move(now)) : history_.Back(std::move(now));
  if (!state) return;
  ApplyZoomState(*graph_, *state);
  SyncPanes();
}

void ChartFrame::FitAllPanes() {
  Remember();
  FitAll(*graph_);
  SyncPanes();
}

bool ChartFrame::HandleKey(const QKeyEvent& key) {
  static const std::pair<int, const char*> keys[] = {
      {Qt::Key_Left, "SlowBack"},     {Qt::Key_Right, "SlowFwd"},    {Qt::Key_PageUp, "FastBack"},
      {Qt::Key_PageDown, "FastFwd"},  {Qt::Key_Plus, "XZoomIn"},     {Qt::Key_Equal, "XZoomIn"},
      {Qt::Key_Minus, "XZoomOut"},
  };
  // Shift+Backspace or Alt+Right steps forward and Alt+Left back; they are checked before the
  // Ctrl/Alt test below, which would drop them.
  const bool forward = (key.key() == Qt::Key_Backspace && key.modifiers() == Qt::ShiftModifier) ||
                       (key.key() == Qt::Key_Right && key.modifiers() == Qt::AltModifier);
  if (forward || (key.key() == Qt::Key_Left && key.modifiers() == Qt::AltModifier)) {
    command(forward ? "ZoomForward" : "ZoomBack")->trigger();
    return true;
  }
  if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  if (key.key() == Qt::Key_Backspace) {
    command("ZoomBack")->trigger();
    return true;
  }
  for (const auto& [code, name] : keys)
    if (key.key() == code) {
      command(name)->trigger();
      return true;
    }
  return false;
}

void ChartFrame::PointerOutside() {
  // With day numbering on, the status message is cleared too.
  ClearReadOut(graph_ && graph_->DayNumbering);
  cross_hair_.SetActive(false);
}

void ChartFrame::ClearReadOut(bool message_too) {
  for (auto& pane : panes_) pane->SetCursorPoint(std::nullopt);
  date_label_->clear();
  date_label_->hide();
  StatusUpdate status;
  status.left = status.right = status.date = "";
  // The "Scrolling..." message from ScrollOneDay goes with the first read-out cleared after it.
  if (message_too || scrolling_shown_) status.message = "";
  scrolling_shown_ = false;
  host_.SetStatus(status);
}

bool ChartFrame::eventFilter(QObject* watched, QEvent* event) {
  // Keys go to HandleKey only with a view; a handled key goes no further.
  if (event->type() == QEvent::KeyPress && HasView() && HandleKey(static_cast<QKeyEvent&>(*event))) return true;
  if (event->type() == QEvent::Leave && HasView()) {
    PointerOutside();
    // Moving to -1, -1 takes the cross-hair off the panes.
    cross_hair_.MoveTo(-1, -1, nullptr);
  }
  return QWidget::eventFilter(watched, event);
}

void ChartFrame::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  ClearReadOut(false);
}

void ChartFrame::RangeCommand(const std::function<void(TChartView&)>& operation) {
  if (!drag_) Remember();  // a drag was remembered where it began
  operation(*graph_->view);
  SyncPanes();
}

void ChartFrame::ValueAxisCommand(const std::function<void(TMyChart&, bool)>& operation) {
  Remember();
  operation(Selected().model(), right_selected_);
  // Only the selected pane is synced; an axis command changes no other pane.
  Selected().Sync();
}

void ChartFrame::ScrollOneDay(int n) {
  StatusUpdate status;
  status.message = "Scrolling...";
  status.left = status.right = status.date = "";
  host_.SetStatus(status);
  scrolling_shown_ = true;  // taken away with the read-out when the page changes
  RangeCommand([n](TChartView& v) { v.ScrollDays(n); });
}

void ChartFrame::ShowStartingAt(TDateTime date) {
  // Ignored while hidden or without a view.
  if (!HasView() || !isVisible()) return;
  host_.RunGuarded([&] { RangeCommand([date](TChartView& v) { v.ShowStartingAt(date); }); });
}

void ChartFrame::ShowEndingAt(TDateTime date) {
  if (!HasView() || !isVisible()) return;
  host_.RunGuarded([&] { RangeCommand([date](TChartView& v) { v.ShowEndingAt(date); }); });
}

void ChartFrame::ToggleSingle() {
  if (single_pane_) {
    LayoutPanes(static_cast<int>(panes_.size()));
    single_pane_ = false;
    // Back on all panes, a left press is played at the selected pane's corner, so its selection,
    // axis (left, as x is 0) and date label are set again.
    PanePressed(Selected(), Qt::LeftButton, QPoint(0, 0), QPoint());
  } else {
    LayoutPanes(1);
    single_pane_ = true;
  }
}

void ChartFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // An unchanged size, such as right after ShowGraph's layout, needs no new layout.
  if (size() == laid_out_size_ || !HasView()) return;
  LayoutPanes(single_pane_ ? 1 : static_cast<int>(panes_.size()));
  laid_out_size_ = size();
}

void ChartFrame::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Focus clears single-pane mode; the panes change at the next layout.
  single_pane_ = false;
}

std::optional<int> ChartFrame::IndexOf(const ChartPane& pane) const {
  const auto it = std::find_if(panes_.begin(), panes_.end(), [&](const auto& p) { return p.get() == &pane; });
  if (it == panes_.end()) return std::nullopt;
  return static_cast<int>(it - panes_.begin());
}

ChartPane* ChartFrame::PaneOf(const TMyChart& model) const {
  // A model is matched to its pane by address; nullptr when no pane shows it.
  for (const auto& pane : panes_)
    if (&pane->model() == &model) return pane.get();
  return nullptr;
}

bool ChartFrame::InPlotArea(const TMyChart& model, int x, int y) const {
  const ChartPane* pane = PaneOf(model);
  return pane && pane->InPlotArea(x, y);
}

// The cross-hair stands at the same time on every pane (the plot areas line
// up), and every legend shows its series' values at that time.
void ChartFrame::DrawLines(TMyChart& model, int x, int y) {
  ChartPane* under = PaneOf(model);
  if (!under) return;
  const std::optional<int> point = PointerPoint(under->PointAt(x));
  // The vertical line and legend point go to every pane; only the pane under the pointer gets its
  // y, the others -1.
  for (auto& pane : panes_) pane->ShowCrossHair(x, pane.get() == under ? y : -1, point);
}

// While the cross-hair is active a move draws the lines again at once, on
// every pane: they are taken away only when it goes out of use, and so are
// the legends' values.
void ChartFrame::RemoveLines(TMyChart&) {
  if (cross_hair_.Active) return;
  for (auto& pane : panes_) {
    pane->HideCrossHair();
    pane->SetCursorPoint(std::nullopt);
  }
}

std::vector<ChartPane*> ChartFrame::ShownPanes() const {
  std::vector<ChartPane*> shown;
  // In single-pane mode only the selected pane counts as shown.
  if (single_pane_ && HasView()) return {&Selected()};
  for (const auto& pane : panes_) shown.push_back(pane.get());
  return shown;
}

void ChartFrame::EditParams() {
  ChartPane& pane = Selected();
  const std::optional<PaneFields> fields = host_.AskPaneFields(pane.model());
  if (!fields) return;
  // Passed so the edit can lay all panes out again.
  ApplyPaneEdit(pane.model(), *fields, [this] {
    LayoutPanes(single_pane_ ? 1 : static_cast<int>(panes_.size()));
  });
  pane.Sync();
}

void ChartFrame::ShowRangeStats(bool shown) {
  ctx_.stored_status.show_range_stats = shown;
  // When the switch differs, setting it emits toggled and runs this once more; that second call
  // finds them equal and goes no further.
  if (command("RangeStats")->isChecked() != shown) command("RangeStats")->setChecked(shown);
  // Their strip takes room below each pane's plot.
  LayoutPanes(single_pane_ ? 1 : static_cast<int>(panes_.size()));
  for (auto& pane : panes_) pane->RedrawDecorations();
}

void ChartFrame::ExportVisibleRange() {
  const TMyChart& shown = Selected().model();
  // The file is named from the airspace name in proper case and the date of the first shown point.
  const std::string name = ProperCase(graph_->airspace.name) + " " +
                           FormatDateTime("yyyy-mm-dd", graph_->view->PointDate(graph_->view->FirstIndex),
                                          FixedFormats()) +
                           ".csv";
  const std::optional<std::string> path = host_.AskCsvFile(SafeFileName(name));
  if (!path) return;
  // The rows run from the selected pane's first to its end shown point on the bottom axis.
  WriteFileAtomically(*path, VisibleRangeCsv(*graph_, shown.bottom.FirstShown(), shown.bottom.EndShown(),
                                             ctx_.DisplayFormats()));
}

void ChartFrame::SaveParams() { Selected().model().SaveParams(); }

void ChartFrame::RestoreParams() {
  Selected().model().LoadParams(true);
  // Laid out again after loading, as after EditParams.
  LayoutPanes(single_pane_ ? 1 : static_cast<int>(panes_.size()));
}

}  // namespace sm
