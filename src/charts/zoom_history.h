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

// The last kLimit states stepped through, both ways: back to where the
// user was before a zoom or scroll, and forward again to where they
// stepped back from, until a new zoom or scroll starts a new way.
class ZoomHistory {
 public:
  static constexpr size_t kLimit = 50;
  // Before a zoom or scroll: where the chart is now.
  void Push(ZoomState state);
  // The state to step to, `current` kept for the other way; nothing when
  // there is none (and `current` is not kept).
  std::optional<ZoomState> Back(ZoomState current);
  std::optional<ZoomState> Forward(ZoomState current);
  void Clear() {
    back_.clear();
    forward_.clear();
  }
  size_t size() const { return back_.size(); }
  size_t forward_size() const { return forward_.size(); }

 private:
  std::deque<ZoomState> back_, forward_;
};

}  // namespace sm
