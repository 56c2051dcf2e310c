#include "plot/outage_strip.h"

#include <QPainter>
#include <algorithm>

#include "charts/graph_object.h"
#include "charts/site_silence.h"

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
    const double left = x_of(run.first - 0.5), right = x_of(run.end - 0.5);
    if (right > left) painter.fillRect(QRectF(left, strip.top(), right - left, strip.height()), kOutageStripColour);
  }
}

void OutageStrip::Follow(const TMyChart* pane) {
  pane_ = pane;
  update();
}

void OutageStrip::paintEvent(QPaintEvent*) {
  if (!pane_) return;
  QPainter painter(this);
  DrawOutageStrip(painter, QRectF(rect()), *pane_);
}

}  // namespace sm
