// The strip above the panes that marks where the site logged nothing
// (site_silence.h) in a muted red, lined up with the plot areas across.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace sm {

class TMyChart;

inline const QColor kOutageStripColour{190, 110, 110};

// Fills, within `strip` (which spans the pane's plot area across), the
// runs of silent points of the pane's graph that its date axis shows: each
// point from half a step before its key to half a step after it.
void DrawOutageStrip(QPainter& painter, const QRectF& strip, const TMyChart& pane);

// The strip on screen, above the first pane shown.
class OutageStrip : public QWidget {
 public:
  static constexpr int kHeight = 8;
  // Pixels between the strip and the frame's top, and the pane below.
  static constexpr int kSpace = 1;
  // What it takes above the panes.
  static constexpr int kRoom = kHeight + 2 * kSpace;

  explicit OutageStrip(QWidget* parent);
  // The pane whose date axis it follows; none leaves it empty.
  void Follow(const TMyChart* pane);
  // The silent period under x, as its tooltip tells it; empty where the
  // site logged.
  QString TipAt(int x) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  const TMyChart* pane_ = nullptr;
};

}  // namespace sm
