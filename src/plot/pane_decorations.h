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

  // The statistics stand in a strip of their own below the date labels, so
  // that they never hide data: a line per series, in as many columns as the
  // plot width holds. Laid out with the pane's margins, so that scrolling
  // does not move the plot.
  struct StatsStrip {
    int columns = 1;
    int column_width = 0;
    int rows = 0;  // 0: no strip
    int below_plot = 0;  // pixels from the plot's bottom to the strip
  };
  StatsStrip stats_strip;
  // Lays the strip out for a plot `plot_width` wide; answers its height.
  int LayOutRangeStats(int plot_width, int below_plot);
  // Where the strip stands below `plot`; empty without one.
  QRect RangeStatsArea(const QRect& plot) const;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(true); }
  void draw(QCPPainter* painter) override;

 private:
  void DrawTitle(QCPPainter& painter, const QRect& plot);
  void DrawRangeStats(QCPPainter& painter, const QRect& plot);
  void DrawAxisMarkers(QCPPainter& painter, const QRect& plot);
  void DrawDirectionMarkers(QCPPainter& painter, const QRect& plot);
  QString LegendText(size_t item) const;
  QStringList RangeStatsLines() const;

  ChartPane& pane_;
};

}  // namespace sm
