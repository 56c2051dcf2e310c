/*
 * Draws and explains the strip that marks where the followed pane's graph has silent runs.
 * DrawOutageStrip maps keys of the pane's date axis range linearly across the strip and fills each
 * run. The widget keeps the pane given to Follow, paints a faint ground and then those runs, and
 * answers tooltips with TipAt, which reverses the same mapping to find the run under the pointer.
 * Until a pane is followed, it paints nothing and shows no tip.
 */
#include "plot/outage_strip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "charts/chart_view.h"
#include "charts/graph_object.h"
#include "charts/site_silence.h"
#include "core/app_context.h"

namespace sm {
void DrawOutageStrip(QPainter& painter, const QRectF& strip, const TMyChart& pane) {
  const double first = pane.bottom.min, last = pane.bottom.max;
  if (last <= first || strip.isEmpty()) return;
  // The date axis' own mapping: its range spans the plot area's width.
  const double pixels_per_point = strip.width() / (last - first);
  auto x_of = [&](double key) {
    return std::clamp(strip.left() + (key - first) * pixels_per_point, strip.left(), strip.right());
  };
  for (const PointRun& run : SilentRuns(pane.graph.site_silent)) {
    // A run covers points first to end - 1, each reaching half a step to either side: first 3 and
    // end 5 span keys 2.5 to 4.5. Clamping cuts runs at the strip's edges, and a run that lies
    // wholly outside collapses to zero width, so the next line skips it.
    const double left = x_of(run.first - 0.5), right = x_of(run.end - 0.5);
    if (right > left) painter.fillRect(QRectF(left, strip.top(), right - left, strip.height()), kOutageStripColour);
  }
}

OutageStrip::OutageStrip(QWidget* parent) : QWidget(parent) {
  setToolTip(" ");  // the text depends on the place: event() gives it
}

QString OutageStrip::TipAt(int x) const {
  if (!pane_ || width() <= 0 || !pane_->graph.view) return {};
  const double first = pane_->bottom.min, last = pane_->bottom.max;
  if (last <= first) return {};
  // The pixel's centre is mapped back to a key: with width 100 and a range of 0 to 50, x 9 gives
  // 9.5 × 0.5 = 4.75, which rounds to point 5.
  const double key = first + (x + 0.5) * (last - first) / width();
  const auto point = static_cast<int>(std::lround(key));
  for (const PointRun& run : SilentRuns(pane_->graph.site_silent)) {
    if (point < run.first || point >= run.end) continue;
    const TChartView& view = *pane_->graph.view;
    const FormatSettings& f = pane_->graph.ctx.DisplayFormats();
    auto when = [&](int p) {
      const TDateTime t = view.PointDate(p);
      return DateToStr(t, f) + " " + FormatDateTime(f.short_time, t, f);
    };
    // Since end is exclusive, the second time is that of the first point after the silence.
    return QString::fromStdString("No data logged from " + when(run.first) + " to " + when(run.end));
  }
  return {};
}

bool OutageStrip::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = TipAt(help->pos().x());
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    // Returning true stops the default handler from showing the placeholder tooltip.
    return true;
  }
  return QWidget::event(event);
}

void OutageStrip::Follow(const TMyChart* pane) {
  pane_ = pane;
  // Repaints so that the new pane's runs replace the old ones.
  update();
}

void OutageStrip::paintEvent(QPaintEvent*) {
  if (!pane_) return;
  QPainter painter(this);
  // A faint ground shows where the strip is when nothing fell silent.
  painter.fillRect(rect(), QColor(244, 240, 240));
  DrawOutageStrip(painter, QRectF(rect()), *pane_);
}

}  // namespace sm
