/*
 * Captures and restores a chart view's range and pane axes, zooms to a box or to everything, and
 * keeps a bounded back and forward history of such states. Zoom functions set the view's NewFirst
 * and NewEnd, call ApplyRange, and only then set axis bounds. Back and Forward each pop one deque
 * and push the current state onto the other.
 */
#include "charts/zoom_history.h"

#include <algorithm>

#include "charts/chart_view.h"
#include "charts/graph_object.h"

namespace sm {

ZoomState TakeZoomState(const TGraphObject& graph) {
  ZoomState state;
  const TChartView& view = *graph.view;
  state.first_point = view.FirstIndex;
  state.end_point = view.EndIndex;
  state.first = view.PointDate(view.FirstIndex);
  state.end = view.PointDate(view.EndIndex);
  for (const auto& pane : graph.Charts) state.axes.emplace_back(pane->left, pane->right);
  return state;
}

void ApplyZoomState(TGraphObject& graph, const ZoomState& state) {
  TChartView& view = *graph.view;
  // Compared batches have no dates, so stored point indices are used. Otherwise the dates are
  // mapped to points again, which holds across a reload that shifts points, and at least one point
  // is kept.
  if (graph.comparing) {
    view.NewFirst = state.first_point;
    view.NewEnd = state.end_point;
  } else {
    view.NewFirst = view.PointOf(state.first);
    view.NewEnd = std::max(view.PointOf(state.end), view.NewFirst + 1);
  }
  view.ApplyRange();
  // Only panes present both now and in the state get their axes back.
  for (size_t i = 0; i < graph.Charts.size() && i < state.axes.size(); ++i) {
    graph.Charts[i]->left = state.axes[i].first;
    graph.Charts[i]->right = state.axes[i].second;
  }
}

void ZoomToBox(TGraphObject& graph, int first, int end, TMyChart* pane, double low, double high, double right_low,
               double right_high) {
  TChartView& view = *graph.view;
  if (end < first) std::swap(first, end);
  // Less than a day would leave no whole day to load: a day about the box.
  if (const int day = std::max(view.points_per_day, 1); end - first < day) {
    const int middle = (first + end) / 2;
    first = middle - day / 2;
    end = first + day;
  }
  view.NewFirst = first;
  view.NewEnd = end;
  view.ApplyRange();
  if (!pane || high <= low) return;
  pane->left.SetRange(low, high);
  if (pane->HasRightAxis && right_high > right_low)
    pane->right.SetRange(right_low, right_high);
  else if (!pane->HasRightAxis)
    pane->right.SetRange(low, high);
}

void FitAll(TGraphObject& graph) {
  TChartView& view = *graph.view;
  view.NewFirst = 0;
  view.NewEnd = std::max(view.PointCount, 1);
  view.ApplyRange();
  for (auto& pane : graph.Charts) {
    for (ValueAxis* axis : {&pane->left, &pane->right}) axis->auto_min = axis->auto_max = true;
    pane->LoadParams(false);  // the bounds the definition or the user's settings fix
    pane->UpdateAutomaticBounds();
  }
}

namespace {

void Keep(std::deque<ZoomState>& states, ZoomState state) {
  // The oldest states drop off the front once there are more than kLimit.
  states.push_back(std::move(state));
  while (states.size() > ZoomHistory::kLimit) states.pop_front();
}

std::optional<ZoomState> Step(std::deque<ZoomState>& from, std::deque<ZoomState>& to, ZoomState current) {
  if (from.empty()) return std::nullopt;
  ZoomState state = std::move(from.back());
  from.pop_back();
  Keep(to, std::move(current));
  return state;
}

}  // namespace

void ZoomHistory::Push(ZoomState state) {
  Keep(back_, std::move(state));
  forward_.clear();
}

std::optional<ZoomState> ZoomHistory::Back(ZoomState current) { return Step(back_, forward_, std::move(current)); }

std::optional<ZoomState> ZoomHistory::Forward(ZoomState current) { return Step(forward_, back_, std::move(current)); }

}  // namespace sm
