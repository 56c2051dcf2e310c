#include "plot/chart_pane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "charts/chart_view.h"
#include "charts/graph_object.h"
#include "charts/readout.h"
#include "core/datetime.h"
#include "plot/pane_decorations.h"

namespace sm {
namespace {

// Sizes in pixels of the surface drawn on, so that a page laid out in
// points and a screen laid out in pixels both get their fonts exactly.
QFont SizedFont(const char* family, double pixels, bool bold = false, bool italic = false) {
  QFont font(family);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// Value axes: labels as "###0.###".
class ValueTicker : public QCPAxisTicker {
 public:
  explicit ValueTicker(char separator) : separator_(separator) {}

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    return QString::fromStdString(FormatAxisNumber(tick, separator_));
  }

 private:
  char separator_;
};

// The date axis: a label every `step` points counted from point 0, the day
// at whole days and the time of day in between.
class PointTicker : public QCPAxisTicker {
 public:
  PointTicker(const TChartView& view, const QCPAxis& axis) : view_(view), axis_(axis) {}
  void SetStep(int step) { step_ = std::max(1, step); }

 protected:
  double getTickStep(const QCPRange&) override { return step_; }
  int getSubTickCount(double) override { return 0; }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    // The first label of the range carries the year.
    const bool first = tick - step_ < axis_.range().lower;
    const QString text = QString::fromStdString(view_.LabelAt(static_cast<int>(std::lround(tick)), first));
    // Below the plot a label may reach into the axis margins, not beyond
    // the pane: one that would lose part of itself is left out instead.
    const double x = axis_.coordToPixel(tick);
    const int half = QFontMetrics(axis_.tickLabelFont()).horizontalAdvance(text) / 2;
    const QRect outer = axis_.axisRect()->outerRect();
    if (x - half < outer.left() || x + half > outer.right() + 1) return QString();
    return text;
  }

 private:
  const TChartView& view_;
  const QCPAxis& axis_;
  int step_ = 96;
};

// Bars drawn a column at a time: the bars standing in one unit-wide column
// (a pixel, or a point of a page) are united into one rectangle. Thousands
// of mostly overlapping bars would otherwise take most of a replot's time
// on screen and weigh a printed page down to megabytes.
class PaneBars : public QCPBars {
 public:
  using QCPBars::QCPBars;

 protected:
  void draw(QCPPainter* painter) override {
    QCPBarsDataContainer::const_iterator begin, end;
    getVisibleDataBounds(begin, end);
    std::vector<QRectF> columns;
    QRectF column;
    int column_index = std::numeric_limits<int>::min();
    for (auto it = begin; it != end; ++it) {
      if (std::isnan(it->value)) continue;
      const QRectF bar = BarRect(it->key, it->value);
      const int index = static_cast<int>(std::floor(bar.center().x()));
      if (index == column_index) {
        column = column.united(bar);
        continue;
      }
      if (!column.isEmpty()) columns.push_back(column);
      column = bar;
      column_index = index;
    }
    if (!column.isEmpty()) columns.push_back(column);
    if (painter->modes().testFlag(QCPPainter::pmVectorized)) {
      // One filled path: a page holds one object per pane, not thousands.
      QPainterPath path;
      for (const QRectF& c : columns) path.addRect(c);
      painter->setPen(Qt::NoPen);
      painter->setBrush(brush());
      painter->drawPath(path);
      return;
    }
    // Filled only, each column grown by half the outline's width: filling
    // rectangles costs a fraction of outlining them.
    applyDefaultAntialiasingHint(painter);
    const double half = pen().style() == Qt::NoPen ? 0 : std::max(1.0, pen().widthF()) / 2;
    for (QRectF& c : columns) c.adjust(-half, -half, half, half);
    const QColor colour = brush().color();
    for (const QRectF& c : columns) painter->fillRect(c, colour);
  }

 private:
  // From the base value to the value itself (the plot library's own bars
  // reach base + value, which is wrong for a base other than 0); the key
  // axis lies horizontal.
  QRectF BarRect(double key, double value) const {
    const double x = keyAxis()->coordToPixel(key);
    const double base = valueAxis()->coordToPixel(baseValue());
    const double top = valueAxis()->coordToPixel(value);
    return QRectF(QPointF(x - width() / 2, std::min(base, top)), QPointF(x + width() / 2, std::max(base, top)));
  }
};

}  // namespace

