// One series of a pane: its style, colour, title and values per point.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "airspace/data_item.h"
#include "charts/chart_definition.h"
#include "charts/series_colours.h"

namespace sm {

class TMyChart;

// What a pane draws of a series: point indices and their values.
struct PlotPoints {
  std::vector<double> keys, values;
};

// The band behind a line of coarse points: each point's least and greatest
// row value; NaN where the point is a gap.
struct PlotBand {
  std::vector<double> keys, lows, highs;
};

// The model's targets behind a series: a step per day of the live batch,
// from the day's start to the next day's start in point keys (fractional
// where the points are coarser than the day's start allows); the last key
// ends the last day and repeats its values. NaN where the model lacks a
// series (no low or high, say).
struct TargetSteps {
  std::vector<double> keys, lows, values, highs;
  bool empty() const { return keys.empty(); }
};

class TMySeries {
 public:
  // `item` is the airspace's.
  TMySeries(TMyChart& pane, TDataItem* item, const SeriesStyle& style);

  // The legend swatch: 11 pixels wide; 2 high, or twice the pen width for a
  // line series.
  int SwatchHeight() const { return style.type == SeriesType::Line ? 2 * style.width : 2; }
  bool IsGap(size_t point) const { return std::isnan(values[point]); }
  // Degrees drawn as a line: marked for direction markers, or on an axis
  // fixed at 0..360.
  bool IsDirectionLine() const;
  // A line keeps its gaps (NaN breaks it) and a direction line breaks
  // between neighbours more than 180 degrees apart: that is a turn through
  // north, not a swing across the whole scale. Bars leave out gaps and
  // zeros, which would otherwise paint a line along the base.
  PlotPoints PointsToDraw() const;
  // Lines other than direction lines keep the band of their coarse points:
  // degrees through north would spread it over the whole scale.
  bool KeepsBand() const { return style.type == SeriesType::Line && SpecialKind != 0; }
  // Empty unless the points are coarser than the rows and the series keeps
  // its band (and is not drawn as a direction line).
  PlotBand BandToDraw() const;

  TMyChart& pane;
  TDataItem* DataItem = nullptr;
  SeriesStyle style;
  Rgb colour;
  std::string title;
  int SpecialKind = -1;       // -1 none, 0 direction markers, 1 losses
  std::vector<double> values;  // one per point; NaN is a gap
  // Points from this one on are days its batch has not reached yet or did
  // not last (batches compared): neither data nor gaps. -1: every point.
  int known_points = -1;
  // Per point coarser than a row: the least and greatest row value (empty
  // for points of single rows and for series without a band).
  std::vector<double> lows, highs;
  // Per point coarser than a row, whether or not a band is drawn: the
  // least and greatest 15-minute values and their rows from the range start
  // (-1 for a gap), so the statistics give the rows' extremes, not the
  // points'. Empty for points of single rows.
  struct RowExtremes {
    std::vector<double> lows, highs;
    std::vector<int> low_rows, high_rows;
  } extremes;
  // Days from the view's dates to this series' own: a stored batch drawn
  // beside the current one lies that far before it.
  double day_shift = 0;
  // Empty unless the series is named as a report column whose model is
  // loaded and some of whose model days lie in the loaded range.
  TargetSteps targets;
};

}  // namespace sm
