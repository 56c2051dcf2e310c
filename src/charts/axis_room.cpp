/*
 * Derives marker width and axis room from the pane width, e.g. 1250 pixels gives 12 and 16.
 */
#include "charts/axis_room.h"

#include <algorithm>

#include "core/datetime.h"

namespace sm {

int AxisMarkerWidth(int pane_width) { return static_cast<int>(RoundHalfEven(pane_width / 100.0)); }

int AxisRoom(int pane_width) { return std::max(kAxisRoom, 2 + AxisMarkerWidth(pane_width) + 2); }

}  // namespace sm