// The cross-hair's two lines; their layer is buffered on its own.
class CrossHairLines : public QCPLayerable {
 public:
  CrossHairLines(ChartPane& pane, QCPLayer* layer) : QCPLayerable(&pane, layer->name()), pane_(pane) {}
  bool shown = false;
  int x = -1, y = -1;
  PaneDecorations* decorations = nullptr;

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override { painter->setAntialiasing(false); }
  void draw(QCPPainter* painter) override {
    const QRect plot = pane_.PlotArea();
    // The legend with the values at the cross-hair's time changes with
    // every move, so it is drawn here rather than with the decorations.
    if (decorations->cursor_point && !decorations->bare) decorations->DrawLegend(*painter, plot);
    if (!shown) return;
    // A dark shadow keeps the yellow lines visible on the white plot.
    // Without a height (the pointer is over another pane) only the time.
    for (const QPen& pen : {QPen(QColor(0, 0, 0, 90), 3), QPen(Qt::yellow, 1)}) {
      painter->setPen(pen);
      painter->drawLine(QLineF(x, plot.top(), x, plot.bottom()));
      if (y >= 0) painter->drawLine(QLineF(plot.left(), y, plot.right(), y));
    }
  }

 private:
  ChartPane& pane_;
};

ChartPane::ChartPane(TMyChart& model, const TChartView& view, QWidget* parent)
    : QCustomPlot(parent), model_(model), view_(view) {
  setBackground(Qt::white);
  setNoAntialiasingOnDrag(true);
  setPlottingHint(QCP::phCacheLabels, true);
  // Each run of points goes to the painter as one polyline: a segment at a
  // time (the plot library's "fast" way) strokes thick lines piece by
  // piece and costs a fifth more per replot.
  setPlottingHint(QCP::phFastPolylines, false);
  setContextMenuPolicy(Qt::NoContextMenu);
  // The decorations share the plot's buffer (they change with the plot or
  // on a click; a buffer of their own costs a clear and a blend of the
  // whole pane on every replot); only the cross-hair, moving with the
  // pointer, has its own.
  layer("overlay")->setMode(QCPLayer::lmLogical);
  addLayer("crosshair", layer("overlay"), QCustomPlot::limAbove);
  cross_hair_layer_ = layer("crosshair");
  cross_hair_layer_->setMode(QCPLayer::lmBuffered);
  decorations_ = new PaneDecorations(*this);
  cross_hair_ = new CrossHairLines(*this, cross_hair_layer_);
  cross_hair_->decorations = decorations_;

  const char separator = model.graph.ctx.DisplayFormats().decimal_separator;
  for (QCPAxis* axis : {yAxis, yAxis2}) {
    axis->setVisible(true);
    axis->setTicker(QSharedPointer<QCPAxisTicker>(new ValueTicker(separator)));
    axis->setLabelPadding(2);
  }
  yAxis2->grid()->setVisible(false);
  xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new PointTicker(view, *xAxis)));
  // Below the plot, where lines and bars cannot cover them.
  xAxis->setTickLabelSide(QCPAxis::lsOutside);
  xAxis->setTickLabelPadding(2);
  xAxis->setBasePen(Qt::NoPen);
  xAxis->setTickLengthIn(0);
  xAxis->setTickLengthOut(0);
  xAxis->setPadding(0);
  axisRect()->setAutoMargins(QCP::msNone);
  ApplyFonts(logicalDpiY() / 72.0, kScreenPoints);
  BuildSeries();
  Sync();
}

void ChartPane::ApplyFonts(double pixels_per_point, double points) {
  const double pixels = pixels_per_point * points;
  title_font_ = SizedFont("Times New Roman", pixels, true, true);
  legend_font_ = SizedFont("Times New Roman", pixels);
  for (QCPAxis* axis : {yAxis, yAxis2}) {
    axis->setLabelFont(SizedFont("Times New Roman", pixels, false, true));
    axis->setTickLabelFont(SizedFont("DejaVu Sans", pixels));
  }
  xAxis->setTickLabelFont(SizedFont("DejaVu Sans", pixels));
}

int ChartPane::DateLabelRoom() const {
  return QFontMetrics(xAxis->tickLabelFont()).height() + xAxis->tickLabelPadding() + 1;
}

ChartPane::~ChartPane() = default;

void ChartPane::BuildSeries() {
  // The bands first: plottables are drawn in the order they were made.
  targets_.AddBands(xAxis, yAxis, yAxis2, model_.series);
  for (size_t i = 0; i < model_.series.size(); ++i) {
    const TMySeries* series = model_.series[i];
    if (!series->KeepsBand()) continue;
    QCPAxis* value_axis = series->style.right_axis ? yAxis2 : yAxis;
    auto* low = new QCPGraph(xAxis, value_axis);
    auto* high = new QCPGraph(xAxis, value_axis);
    for (QCPGraph* edge : {low, high}) edge->setPen(Qt::NoPen);
    high->setBrush(ToQColor(BandColour(series->colour)));
    high->setChannelFillGraph(low);
    bands_.push_back({i, low, high});
  }
  targets_.AddLines(xAxis, yAxis, yAxis2, model_.series);
  for (const TMySeries* series : model_.series) {
    QCPAxis* value_axis = series->style.right_axis ? yAxis2 : yAxis;
    const QColor colour = ToQColor(series->colour);
    if (series->style.type == SeriesType::Bar) {
      auto* bars = new PaneBars(xAxis, value_axis);
      bars->setWidthType(QCPBars::wtAbsolute);
      bars->setWidth(std::max(1, series->style.width));
      bars->setPen(QPen(colour));
      bars->setBrush(colour);
      // Thousands of bars one or two pixels wide: antialiasing only blurs
      // them and takes most of a replot's time.
      bars->setAntialiased(false);
      bars->setAntialiasedFill(false);
      plottables_.append(bars);
    } else {
      auto* graph = new QCPGraph(xAxis, value_axis);
      graph->setPen(QPen(colour, std::max(1, series->style.width)));
      graph->setAdaptiveSampling(true);
      plottables_.append(graph);
    }
  }
}

