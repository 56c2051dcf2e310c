// Where the user has been on a chart view: the date range and every pane's
// value axes before each zoom or scroll, so that they can be stepped back
// through; and the way back to the whole loaded range.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "charts/pane.h"
#include "core/datetime.h"

namespace sm {

class TGraphObject;

struct ZoomState {
  // The date range shown, as dates (they outlive a reload) and as points
  // (batches compared have no dates of their own).
  TDateTime first = 0, end = 0;
  int first_point = 0, end_point = 0;
  std::vector<std::pair<ValueAxis, ValueAxis>> axes;  // left and right, per pane
};

ZoomState TakeZoomState(const TGraphObject& graph);
void ApplyZoomState(TGraphObject& graph, const ZoomState& state);

// Zooms to the points [first, end) of the loaded range, at least a day of
// them, and, when `pane` is given, its value axes to [low, high] of the left
// axis (the right axis takes the same share of its own span).
void ZoomToBox(TGraphObject& graph, int first, int end, TMyChart* pane = nullptr, double low = 0, double high = 0,
               double right_low = 0, double right_high = 0);

// The whole loaded range with automatic axes, where the chart's definition
// leaves them open.
void FitAll(TGraphObject& graph);

// The last kLimit states, newest last.
class ZoomHistory {
 public:
  static constexpr size_t kLimit = 50;
  void Push(ZoomState state);
  std::optional<ZoomState> Pop();
  void Clear() { states_.clear(); }
  size_t size() const { return states_.size(); }

 private:
  std::deque<ZoomState> states_;
};

}  // namespace sm
