/*
 * Places the panes of a view in a vertical stack. StackPanes gives each pane a height from its
 * share and then a top margin from that height via PaneTopMargin.
 */
#include "charts/pane_layout.h"

#include <algorithm>
#include <cmath>

namespace sm {

// Integer division: a height of 150 gives 1 x 3 + 15 = 18, and a height of 0 counts as 1, giving
// 615.
int PaneTopMargin(int height) { return (200 / std::max(height, 1)) * 3 + 15; }

std::vector<PanePlace> StackPanes(const std::vector<int>& shares, int box_height) {
  long long total = 0;
  int without_share = 0;
  for (int s : shares) {
    if (s > 0)
      total += s;
    else
      ++without_share;
  }
  // Box 500 with shares {3, 0, 1}: room 480, scale 120, heights 360, 20 and 120.
  const double room = std::max(0, box_height - without_share * kMinPaneHeight);
  const double scale = total > 0 ? room / static_cast<double>(total) : 0;
  std::vector<PanePlace> places;
  int top = 0;
  for (int s : shares) {
    PanePlace p;
    p.top = top;
    if (total == 0)  // no pane has a share: all alike, as on paper
      p.height = box_height / static_cast<int>(shares.size());
    else
      p.height = s > 0 ? static_cast<int>(std::trunc(s * scale)) : kMinPaneHeight;
    p.top_margin = PaneTopMargin(p.height);
    places.push_back(p);
    top += p.height;
  }
  return places;
}

}  // namespace sm