void ChartPane::SyncData() {
  if (data_version_ == model_.graph.data_version) return;
  data_version_ = model_.graph.data_version;
  for (int i = 0; i < plottables_.size(); ++i) {
    const PlotPoints points = model_.series[static_cast<size_t>(i)]->PointsToDraw();
    const QVector<double> keys(points.keys.begin(), points.keys.end());
    const QVector<double> values(points.values.begin(), points.values.end());
    if (auto* graph = qobject_cast<QCPGraph*>(plottables_[i]))
      graph->setData(keys, values, true);
    else if (auto* bar = qobject_cast<QCPBars*>(plottables_[i]))
      bar->setData(keys, values, true);
  }
  for (const Band& band : bands_) {
    const PlotBand points = model_.series[band.series]->BandToDraw();
    const QVector<double> keys(points.keys.begin(), points.keys.end());
    band.low->setData(keys, QVector<double>(points.lows.begin(), points.lows.end()), true);
    band.high->setData(keys, QVector<double>(points.highs.begin(), points.highs.end()), true);
  }
  targets_.Sync(model_.series);
}

void ChartPane::SyncAxes() {
  auto apply = [](QCPAxis* axis, const ValueAxis& v) {
    const auto [low, high] = ShownBounds(v);
    axis->setRange(low, high);
    axis->setLabel(QString::fromStdString(v.title));
  };
  apply(yAxis, model_.left);
  apply(yAxis2, model_.right);
  if (model_.right_repeats_left) yAxis2->setRange(yAxis->range());
  // Every bar stands on its own axis' 0, or on the axis' foot when 0 is
  // not on it.
  for (QCPAbstractPlottable* plottable : plottables_)
    if (auto* bars = qobject_cast<QCPBars*>(plottable)) {
      const QCPRange range = bars->valueAxis()->range();
      bars->setBaseValue(range.contains(0) ? 0 : range.lower);
    }
  xAxis->setRange(model_.bottom.min, model_.bottom.max);

  model_.width = width();
  model_.plot_width = PlotArea().width();
  // The widest day label sets the spacing: the first with its year, or,
  // comparing batches, the last day's number ("Day 45" outgrows "Day 1")
  // with a blank's room on either side, as day numbers have no gaps of
  // their own.
  const QFontMetrics label_metrics(xAxis->tickLabelFont());
  int widest = label_metrics.horizontalAdvance(QString::fromStdString(view_.LabelAt(0, true)));
  if (const int per_day = std::max(view_.points_per_day, 1); model_.graph.comparing && model_.bottom.max > 0) {
    const int last_day = static_cast<int>(model_.bottom.max) / per_day * per_day;
    widest = std::max(widest, label_metrics.horizontalAdvance(QString::fromStdString(view_.LabelAt(last_day))));
    widest += label_metrics.horizontalAdvance("  ");
  }
  model_.day_label_width = widest;
  model_.UpdateDateIncrement();
  static_cast<PointTicker*>(xAxis->ticker().data())->SetStep(model_.bottom.increment);
}

void ChartPane::Sync() {
  SyncData();
  SyncAxes();
  replot(QCustomPlot::rpQueuedReplot);
}

void ChartPane::SetMargins(int left, int top_percent, int right, int bottom_percent) {
  top_percent_ = top_percent;
  bottom_percent_ = bottom_percent;
  const int h = height();
  Relayout(QMargins(left, h * top_percent / 100, right, BottomRoom(h, width() - left - right)));
}

int ChartPane::BottomRoom(int height, int plot_width) {
  // The date labels below the plot need their line whatever the percentage.
  const int labels = DateLabelRoom();
  return std::max(height * bottom_percent_ / 100, labels + decorations_->LayOutRangeStats(plot_width, labels));
}

void ChartPane::Relayout(const QMargins& margins) {
  axisRect()->setMargins(margins);
  setViewport(rect());
  // The plot's own layout runs at the next replot; the label spacing needs
  // the plot width now.
  plotLayout()->setOuterRect(rect());
  plotLayout()->update(QCPLayoutElement::upMargins);
  plotLayout()->update(QCPLayoutElement::upLayout);
}

