// A pane of the open chart view drawn with QCustomPlot: its series, its
// three axes, the title, legend, axis markers and direction markers drawn
// over the plot, and the cross-hair on a layer of its own, so that moving
// the pointer repaints only the two lines.
#pragma once

#include <QFont>
#include <optional>
#include <qcustomplot.h>

#include "charts/pane.h"
#include "charts/pane_axes.h"
#include "plot/pane_targets.h"

namespace sm {

class TChartView;
class PaneDecorations;
class CrossHairLines;

class ChartPane : public QCustomPlot {
  Q_OBJECT
 public:
  ChartPane(TMyChart& model, const TChartView& view, QWidget* parent);
  ~ChartPane() override;

  TMyChart& model() const { return model_; }

  // Takes the model's data (when it was filled again), axis ranges, titles
  // and label spacing; draws at the next paint.
  void Sync();
  // Margins around the plot: left and right in pixels (so that the panes'
  // plot areas line up), top and bottom in percent of the pane's height.
  void SetMargins(int left, int top_percent, int right, int bottom_percent);
  // The room the value axes need beside the plot, labels and title.
  int LeftAxisWidth() const;
  int RightAxisWidth() const;
  QRect PlotArea() const;
  // The height the date labels take below the plot.
  int DateLabelRoom() const;
  // The statistics strip below the date labels; empty when they are off.
  QRect RangeStatsArea() const;
  bool InPlotArea(int x, int y) const { return PlotArea().contains(x, y); }

  // A negative y draws the time's line alone.
  void ShowCrossHair(int x, int y, std::optional<int> point = std::nullopt);
  void HideCrossHair();
  // The axis markers of the selected pane; none on the others.
  void SetSelected(bool selected, const AxisSelection& axes);
  // The point whose values the legend shows beside the titles; none: the
  // titles alone.
  // True when it changed (and is drawn at the next paint).
  bool SetCursorPoint(std::optional<int> point);
  std::optional<int> cursor_point() const;
  // Draws title, legend, statistics and markers again (a setting of theirs
  // changed).
  void RedrawDecorations();

  // Text on screen is this many points high, and never less on a page.
  static constexpr double kScreenPoints = 8;
  static constexpr double kPaperPoints = 7;

  // Draws the pane into `place` of a page or picture, as vectors on the
  // painter's device: laid out at the place's size without the room above
  // the plot (its title and legend go elsewhere on the page), with text
  // `points` high where a point is `pixels_per_point` of the painter's units.
  // Answers where the plot area went.
  QRect DrawOn(QCPPainter& painter, const QRect& place, double pixels_per_point, double points);
  // A draft draws the lines unsmoothed, at two thirds of the cost, while
  // the wheel moves the view; leaving it replots them smooth.
  void SetDraft(bool draft);
  bool IsDraft() const;
  const QFont& TitleFont() const { return title_font_; }
  const QFont& LegendFont() const { return legend_font_; }

  // The pointer position as values: the date axis' point index and the
  // left and right axis values.
  double PointAt(int x) const;
  double LeftValueAt(int y) const;
  double RightValueAt(int y) const;

 protected:
  // A new size queues one replot instead of drawing at once: laying the
  // panes out resizes each several times before it is painted.
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildSeries();
  void SyncData();
  void SyncAxes();
  int AxisWidth(QCPAxis* axis) const;
  void ApplyFonts(double pixels_per_point, double points);
  void Relayout(const QMargins& margins);
  // The bottom margin: the percentage, but at least the date labels and the
  // statistics strip below them.
  int BottomRoom(int height, int plot_width);

  TMyChart& model_;
  const TChartView& view_;
  int data_version_ = -1;
  int top_percent_ = 15, bottom_percent_ = 3;
  QList<QCPAbstractPlottable*> plottables_;  // one per series, in the model's order
  // The minimum-maximum bands behind the lines, under every series.
  struct Band {
    size_t series;
    QCPGraph *low, *high;
  };
  std::vector<Band> bands_;
  PaneTargets targets_;
  PaneDecorations* decorations_ = nullptr;
  CrossHairLines* cross_hair_ = nullptr;
  QCPLayer* cross_hair_layer_ = nullptr;
  QFont title_font_, legend_font_;
};

}  // namespace sm
