/*
 * Makes step graphs for each series' target band and dashed target line, then fills them from the
 * series' target steps. Sync matches series to bands and lines by index, so it needs the series in
 * the order the Add calls got them; a series past the end of either list gets no data for that
 * kind.
 */
#include "plot/pane_targets.h"

#include "plot/pane_decorations.h"

namespace sm {
namespace {

// The graph goes on the right axis when the series' style asks for it; with no pen it shows
// nothing until a brush or pen is set.
QCPGraph* StepGraph(QCPAxis* dates, QCPAxis* left, QCPAxis* right, const TMySeries& series) {
  auto* graph = new QCPGraph(dates, series.style.right_axis ? right : left);
  graph->setLineStyle(QCPGraph::lsStepLeft);
  graph->setPen(Qt::NoPen);
  return graph;
}

void SetSteps(QCPGraph* graph, const std::vector<double>& keys, const std::vector<double>& values) {
  // The true tells QCustomPlot the keys arrive ascending, so it does not sort them.
  graph->setData(QVector<double>(keys.begin(), keys.end()), QVector<double>(values.begin(), values.end()), true);
}

}  // namespace

void PaneTargets::AddBands(QCPAxis* dates, QCPAxis* left, QCPAxis* right, const std::vector<TMySeries*>& series) {
  for (const TMySeries* s : series) {
    Band band{StepGraph(dates, left, right, *s), StepGraph(dates, left, right, *s)};
    QColor fill = ToQColor(s->colour);
    fill.setAlpha(45);
    band.high->setBrush(fill);
    // The high graph's brush fills down to the low graph, drawing the band between them.
    band.high->setChannelFillGraph(band.low);
    bands_.push_back(band);
  }
}

void PaneTargets::AddLines(QCPAxis* dates, QCPAxis* left, QCPAxis* right, const std::vector<TMySeries*>& series) {
  for (const TMySeries* s : series) {
    QCPGraph* line = StepGraph(dates, left, right, *s);
    line->setPen(QPen(ToQColor(s->colour), 1, Qt::DashLine));
    lines_.push_back(line);
  }
}

void PaneTargets::Sync(const std::vector<TMySeries*>& series) {
  for (size_t i = 0; i < series.size(); ++i) {
    const TargetSteps& steps = series[i]->targets;
    if (i < bands_.size()) {
      SetSteps(bands_[i].low, steps.keys, steps.lows);
      SetSteps(bands_[i].high, steps.keys, steps.highs);
    }
    if (i < lines_.size()) SetSteps(lines_[i], steps.keys, steps.values);
  }
}

}  // namespace sm
