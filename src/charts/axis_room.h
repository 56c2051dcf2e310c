// The room beside the value axes of a pane, where the selected pane's axis
// markers stand.
#pragma once

namespace sm {

// Beside the widest value-axis labels and title of all panes.
constexpr int kAxisRoom = 15;

// The axis markers: 1 % of the pane's width, rounded, 2 pixels from its edge.
int AxisMarkerWidth(int pane_width);
// kAxisRoom, or more on a pane so wide that its markers would reach into
// the labels.
int AxisRoom(int pane_width);

}  // namespace sm
