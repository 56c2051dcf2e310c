/*
 * Prepares a series' values for drawing. The constructor takes the colour from the style's index
 * and the title from the data item. IsDirectionLine decides from the style and the pane's axis
 * whether the values are degrees; PointsToDraw then breaks the line at turns through north, and
 * BandToDraw leaves the band out.
 */
#include "charts/series.h"

#include "charts/pane.h"

namespace sm {

TMySeries::TMySeries(TMyChart& owner, TDataItem* item, const SeriesStyle& series_style)
    : pane(owner),
      DataItem(item),
      style(series_style),
      colour(SeriesColours[static_cast<size_t>(series_style.colour_index)]),
      title(item ? SeriesTitle(item->name) : std::string()),
      SpecialKind(series_style.special_kind) {}

bool TMySeries::IsDirectionLine() const {
  if (style.type != SeriesType::Line) return false;
  const ValueAxis& axis = style.right_axis ? pane.right : pane.left;
  // Only an axis with both bounds fixed at exactly 0 and 360 counts.
  const bool fixed_compass = !axis.auto_min && !axis.auto_max && axis.min == 0 && axis.max == 360;
  return SpecialKind == 0 || fixed_compass;
}

PlotPoints TMySeries::PointsToDraw() const {
  PlotPoints points;
  points.keys.reserve(values.size());
  points.values.reserve(values.size());
  const bool bars = style.type == SeriesType::Bar;
  const bool direction = IsDirectionLine();
  for (size_t k = 0; k < values.size(); ++k) {
    const double v = values[k];
    // Bars skip gaps and zeros before the direction check, so only drawn values are compared.
    if (bars && (std::isnan(v) || v == 0)) continue;
    // From 350 to 10 the difference is 340, so a NaN key at k - 0.5 breaks the line between the
    // two points.
    if (direction && k > 0 && std::fabs(v - values[k - 1]) > 180) {
      points.keys.push_back(k - 0.5);
      points.values.push_back(NAN);
    }
    points.keys.push_back(static_cast<double>(k));
    points.values.push_back(v);
  }
  return points;
}

PlotBand TMySeries::BandToDraw() const {
  PlotBand band;
  // Without one low and one high per point there is nothing to band, and a direction line is never
  // banded.
  if (lows.size() != values.size() || highs.size() != values.size() || IsDirectionLine()) return band;
  band.keys.reserve(values.size());
  for (size_t k = 0; k < values.size(); ++k) band.keys.push_back(static_cast<double>(k));
  band.lows = lows;
  band.highs = highs;
  return band;
}

}  // namespace sm
