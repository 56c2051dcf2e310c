// The model's targets behind a pane's series (series_targets.h): the band
// from the model's low to its high as a translucent area and the model
// value as a dashed line, both in the series' colour, a step a day.
#pragma once

#include <qcustomplot.h>
#include <vector>

#include "charts/series.h"

namespace sm {

class PaneTargets {
 public:
  // Each kind is drawn over the plottables made before it and under those
  // made after it: the bands go under everything, the lines over the
  // series' minimum-maximum bands but under the series.
  void AddBands(QCPAxis* dates, QCPAxis* left, QCPAxis* right, const std::vector<TMySeries*>& series);
  void AddLines(QCPAxis* dates, QCPAxis* left, QCPAxis* right, const std::vector<TMySeries*>& series);
  // Takes the series' targets as they were last filled.
  void Sync(const std::vector<TMySeries*>& series);

 private:
  struct Band {
    QCPGraph *low, *high;
  };
  std::vector<Band> bands_;       // one per series
  std::vector<QCPGraph*> lines_;  // one per series
};

}  // namespace sm
