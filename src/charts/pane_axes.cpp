/*
 * Shifts and zooms a pane's value axes by moving their drawn bounds and fixing the result. ShiftY
 * and ZoomY pick the axis and both go through Move, which starts from ShownBounds, so the
 * automatic padding becomes part of the fixed range. On a pane without right-axis series the right
 * axis is then set to the left one's bounds.
 */
#include "charts/pane_axes.h"

namespace sm {
namespace {

// Fixes the axis at its shown bounds moved by `low` and `high` times the
// shown span divided by `parts`.
void Move(ValueAxis& axis, int low, int high, int parts) {
  // Because it starts from the padded bounds, the first shift or zoom of an automatic axis fixes
  // its 5% room into the range.
  const auto [min, max] = ShownBounds(axis);
  const double part = (max - min) / parts;
  axis.SetRange(min + low * part, max + high * part);
}

// With four parts, bounds 0..100 zoom in to 25..75 and out to -25..125.
void Zoom(ValueAxis& axis, bool out) { out ? Move(axis, -1, 1, 4) : Move(axis, 1, -1, 4); }

}  // namespace

std::pair<double, double> ShownBounds(const ValueAxis& axis) {
  double low = axis.min, high = axis.max;
  // A flat range such as 5..5 becomes 4..6; with both bounds automatic the 0.1 of room then gives
  // 3.9..6.1.
  if (!(high > low)) {
    low -= 1;
    high += 1;
  }
  const double room = (high - low) * 0.05;
  if (axis.auto_min) low -= room;
  if (axis.auto_max) high += room;
  return {low, high};
}

AxisSelection SelectAxis(const TMyChart& pane, bool left_selected) {
  AxisSelection s;
  s.right_selected = pane.HasRightAxis && !left_selected;
  s.left_marker = !s.right_selected;
  // Without right-axis series the right axis mirrors the left, so its marker shows too.
  s.right_marker = s.right_selected || !pane.HasRightAxis;
  s.left_button_down = !s.right_selected;
  s.right_button_down = s.right_selected;
  s.right_button_enabled = pane.HasRightAxis;
  return s;
}

void ShiftY(TMyChart& pane, int dir, bool right_selected) {
  ValueAxis& axis = pane.HasRightAxis && right_selected ? pane.right : pane.left;
  // Both bounds move by a tenth of the span: 0..100 with dir +1 becomes 10..110.
  Move(axis, dir, dir, 10);
  if (!pane.HasRightAxis) pane.right.SetRange(pane.left.min, pane.left.max);
}

void ZoomY(TMyChart& pane, bool out, bool right_selected) {
  if (right_selected && pane.HasRightAxis) {
    Zoom(pane.right, out);
    return;
  }
  Zoom(pane.left, out);
  if (!pane.HasRightAxis) pane.right.SetRange(pane.left.min, pane.left.max);
}

}  // namespace sm