int ChartPane::AxisWidth(QCPAxis* axis) const {
  // The widest label the axis' present range gives, its ticks and title.
  QVector<double> ticks;
  QVector<QString> labels;
  axis->ticker()->generate(axis->range(), locale(), 'g', 6, ticks, nullptr, &labels);
  const QFontMetrics label_metrics(axis->tickLabelFont());
  int width = 0;
  for (const QString& label : labels) width = std::max(width, label_metrics.horizontalAdvance(label));
  width += axis->tickLabelPadding() + axis->tickLengthOut() + axis->padding();
  if (!axis->label().trimmed().isEmpty()) width += QFontMetrics(axis->labelFont()).height() + axis->labelPadding();
  return width;
}

int ChartPane::LeftAxisWidth() const { return AxisWidth(yAxis); }
int ChartPane::RightAxisWidth() const { return AxisWidth(yAxis2); }

void ChartPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setViewport(rect());
  replot(QCustomPlot::rpQueuedReplot);
}

QRect ChartPane::PlotArea() const { return axisRect()->rect(); }

QRect ChartPane::RangeStatsArea() const { return decorations_->RangeStatsArea(PlotArea()); }

void ChartPane::ShowCrossHair(int x, int y, std::optional<int> point) {
  cross_hair_->shown = true;
  cross_hair_->x = x;
  cross_hair_->y = y;
  if (!SetCursorPoint(point)) cross_hair_layer_->replot();
}

void ChartPane::HideCrossHair() {
  if (!cross_hair_->shown) return;
  cross_hair_->shown = false;
  cross_hair_layer_->replot();
}

void ChartPane::SetSelected(bool selected, const AxisSelection& axes) {
  decorations_->selected = selected;
  decorations_->axes = axes;
  RedrawDecorations();
}

bool ChartPane::SetCursorPoint(std::optional<int> point) {
  if (decorations_->cursor_point == point) return false;
  const bool legend_moves = decorations_->cursor_point.has_value() != point.has_value();
  decorations_->cursor_point = point;
  if (legend_moves)
    RedrawDecorations();  // the plain legend goes or comes back
  else
    cross_hair_layer_->replot();
  return true;
}

std::optional<int> ChartPane::cursor_point() const { return decorations_->cursor_point; }

void ChartPane::RedrawDecorations() { replot(QCustomPlot::rpQueuedReplot); }

QRect ChartPane::DrawOn(QCPPainter& painter, const QRect& place, double pixels_per_point, double points) {
  const QSize old_size = size();
  const QMargins old_margins = axisRect()->margins();
  const bool old_bare = decorations_->bare;
  const bool old_cross = cross_hair_->shown;
  const PaneDecorations::StatsStrip old_strip = decorations_->stats_strip;
  decorations_->bare = true;
  cross_hair_->shown = false;
  const QCP::AntialiasedElements draft = notAntialiasedElements();
  setNotAntialiasedElements(QCP::aeNone);  // a page or a copy is never a draft
  ApplyFonts(pixels_per_point, points);
  resize(place.size());
  // The room above the plot (title and legend) is the page's.
  const int left = LeftAxisWidth() + 4, right = RightAxisWidth() + 4;
  Relayout(QMargins(left, 0, right, BottomRoom(place.height(), place.width() - left - right)));
  SyncAxes();
  const QRect plot = PlotArea().translated(place.topLeft());
  painter.save();
  painter.translate(place.topLeft());
  painter.setClipRect(QRect(QPoint(0, 0), place.size()), Qt::IntersectClip);
  toPainter(&painter, place.width(), place.height());
  painter.restore();

  ApplyFonts(logicalDpiY() / 72.0, kScreenPoints);
  resize(old_size);
  Relayout(old_margins);
  decorations_->stats_strip = old_strip;
  decorations_->bare = old_bare;
  cross_hair_->shown = old_cross;
  setNotAntialiasedElements(draft);
  SyncAxes();
  replot(QCustomPlot::rpQueuedReplot);
  return plot;
}

void ChartPane::SetDraft(bool draft) {
  if (IsDraft() == draft) return;
  setNotAntialiasedElements(draft ? QCP::aePlottables : QCP::aeNone);
  if (!draft) replot(QCustomPlot::rpQueuedReplot);
}

bool ChartPane::IsDraft() const { return notAntialiasedElements() != QCP::aeNone; }

double ChartPane::PointAt(int x) const { return xAxis->pixelToCoord(x); }
double ChartPane::LeftValueAt(int y) const { return yAxis->pixelToCoord(y); }
double ChartPane::RightValueAt(int y) const { return yAxis2->pixelToCoord(y); }

}  // namespace sm
