// The chart frame: the panes of the open chart view stacked from top to
// bottom, the pointer read-out and cross-hair, pane and axis selection,
// and the navigation, copy, print and edit commands.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <QRubberBand>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plot/status_update.h"
#include "charts/cross_hair.h"
#include "charts/graph_object.h"
#include "charts/pane_axes.h"
#include "charts/pane_edit.h"
#include "charts/print_layout.h"
#include "charts/zoom_history.h"

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QCPPainter;

namespace sm {

class ChartPane;
class OutageStrip;

// What the frame needs from the window around it.
class ChartFrameHost {
 public:
  virtual ~ChartFrameHost() = default;
  virtual void SetStatus(const StatusUpdate& update) = 0;
  virtual void ShowAxisButtons(const AxisSelection& selection) = 0;
  // Runs a command, showing what it throws.
  virtual void RunGuarded(const std::function<void()>& body) = 0;
  // Asks for a pane's new axis titles, units, bounds and height share;
  // nothing when cancelled or when nobody can be asked.
  virtual std::optional<PaneFields> AskPaneFields(const TMyChart& pane) = 0;
  // Asks where to write a CSV file, proposing a name; nothing when cancelled.
  virtual std::optional<std::string> AskCsvFile(const std::string& proposed_name) = 0;
};

// For panes nobody watches (rendering from a command, benchmarks): status
// texts go nowhere and what a command throws goes on to the caller.
class UnattendedChartHost : public ChartFrameHost {
 public:
  void SetStatus(const StatusUpdate&) override {}
  void ShowAxisButtons(const AxisSelection&) override {}
  void RunGuarded(const std::function<void()>& body) override { body(); }
  std::optional<PaneFields> AskPaneFields(const TMyChart&) override { return std::nullopt; }
  std::optional<std::string> AskCsvFile(const std::string&) override { return std::nullopt; }
};

// Asks for the printer to use; false when cancelled. Tests replace the
// platform's dialog.
using PrintDialogRunner = std::function<bool(QPrinter& printer)>;
// The platform's print dialog, with printing to a file offered.
bool RunPrintDialog(QPrinter& printer, QWidget* parent);

class ChartFrame : public QWidget, private CrossHairCanvas {
  Q_OBJECT
 public:
  ChartFrame(AppContext& ctx, ChartFrameHost& host, QWidget* parent = nullptr);
  ~ChartFrame() override;

  // Shows the panes of a freshly built view (none: the frame empties):
  // all laid out, the first selected with its left axis.
  void ShowGraph(TGraphObject* graph);
  TGraphObject* graph() const { return graph_; }
  bool HasView() const { return graph_ && !panes_.empty(); }

  // The commands, in tool-bar order; named as their actions.
  const std::vector<QAction*>& commands() const { return commands_; }
  QAction* command(const QString& name) const;

  // count 1: the selected pane alone; else all panes. Either way below the
  // outage strip.
  void LayoutPanes(int count);
  // The window's LAxisSel/RAxisSel buttons.
  void SelectAxisFromButtons(bool left_selected);
  void DisableCrossHair() { cross_hair_.SetEnabled(false); }

  // The window's date fields and its Start and End buttons.
  void ShowStartingAt(TDateTime date);
  void ShowEndingAt(TDateTime date);

  void CopyCharts();
  // Prints on the printer the dialog gives, or for an automatic print on
  // `AutoPrinter`; without that printer the page goes to a PDF file beside
  // the Main Logging Directory and the error log says where.
  void PrintCharts(bool automatic);
  // The page as it will print, on the program's printer (its page size and
  // orientation); the preview's own button prints it.
  void PreviewPrint();
  void EditParams();
  void SaveParams();
  void RestoreParams();
  // Shows or hides the statistics of the visible range on every pane.
  void ShowRangeStats(bool shown);
  // Writes what the panes show to a CSV file the host names.
  void ExportVisibleRange();

  void SetPrintDialogRunner(PrintDialogRunner runner) { print_dialog_ = std::move(runner); }

  // Where the next pointer read-out and the tests look.
  int selected() const { return selected_; }
  bool single_pane() const { return single_pane_; }
  bool right_axis_selected() const { return right_selected_; }
  const TCrossHair& cross_hair() const { return cross_hair_; }
  ChartPane* pane(size_t i) const { return panes_.at(i).get(); }
  size_t pane_count() const { return panes_.size(); }
  QLabel* date_label() const { return date_label_; }
  OutageStrip* outage_strip() const { return outage_strip_; }
  QMenu* pane_menu() const { return pane_menu_; }
  // Paints what a print puts on a page `page` points big; the painter's
  // units are points.
  void PaintPage(QCPPainter& painter, QSize page);
  // Prints the page on a printer already chosen.
  // The program's printer (Printer Setup's choice); without one each print
  // makes its own.
  void SetPrinter(QPrinter* printer) { printer_ = printer; }
  void PrintTo(QPrinter& printer);
  // A picture file of the page, as if printed on paper `size` pixels big.
  QImage PageImage(QSize size);

