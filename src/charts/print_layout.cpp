/*
 * Lays out the panes, legends and heading of a copied or printed view. StackRenderedPanes gives
 * each pane a rectangle by share within the page, less margins, heading, foot and gaps.
 * PlaceLegend lays a pane's legend items right to left above its rectangle, using a text measure
 * supplied by the caller. PrintHeading builds the heading text from the first pane's date axis.
 */
#include "charts/print_layout.h"

#include <algorithm>
#include <cmath>

#include "charts/graph_object.h"
#include "core/text.h"

namespace sm {

// The fields follow the declaration order of StackSpacing; here the swatch spans the 10 pixels
// that end at its text's left edge.
const StackSpacing kCopySpacing = {50, 10, 25, 30, 20, 10, 0, 1, false, 15, 0};
// The heading's room keeps the 12-point heading clear of the first pane's
// title, which stands legend_rise above the pane.
const StackSpacing kPrintSpacing = {36, 5, 12, 18, 10, 5, 1, 1, true, 7, 18};

std::vector<Rect> StackRenderedPanes(const StackSpacing& spacing, const PageArea& page,
                                     const std::vector<int>& shares) {
  std::vector<Rect> rects;
  if (shares.empty()) return rects;
  int height_total = 0;
  // Negative shares add nothing to the total.
  for (int share : shares) height_total += std::max(share, 0);
  const auto [top, right, bottom, left] = page.margins;
  const int count = static_cast<int>(shares.size());
  // Page height 1000, margins 50 top and bottom, print spacing and three panes: usable = 1000 -
  // (50 + 36 + 50 + 5 + 2 x 12) = 835.
  const int usable =
      page.height - (top + spacing.heading + bottom + spacing.foot + (count - 1) * spacing.gap);
  const double scale = height_total > 0 ? static_cast<double>(usable) / height_total : 0;
  int y = top + spacing.heading;
  for (int share : shares) {
    // Shares {1, 1, 2} of 835 give 208, 208 and 417 points; what truncation loses stays below the
    // last pane.
    const int h = height_total > 0 ? static_cast<int>(std::trunc(share * scale)) : usable / count;
    rects.push_back({left, y, page.width - right, y + h});
    y += h + spacing.gap;
  }
  return rects;
}

std::vector<PlacedLegendItem> PlaceLegend(const StackSpacing& spacing, const Rect& pane_rect,
                                          const std::vector<LegendItem>& items, const MeasureText& measure) {
  std::vector<PlacedLegendItem> placed;
  int x = pane_rect.right - spacing.legend_inset;
  const int text_top = pane_rect.top - spacing.legend_rise;
  // Walking the items backwards from the right edge puts the last item rightmost.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const TextSize size = measure(it->text);
    const int swatch_height = spacing.swatch_scale * it->swatch_height;
    // Centred: text height 14 and swatch 4 give a rise of 10, so the swatch starts 5 below the
    // text's top and ends 5 above its foot.
    const int rise = spacing.swatch_centred ? size.height - swatch_height : size.height;
    const int swatch_top = text_top + static_cast<int>(RoundHalfEven(rise / 2.0));
    PlacedLegendItem item;
    item.text = it->text;
    item.text_left = x - size.width;
    item.text_top = text_top;
    item.swatch = {x - size.width - spacing.swatch_before, swatch_top, x - size.width - spacing.swatch_after,
                   swatch_top + swatch_height};
    item.colour = it->colour;
    placed.push_back(item);
    // The next item's text ends item_gap left of this text's left edge, leaving room for this
    // item's swatch.
    x -= size.width + spacing.item_gap;
  }
  return placed;
}

std::string PrintHeading(const TGraphObject& graph, const TMyChart& first_pane) {
  const FormatSettings& fs = graph.ctx.DisplayFormats();
  const TChartView& view = *graph.view;
  const int first = static_cast<int>(Truncate(first_pane.bottom.min));
  const int last = static_cast<int>(Truncate(first_pane.bottom.max));
  // The day the last point drawn belongs to, whatever the points per day:
  // the start of that point's day.
  const int per_day = std::max(1, view.points_per_day);
  // This rounds down to a multiple of per_day for negative values as well: last 10 with 4 per day
  // gives 8, and last -5 gives -8. The max above keeps per_day from being zero.
  const int last_day_start = last - ((last % per_day) + per_day) % per_day;
  return ProperCase(graph.Caption) + "   " + FormatDateTime(fs.short_date, view.PointDate(first), fs) + " - " +
         FormatDateTime(fs.short_date, view.PointDate(last_day_start), fs);
}

}  // namespace sm
