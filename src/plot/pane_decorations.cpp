/*
 * Paints a pane's overlay on its "overlay" layer. The pane sets the public fields selected, bare,
 * axes and cursor_point, and draw reads them on each repaint. In draw, direction markers and range
 * statistics come first; unless bare, the title, the legend (only when there is no cursor point)
 * and the axis markers of a selected pane follow. LayOutRangeStats must run during the pane's
 * layout before the statistics can appear, because RangeStatsArea and DrawRangeStats read
 * stats_strip, and 0 rows there means no strip.
 */
#include "plot/pane_decorations.h"

#include <algorithm>
#include <cmath>

#include "charts/direction_markers.h"
#include "charts/graph_object.h"
#include "charts/axis_room.h"
#include "charts/range_stats.h"
#include "core/datetime.h"
#include "core/numbers.h"
#include "plot/chart_pane.h"

namespace sm {

PaneDecorations::PaneDecorations(ChartPane& pane) : QCPLayerable(&pane, "overlay"), pane_(pane) {}

void PaneDecorations::draw(QCPPainter* painter) {
  const QRect plot = pane_.PlotArea();
  DrawDirectionMarkers(*painter, plot);
  // Pictures keep their statistics, because this runs before the bare check.
  if (pane_.model().graph.ctx.stored_status.show_range_stats) DrawRangeStats(*painter, plot);
  if (bare) return;
  DrawTitle(*painter, plot);
  // With the cross-hair's values the cross-hair's layer draws the legend.
  if (!cursor_point) DrawLegend(*painter, plot);
  if (selected) DrawAxisMarkers(*painter, plot);
}

QString PaneDecorations::LegendText(size_t item) const {
  const TMyChart& model = pane_.model();
  const std::string& title = model.LegendItems[item].text;
  // Legend item i takes its value from series i. An item with no matching series, or any item when
  // there is no cursor point, shows its title alone.
  if (!cursor_point || item >= model.series.size()) return QString::fromStdString(title);
  const std::vector<double>& values = model.series[item]->values;
  const size_t point = static_cast<size_t>(*cursor_point);
  // A point past the data, or a NaN value, is shown as "-".
  const bool has_value = point < values.size() && !std::isnan(values[point]);
  const char separator = model.graph.ctx.DisplayFormats().decimal_separator;
  return QString::fromStdString(title + " " + (has_value ? FormatGeneral(values[point], separator, 4) : "-"));
}

void PaneDecorations::DrawTitle(QCPPainter& painter, const QRect& plot) {
  const TMyChart& model = pane_.model();
  if (model.Title.empty()) return;
  painter.setAntialiasing(false);
  painter.setFont(pane_.TitleFont());
  painter.setPen(Qt::black);
  const QFontMetrics fm(painter.font());
  // The baseline puts the text's line box directly above the plot's top edge.
  painter.drawText(plot.left(), plot.top() - fm.height() + fm.ascent(), QString::fromStdString(model.Title));
}

void PaneDecorations::DrawLegend(QCPPainter& painter, const QRect& plot) {
  const TMyChart& model = pane_.model();
  painter.setAntialiasing(false);
  painter.setFont(pane_.LegendFont());
  const QFontMetrics fm(painter.font());
  int x = plot.right();
  // Counts down from the last item, placing each item's right edge at x, so that the items read
  // left to right in model order and end at the plot's right edge. Writing `i-- > 0` avoids
  // wrapping the unsigned index.
  for (size_t i = model.LegendItems.size(); i-- > 0;) {
    const LegendItem& item = model.LegendItems[i];
    const QString text = LegendText(i);
    const int width = fm.horizontalAdvance(text);
    const int top = plot.top() - fm.height();
    painter.setPen(Qt::black);
    painter.drawText(x - width, top + fm.ascent(), text);
    const int swatch_top = top + static_cast<int>(RoundHalfEven((fm.height() - item.swatch_height) / 2.0));
    painter.fillRect(QRect(x - width - 13, swatch_top, 11, item.swatch_height), ToQColor(item.colour));
    // The swatch slot takes 13 px (11 of colour and a 2 px gap), and a further 5 px separates it
    // from the next item's text.
    x -= width + 18;
  }
}

QStringList PaneDecorations::RangeStatsLines() const {
  const TMyChart& model = pane_.model();
  const TChartView& view = *model.graph.view;
  const FormatSettings& formats = model.graph.ctx.DisplayFormats();
  const int first = model.bottom.FirstShown(), end = model.bottom.EndShown();
  QStringList lines;
  for (const TMySeries* series : model.series)
    lines << QString::fromStdString(StatsLine(series->title, StatsOf(*series, first, end, view), view, formats, first, end));
  return lines;
}

int PaneDecorations::LayOutRangeStats(int plot_width, int below_plot) {
  // Resetting first means that a disabled setting or an empty series list leaves 0 rows, so
  // nothing is drawn.
  stats_strip = StatsStrip{};
  if (!pane_.model().graph.ctx.stored_status.show_range_stats) return 0;
  const QStringList lines = RangeStatsLines();
  if (lines.isEmpty()) return 0;
  const QFontMetrics fm(pane_.LegendFont());
  int widest = 0;
  for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
  // Room to grow as the figures change while scrolling.
  stats_strip.column_width = widest + fm.horizontalAdvance("MMMM");
  const int count = static_cast<int>(lines.size());
  // Fits as many columns as the width allows, from 1 up to the number of lines: a width of 900
  // with columns 250 wide gives 3, and 5 lines then need (5 + 2) / 3 = 2 rows.
  stats_strip.columns = std::clamp(plot_width / std::max(1, stats_strip.column_width), 1, count);
  stats_strip.rows = (count + stats_strip.columns - 1) / stats_strip.columns;
  stats_strip.below_plot = below_plot;
  return stats_strip.rows * fm.height() + 2;
}

QRect PaneDecorations::RangeStatsArea(const QRect& plot) const {
  if (stats_strip.rows == 0) return {};
  const int line = QFontMetrics(pane_.LegendFont()).height();
  return {plot.left(), plot.bottom() + 1 + stats_strip.below_plot, plot.width(), stats_strip.rows * line};
}

void PaneDecorations::DrawRangeStats(QCPPainter& painter, const QRect& plot) {
  if (stats_strip.rows == 0) return;
  // The text is rebuilt at each draw so that the figures follow scrolling, while the layout stays
  // fixed. The row check below drops any lines beyond those laid out.
  const QStringList lines = RangeStatsLines();
  painter.setFont(pane_.LegendFont());
  const QFontMetrics fm(painter.font());
  painter.setAntialiasing(false);
  painter.setPen(Qt::black);
  const int top = RangeStatsArea(plot).top();
  const int gap = fm.horizontalAdvance("MM");
  for (int i = 0; i < lines.size(); ++i) {
    const int column = i % stats_strip.columns, row = i / stats_strip.columns;
    if (row >= stats_strip.rows) break;
    const int x = plot.left() + column * stats_strip.column_width;
    // The last column runs to the plot's right edge, and the others stop the width of "MM" short
    // of the next column. Longer text ends in an ellipsis.
    const int room = column == stats_strip.columns - 1 ? plot.right() - x : stats_strip.column_width - gap;
    painter.drawText(x, top + row * fm.height() + fm.ascent(), fm.elidedText(lines[i], Qt::ElideRight, room));
  }
}

void PaneDecorations::DrawAxisMarkers(QCPPainter& painter, const QRect& plot) {
  // The markers are bands 2 px in from the pane's left and right edges, as tall as the plot,
  // filled with the button face darkened by a factor of 115.
  const int width = AxisMarkerWidth(pane_.width());
  const QColor face = pane_.palette().color(QPalette::Button).darker(115);
  if (axes.left_marker) painter.fillRect(QRect(2, plot.top(), width, plot.height()), face);
  if (axes.right_marker) painter.fillRect(QRect(pane_.width() - (width + 2), plot.top(), width, plot.height()), face);
}

void PaneDecorations::DrawDirectionMarkers(QCPPainter& painter, const QRect& plot) {
  const TMyChart& model = pane_.model();
  for (const TMySeries* series : model.series) {
    // Series with a non-zero SpecialKind, or with no values, get no markers.
    if (series->SpecialKind != 0 || series->values.empty()) continue;
    const int count = static_cast<int>(series->values.size());
    // Clamping keeps both ends inside the values. EndShown - 1 turns the shown end into the last
    // point shown.
    const int first = std::clamp(model.bottom.FirstShown(), 0, count - 1);
    const int last = std::clamp(model.bottom.EndShown() - 1, 0, count - 1);
    // The markers sit 16 px below the plot's top, so their 12 px radius reaches 4 px above it.
    const int y = plot.top() + 16;
    painter.setAntialiasing(true);
    for (const DirectionMarker& m : PlaceDirectionMarkers(series->values, first, last, plot.width())) {
      const int x = static_cast<int>(std::lround(pane_.xAxis->coordToPixel(m.centre_point)));
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(Qt::white);
      painter.drawEllipse(QPoint(x, y), 12, 12);
      const Vector2 v = DirectionVector(m.angle);
      painter.setPen(QPen(Qt::red, 2));
      // dy is subtracted because screen y grows downward, so a positive dy points up.
      painter.drawLine(QLineF(x, y, x + v.dx, y - v.dy));
    }
  }
}

}  // namespace sm
