// What a pane draws over its plot: title and legend (with each series'
// value at the cross-hair's time while it is on), the statistics of the
// visible range, the axis markers of the selected pane and the direction
// markers.
#pragma once

#include <QColor>
#include <optional>
#include <qcustomplot.h>

#include "charts/pane_axes.h"
#include "charts/series_colours.h"

namespace sm {

class ChartPane;

inline QColor ToQColor(const Rgb& c) { return QColor(c.red, c.green, c.blue); }

class PaneDecorations : public QCPLayerable {
 public:
  explicit PaneDecorations(ChartPane& pane);

  bool selected = false;
  bool bare = false;  // rendering a picture: title and legend are drawn by the page
  AxisSelection axes;
  std::optional<int> cursor_point;  // the cross-hair's point, for the legend's values

  // The legend above the plot, with the values at cursor_point when set.
  void DrawLegend(QCPPainter& painter, const QRect& plot);

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(true); }
  void draw(QCPPainter* painter) override;

 private:
  void DrawTitle(QCPPainter& painter, const QRect& plot);
  void DrawRangeStats(QCPPainter& painter, const QRect& plot);
  void DrawAxisMarkers(QCPPainter& painter, const QRect& plot);
  void DrawDirectionMarkers(QCPPainter& painter, const QRect& plot);
  QString LegendText(size_t item) const;

  ChartPane& pane_;
};

}  // namespace sm