  // Pointer events of a pane, in its coordinates.
  void PanePressed(ChartPane& pane, Qt::MouseButton button, QPoint at, QPoint global,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  void PaneMoved(ChartPane& pane, QPoint at);
  // Ends a box drawn with Shift: zooms to it.
  void PaneReleased(ChartPane& pane, QPoint at);
  // Backspace: the range and axes before the last zoom or scroll.
  void StepBack();
  void FitAllPanes();
  // Shift+Backspace, Alt+Right: where the last step back left.
  void StepForward();
  const ZoomHistory& history() const { return history_; }
  // The wheel zooms the date axis about the pointer a step a notch; with
  // Shift the selected value axis.
  void PaneWheel(ChartPane& pane, QPoint at, int delta, Qt::KeyboardModifiers modifiers);
  // Left and Right a day, Page Up and Page Down a screen, + and - a zoom
  // step; false for other keys.
  bool HandleKey(const QKeyEvent& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Back or forward through the zoom history, the present kept for the
  // other way.
  void StepThroughHistory(bool forward);
  // CrossHairCanvas.
  bool InPlotArea(const TMyChart& pane, int x, int y) const override;
  void DrawLines(TMyChart& pane, int x, int y) override;
  void RemoveLines(TMyChart& pane) override;

  void CreateCommands();
  ChartPane* PaneOf(const TMyChart& model) const;
  std::optional<int> IndexOf(const ChartPane& pane) const;
  ChartPane& Selected() const { return *panes_.at(static_cast<size_t>(selected_)); }
  void SelectPane(int index);
  void ApplyAxisSelection(bool left_selected, bool update_buttons);
  void MoveDateLabelOnto(ChartPane& pane);
  // The pointer left a plot area: no read-out, the cross-hair inactive.
  void PointerOutside();
  // Empties the date label, the legends' values and the value and date
  // read-outs, and the status message when asked or when it still says
  // "Scrolling...".
  void ClearReadOut(bool message_too);
  // After the range or an axis changed: every pane takes the model.
  void SyncPanes();
  void RangeCommand(const std::function<void(TChartView&)>& operation);
  void ValueAxisCommand(const std::function<void(TMyChart&, bool right_selected)>& operation);
  void ScrollOneDay(int n);
  // Moves the range along with a drag that reached x.
  void DragTo(int x);
  void ToggleSingle();
  std::vector<ChartPane*> ShownPanes() const;
  // Stacks the shown panes on a page or picture and draws each with its
  // legend, the outage strip above the first; answers where they went.
  std::vector<Rect> DrawPanes(QCPPainter& painter, const StackSpacing& spacing, const PageArea& page,
                              double pixels_per_point, double points, double legend_points);

  AppContext& ctx_;
  ChartFrameHost& host_;
  TGraphObject* graph_ = nullptr;
  std::vector<std::unique_ptr<ChartPane>> panes_;
  int selected_ = 0;
  bool single_pane_ = false;
  bool right_selected_ = false;
  bool scrolling_shown_ = false;
  QSize laid_out_size_{-1, -1};
  TCrossHair cross_hair_;
  QLabel* date_label_ = nullptr;
  OutageStrip* outage_strip_ = nullptr;
  QMenu* pane_menu_ = nullptr;
  std::vector<QAction*> commands_;
  PrintDialogRunner print_dialog_;
  QPrinter* printer_ = nullptr;
  // A drag of the range: the pane, where it began and the first time shown
  // then (point indices change when the range is loaded again).
  struct Drag {
    const ChartPane* pane;
    int x;
    TDateTime first;
  };
  std::optional<Drag> drag_;
  // Before each zoom or scroll, for StepBack.
  void Remember();
  ZoomHistory history_;
  struct Box {
    const ChartPane* pane;
    QPoint origin;
  };
  std::optional<Box> box_;
  QPointer<QRubberBand> band_;  // on the pane the box is drawn on
  int wheel_delta_ = 0;
  // The panes draw drafts while wheel steps follow one another; this brings
  // the smooth lines back once they stop.
  QTimer settle_;
};

}  // namespace sm
