/*
 * Checks the parsing of chart definition text and the pane arithmetic built on it, each by calling
 * a free function with literal input and comparing to a worked result. A pane value splits into
 * parameter fields and a bracketed series list, a series definition into an expression and a
 * bracketed style, and style and pane fields are range-checked or throw std::runtime_error. Date
 * label formats and increments, legend titles of the demonstration views, and the pixel stacking
 * of panes follow. Only the legend test reads other data, the demonstration templates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "charts/chart_definition.h"
#include "charts/date_labels.h"
#include "charts/axis_room.h"
#include "charts/pane_layout.h"
#include "charts/series_colours.h"
#include "core/text.h"
#include "demo/template_items.h"

namespace sm {
namespace {

TEST(ChartDefinition, PaneValueNeedsItsOpeningBracket) {
  // The parameters end where the "(" begins; series names are split on commas and trimmed, and the
  // empty entry after the trailing comma is dropped, so "Temp_In, RH," gives two names.
  PaneValue pane = SplitPaneValue("V", "P", "Temp,C,RH,%,50,0,40(Temp_In, RH,)");
  EXPECT_EQ(pane.params, "Temp,C,RH,%,50,0,40");
  EXPECT_EQ(pane.series_names, (std::vector<std::string>{"Temp_In", "RH"}));
  EXPECT_TRUE(SplitPaneValue("V", "P", "a,b,c,d,5()").series_names.empty());
  EXPECT_THROW(SplitPaneValue("V", "P", "a,b,c,d,5 Temp"), std::runtime_error);

  // The style is the bracketed tail and the expression is everything before it; without a bracket
  // the definition throws, as in the second check.
  SeriesDefinition s = SplitSeriesDefinition("X", "@MAX(A,B)[0,2,Right,3]");
  EXPECT_EQ(s.expression, "@MAX(A,B)");
  EXPECT_EQ(s.style, "0,2,Right,3");
  EXPECT_THROW(SplitSeriesDefinition("X", "@MAX(A,B)"), std::runtime_error);
}

TEST(ChartDefinition, SeriesStyles) {
  // One row per style text: special is -1 when the fifth field is absent or not recognised, and
  // the markers are matched case-sensitively, as the lower-case rows show.
  struct Case {
    const char* text;
    SeriesType type;
    int width;
    bool right;
    int colour;
    int special;
  } cases[] = {
      {"0,2,Right,3", SeriesType::Line, 2, true, 3, -1},
      {"0,2,right,3", SeriesType::Line, 2, false, 3, -1},   // "Right" only as written
      {"1,4,Left,14,GF_DOLOSSES", SeriesType::Bar, 4, false, 14, 1},
      {"0,1,Right,12,GF_DODIRECTION", SeriesType::Line, 1, true, 12, 0},
      {"0,1,Right,12,gf_dodirection", SeriesType::Line, 1, true, 12, -1},
      {"0,1,,0,other", SeriesType::Line, 1, false, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SeriesStyle s = ParseSeriesStyle("S", c.text);
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.width, c.width);
    EXPECT_EQ(s.right_axis, c.right);
    EXPECT_EQ(s.colour_index, c.colour);
    EXPECT_EQ(s.special_kind, c.special);
  }
  // Each of these throws: a type above 1, a non-numeric type or width, a colour outside 0..14,
  // only three fields, or no text at all.
  for (const char* bad : {"2,1,Left,1", "x,1,Left,1", "0,w,Left,1", "0,1,Left,15", "0,1,Left,-1", "0,1,Left", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ParseSeriesStyle("S", bad), std::runtime_error);
  }
  EXPECT_EQ(SeriesColours[0], (Rgb{0, 0, 128}));
  EXPECT_EQ(SeriesColours[14], (Rgb{0, 0, 255}));
  // The title keeps only the text before the first underscore, so "Temp_In_B" gives "Temp" and a
  // name without one is unchanged.
  EXPECT_EQ(SeriesTitle("Temp_In_B"), "Temp");
  EXPECT_EQ(SeriesTitle("Humidity"), "Humidity");
}

TEST(ChartDefinition, PaneParameters) {
  // "NoTitle" reads as an empty title, and an empty bound field leaves that bound unset rather
  // than zero.
  std::vector<std::string> f = SplitPaneParams("V (P)", "NoTitle,C,NoTitle,%,40,,35.5");
  EXPECT_EQ(f[kLeftTitle], "");
  EXPECT_EQ(f[kRightTitle], "");
  EXPECT_EQ(PaneHeight("V (P)", f), 40);
  PaneBounds b = ReadPaneBounds("V (P)", f, '.');
  EXPECT_FALSE(b.left_min);
  EXPECT_EQ(b.left_max, 35.5);
  EXPECT_FALSE(b.right_min);
  // Bounds are read with the decimal separator passed in, so "2,5" with ',' is 2.5.
  EXPECT_EQ(ReadPaneBounds("", {"a", "b", "c", "d", "1", "2,5"}, ',').left_min, 2.5);

  EXPECT_THROW(SplitPaneParams("V (P)", "a,b,c,d"), std::runtime_error);
  // An empty height field gives no height; a non-numeric one throws instead.
  EXPECT_FALSE(PaneHeight("", {"a", "b", "c", "d", ""}));
  EXPECT_THROW(PaneHeight("", {"a", "b", "c", "d", "half"}), std::runtime_error);
  EXPECT_THROW(ReadPaneBounds("", {"a", "b", "c", "d", "1", "low"}, '.'), std::runtime_error);

  // Bounds are written with three decimals and the given separator; 123456.789 comes out as
  // 123457.000, and 2500000 switches to exponent form.
  EXPECT_EQ(FormatBound(12.5, '.'), "12.500");
  EXPECT_EQ(FormatBound(-0.25, ','), "-0,250");
  EXPECT_EQ(FormatBound(123456.789, '.'), "123457.000");
  EXPECT_EQ(FormatBound(0.0001, '.'), "0.000");
  EXPECT_NE(FormatBound(2500000, '.').find('E'), std::string::npos);
}

TEST(ChartDefinition, DayLabelsAndTheirSpacing) {
  FormatSettings dmy;
  dmy.short_date = "dd/mm/yyyy";
  dmy.date_separator = '/';
  // The day label keeps day and month from the short date with its own separator and drops the
  // year.
  EXPECT_EQ(DayLabelFormatOf(dmy), "dd/mm");
  EXPECT_EQ(DayLabelFormatOf(FixedFormats()), "mm-dd");
  FormatSettings dotted;
  dotted.short_date = "d.m.yy";
  dotted.date_separator = '.';
  EXPECT_EQ(DayLabelFormatOf(dotted), "d.m");

  // Span in points, plot width in pixels and points per day; with 30 pixels a label, 600 pixels
  // hold 20 labels, so 4799 points need about 240 points a label, and from 12 the doubling runs
  // 24, 48, 96, 192, 384.
  struct Case {
    double span;
    int width, points_per_day, increment;
  } cases[] = {
      {4799, 600, 96, 384},  // 20 labels over 4799 points: 12 doubled 5 times
      {95, 600, 96, 12},     // 3 hours
      {4799, 0, 96, 12},     // not drawn yet
      {95, 600, 24, 6},      // hours: from 3 points, doubled once
      {4799, 600, 24, 384},  // 3 doubled 7 times
      {364, 600, 1, 32},     // days: from 1 point; 18.2 a label
      {10, 600, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DateIncrement(c.span, c.width, 30, c.points_per_day), c.increment) << c.span << " " << c.points_per_day;
}

TEST(ChartDefinition, DemonstrationLegendsNameEachSeriesOnce) {
  // Each pane's series must give distinct legend titles, since the title cuts each name at its
  // first underscore.
  for (const demo::ChartView& view : demo::ChartViews())
    for (const demo::ChartPane& pane : view.panes) {
      std::vector<std::string> titles;
      for (const std::string& name : SplitText(pane.series, ',')) {
        const std::string title = SeriesTitle(name);
        EXPECT_EQ(std::count(titles.begin(), titles.end(), title), 0) << view.name << "," << pane.key << ": " << title;
        titles.push_back(title);
      }
    }
}

TEST(PaneLayout, SharesHeightsAndPanesWithoutShare) {
  auto heights = [](const std::vector<PanePlace>& places) {
    std::vector<int> h;
    for (const auto& p : places) h.push_back(p.height);
    return h;
  };
  // Shares 50, 25 and 25 of 400 pixels give 200, 100 and 100, and each pane starts where the one
  // above ends.
  std::vector<PanePlace> two = StackPanes({50, 25, 25}, 400);
  EXPECT_EQ(heights(two), (std::vector<int>{200, 100, 100}));
  EXPECT_EQ(two[1].top, 200);
  EXPECT_EQ(two[0].top_margin, 18);
  EXPECT_EQ(two[1].top_margin, 21);
  EXPECT_EQ(heights(StackPanes({0, 50}, 220)), (std::vector<int>{kMinPaneHeight, 200}));
  // When no pane has a share, the height is split evenly.
  EXPECT_EQ(heights(StackPanes({0, 0}, 300)), (std::vector<int>{150, 150}));  // as on paper
  EXPECT_EQ(heights(StackPanes({30}, 0)), (std::vector<int>{0}));
  EXPECT_EQ(PaneTopMargin(150), 18);
  EXPECT_EQ(PaneTopMargin(250), 15);
  EXPECT_EQ(PaneTopMargin(0), 615);
  // Beside the axis labels: 15 pixels, more where the 1 % markers outgrow them.
  EXPECT_EQ(AxisMarkerWidth(1000), 10);
  // The room never falls below 15 pixels, even for a height of 0.
  EXPECT_EQ(AxisRoom(1000), 15);
  EXPECT_EQ(AxisRoom(0), 15);
  EXPECT_EQ(AxisRoom(1600), 20);
}

}  // namespace
}  // namespace sm
