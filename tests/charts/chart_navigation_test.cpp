// Axis selection, value-axis shifts and zooms, the cross-hair's states,
// direction markers, pointer read-outs and the edit dialog's parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "chart_fixture.h"
#include "charts/cross_hair.h"
#include "charts/direction_markers.h"
#include "charts/pane_axes.h"
#include "charts/pane_edit.h"
#include "charts/print_layout.h"
#include "charts/readout.h"

namespace sm {
namespace {

// Two panes on one site: "Both" has Temp_In on the left axis and RH on the right, "Left" has
// Temp_In alone; both have fixed bounds from their definitions.
class ChartNavigation : public ::testing::Test, public test::ChartFixture {
 protected:
  void SetUp() override {
    MakeChartSite(3,
                  "[House]\r\nCharts=C\r\n"
                  "[C]\r\nBoth=T,C,H,%,30,0,50(Temp_In,RH)\r\nLeft=T,C,R,%,70,0,40(Temp_In)\r\n"
                  "[Chart Series]\r\nTemp_In=TEMP[0,2,Left,10]\r\nRH=RH[0,1,Right,3]\r\n");
    // An ASSERT in SetUp ends the test before any test body runs on a view that did not open.
    ASSERT_TRUE(OpenView("C", 0, 2));
  }
  TMyChart& both() { return Pane(0); }
  TMyChart& left_only() { return Pane(1); }
};

TEST_F(ChartNavigation, AxisSelectionFollowsTheRightAxisSeries) {
  // The pane has a right-axis series, so the right axis is selected: only its marker shows and its
  // button is down and enabled.
  AxisSelection s = SelectAxis(both(), false);
  EXPECT_TRUE(s.right_selected);
  EXPECT_FALSE(s.left_marker);
  EXPECT_TRUE(s.right_marker);
  EXPECT_TRUE(s.right_button_down);
  EXPECT_TRUE(s.right_button_enabled);

  // A right-half press on a pane without right-axis series: left axis,
  // both markers, RAxisSel disabled.
  s = SelectAxis(left_only(), false);
  EXPECT_FALSE(s.right_selected);
  EXPECT_TRUE(s.left_marker && s.right_marker);
  EXPECT_TRUE(s.left_button_down);
  EXPECT_FALSE(s.right_button_enabled);
}

TEST_F(ChartNavigation, ShiftAndZoomTheSelectedValueAxis) {
  both().left.SetRange(0, 50);
  both().right.SetRange(40, 80);
  // A shift moves the chosen axis by a tenth of its span: 0..50 moved up by +1 becomes 5..55, and
  // 40..80 moved down becomes 36..76.
  ShiftY(both(), +1, false);
  EXPECT_EQ(both().left.min, 5);
  EXPECT_EQ(both().left.max, 55);
  EXPECT_EQ(both().right.min, 40);  // the other axis stays
  ShiftY(both(), -1, true);
  EXPECT_EQ(both().right.min, 36);
  EXPECT_EQ(both().right.max, 76);

  struct Case {
    bool out;
    double min, max;
  };
  // Zooming out widens each end by a quarter of the span (0..40 becomes -10..50); zooming in
  // narrows each end by the same (10..30), and both leave the bound fixed.
  for (const Case& c : {Case{true, -10, 50}, Case{false, 10, 30}}) {
    left_only().left.SetRange(0, 40);
    // The right axis is "selected" but the pane has none: both axes zoom.
    ZoomY(left_only(), c.out, true);
    EXPECT_EQ(left_only().left.min, c.min);
    EXPECT_EQ(left_only().left.max, c.max);
    EXPECT_EQ(left_only().right.min, c.min);
    EXPECT_EQ(left_only().right.max, c.max);
    EXPECT_FALSE(left_only().left.auto_min);
  }
  // On a pane without right-axis series the right axis keeps following the left one after a shift
  // too.
  ShiftY(left_only(), -1, false);
  EXPECT_EQ(left_only().right.max, left_only().left.max);
}

TEST_F(ChartNavigation, VerticalCommandsActOnTheShownAutomaticBounds) {
  // RH over the two days: 50 to 73, drawn with a twentieth of 23 beyond each end.
  ASSERT_TRUE(both().right.auto_min && both().right.auto_max);
  // An automatic axis is drawn a twentieth of its data span beyond each end: RH runs 50 to 73, so
  // 23 / 20 = 1.15 each side.
  const auto [low, high] = ShownBounds(both().right);
  EXPECT_DOUBLE_EQ(low, 50 - 1.15);
  EXPECT_DOUBLE_EQ(high, 73 + 1.15);
  const double span = high - low;
  // Shifting starts from the shown bounds, so both ends move by a tenth of the padded span and the
  // width stays the same.
  ShiftY(both(), +1, true);
  EXPECT_DOUBLE_EQ(both().right.min, low + span / 10);  // moved, not shrunk
  EXPECT_DOUBLE_EQ(both().right.max, high + span / 10);
  EXPECT_EQ(ShownBounds(both().right), std::make_pair(both().right.min, both().right.max));
  both().right.auto_min = both().right.auto_max = true;
  both().UpdateAutomaticBounds();
  // Zooming in after the automatic bounds are restored takes a quarter of the padded span off each
  // end.
  ZoomY(both(), false, true);
  EXPECT_DOUBLE_EQ(both().right.min, low + span / 4);
  EXPECT_DOUBLE_EQ(both().right.max, high - span / 4);
}

TEST_F(ChartNavigation, TheSameEndOrStartGivesTheSameRange) {
  TChartView& view = *graph->view;
  // Repeated presses must not creep: each gives the same two days of 96 points.
  for (int press = 0; press < 3; ++press) {
    view.ShowEndingAt(46025);
    EXPECT_DOUBLE_EQ(shown.start, 46023) << press;
    EXPECT_DOUBLE_EQ(shown.end, 46025) << press;
    EXPECT_EQ(view.EndIndex - view.FirstIndex, 2 * 96) << press;
  }
  for (int press = 0; press < 3; ++press) {
    view.ShowStartingAt(46024);
    EXPECT_DOUBLE_EQ(shown.start, 46024) << press;
    EXPECT_DOUBLE_EQ(shown.end, 46026) << press;
    EXPECT_EQ(view.EndIndex - view.FirstIndex, 2 * 96) << press;
  }
}

TEST_F(ChartNavigation, DirectionLinesBreakAtNorthAndBarsLeaveOutZeros) {
  SeriesStyle line;
  TMySeries wind(both(), nullptr, line);
  // Read as degrees of direction: 350 to 10 crosses north, while 200 to 30 does not.
  wind.values = {350, 10, 20, NAN, 200, 30};
  wind.SpecialKind = 0;
  PlotPoints p = wind.PointsToDraw();
  // A break point at key 0.5 with a NaN value is put between 350 and 10, so the line does not
  // sweep across the whole axis; the NaN at index 3 keeps its own key.
  const std::vector<double> keys = {0, 0.5, 1, 2, 3, 4, 5};  // broken between 350 and 10, not 200 and 30
  EXPECT_EQ(p.keys, keys);
  EXPECT_TRUE(std::isnan(p.values[1]));
  // Not marked, but on an axis fixed at 0..360: the same; any other axis: drawn as before.
  wind.SpecialKind = -1;
  both().left.SetRange(0, 360);
  EXPECT_EQ(wind.PointsToDraw().keys, keys);
  both().left.SetRange(0, 400);
  // On a 0..400 axis nothing is added: one key per value.
  EXPECT_EQ(wind.PointsToDraw().keys.size(), wind.values.size());

  SeriesStyle bar;
  bar.type = SeriesType::Bar;
  TMySeries water(both(), nullptr, bar);
  water.values = {0, 5, NAN, 0, 7};
  // Bars leave out both zeros and gaps; the kept keys are the original indices, 1 and 4.
  p = water.PointsToDraw();
  EXPECT_EQ(p.keys, (std::vector<double>{1, 4}));
  EXPECT_EQ(p.values, (std::vector<double>{5, 7}));
}

// Records drawn cross-hair lines as a stack; the plot area is any point with x and y of at least
// 10, and each removal takes the newest lines off.
class RecordingCanvas : public CrossHairCanvas {
 public:
  bool InPlotArea(const TMyChart&, int x, int y) const override { return x >= 10 && y >= 10; }
  void DrawLines(TMyChart&, int x, int y) override { lines.push_back({x, y}); }
  void RemoveLines(TMyChart&) override { lines.pop_back(); }
  std::vector<std::pair<int, int>> lines;
};

TEST_F(ChartNavigation, CrossHairStates) {
  RecordingCanvas canvas;
  TCrossHair hair(canvas);
  // Activation while not enabled draws nothing, even after a move.
  hair.SetActive(true);  // not enabled: nothing
  hair.MoveTo(20, 20, &both());
  EXPECT_TRUE(canvas.lines.empty());

  hair.SetEnabled(true);
  hair.SetActive(true);
  hair.MoveTo(20, 20, &both());
  hair.MoveTo(30, 25, &both());
  // Each move removes the previous lines before drawing, so one pair stays on the canvas.
  ASSERT_EQ(canvas.lines.size(), 1u);  // the old lines went before the new ones came
  EXPECT_EQ(canvas.lines[0], std::make_pair(30, 25));
  hair.MoveTo(5, 5, &both());  // outside the plot area
  EXPECT_TRUE(canvas.lines.empty());
  // Leaving the plot area removes the lines and clears the pane the cross-hair was over.
  EXPECT_EQ(hair.Chart, nullptr);

  hair.MoveTo(30, 30, &left_only());
  // Disabling removes the lines and also turns the cross-hair inactive.
  hair.SetEnabled(false);  // a tool-bar click
  EXPECT_TRUE(canvas.lines.empty());
  EXPECT_FALSE(hair.Active);
}

TEST(DirectionMarkers, CircularMeanAndVector) {
  struct MeanCase {
    std::vector<double> values;
    int mean;
  };
  // The mean is taken on the circle, so 350 and 10 average to 0 rather than 180; an empty list
  // gives 0.
  for (const MeanCase& c : {MeanCase{{350, 10}, 0}, MeanCase{{90.9, 90.2, 91}, 90}, MeanCase{{10, 350, 340}, 354},
                            MeanCase{{180, 190}, 185}, MeanCase{{}, 0}})
    EXPECT_EQ(CircularMeanDegrees(c.values), c.mean) << c.values.size();

  struct VectorCase {
    int angle;
    Vector2 v;
  };
  // Vectors of length 10 with 0 degrees pointing up and 90 to the right; diagonals round 10 x cos
  // 45 = 7.07 to 7.
  for (const VectorCase& c : {VectorCase{0, {0, 10}}, VectorCase{90, {10, 0}}, VectorCase{180, {0, -10}},
                              VectorCase{270, {-10, 0}}, VectorCase{135, {7, -7}}, VectorCase{315, {-7, 7}},
                              VectorCase{225, {-7, -7}}, VectorCase{45, {7, 7}}})
    EXPECT_EQ(DirectionVector(c.angle), c.v) << c.angle;
}

TEST(DirectionMarkers, OneMarkerPerFiftyPixels) {
  std::vector<double> values(201, 90);
  for (int i = 100; i < 120; ++i) values[static_cast<size_t>(i)] = NAN;
  // Points 0 to 200 over 500 pixels: 20 points a marker, windows starting
  // at 0, 20, .., 160; the window of gaps at 100 has none.
  const auto markers = PlaceDirectionMarkers(values, 0, 200, 500);
  ASSERT_EQ(markers.size(), 8u);
  EXPECT_EQ(markers[0].centre_point, 10);
  EXPECT_EQ(markers[0].angle, 90);
  // Skipping the gap window, index 5 is the window at 120, centred 10 points in.
  EXPECT_EQ(markers[5].centre_point, 130);
  // At 20000 pixels a 50-pixel window holds no whole point, so no marker is placed; an empty range
  // gives none either.
  EXPECT_TRUE(PlaceDirectionMarkers(values, 0, 200, 20000).empty());  // window 0
  EXPECT_TRUE(PlaceDirectionMarkers(values, 5, 5, 500).empty());
}

TEST(PointerReadout, Texts) {
  // Axis numbers keep at most three decimals and drop trailing zeros, so 0.00049 rounds to "0".
  EXPECT_EQ(FormatAxisNumber(12.5, '.'), "12.5");
  EXPECT_EQ(FormatAxisNumber(0.00049, '.'), "0");
  EXPECT_EQ(FormatAxisNumber(-1.23456, ','), "-1,235");
  // Pointer values show two decimals followed by a space and the unit.
  EXPECT_EQ(PointerValueText(21.4567, "C", '.'), "21.46 C");
  EXPECT_EQ(PointerPoint(-0.2), std::nullopt);
  EXPECT_EQ(PointerPoint(-0.0001), 0);  // written as "0" on the axis
  EXPECT_EQ(PointerPoint(17.9), 17);

  FormatSettings fs;
  fs.short_date = "dd/mm/yyyy";
  fs.date_separator = '/';
  const TDateTime start = EncodeDate(2026, 3, 1) + 6.0 / 24;
  // 2.5 days after 06:00 on 1 March is 18:00 on 3 March, the third day of the range counting the
  // first as day 1.
  EXPECT_EQ(PointerDateText(start + 2.5, start, true, fs), "03/03/2026 18:00(Day 3)");
  EXPECT_EQ(PointerDateText(start + 2.5, start, false, fs), "03/03/2026 18:00");
}

TEST_F(ChartNavigation, EditedParametersAreStoredAndTakenBackWhenInvalid) {
  int layouts = 0;
  PaneFields fields = EditFieldsOf(left_only());
  // The fields are the pane's parameters as text, the height being its share.
  EXPECT_EQ(fields[kHeight], "70");
  fields[kLeftTitle] = "Warmth";
  fields[kLeftMax] = "45";
  fields[kRightTitle] = "ignored";  // no right-axis series
  // The callback re-lays the panes; it is not called while the height is unchanged.
  ApplyPaneEdit(left_only(), fields, [&] { ++layouts; });
  EXPECT_EQ(layouts, 0);
  EXPECT_EQ(left_only().left.max, 45);
  // The edit is stored both in the site's user settings and in smuser.ini; the right title stays
  // "R" because the pane has no right-axis series, and empty right bounds leave the last two
  // fields empty.
  EXPECT_EQ(site->user_ini.ReadString("C", "Left"), "Warmth,C,R,%,70,0,45,,");
  EXPECT_EQ(IniFile(folder + "/smuser.ini").ReadString("C", "Left"), "Warmth,C,R,%,70,0,45,,");

  fields[kHeight] = "40";
  ApplyPaneEdit(left_only(), fields, [&] { ++layouts; });
  EXPECT_EQ(left_only().HeightShare, 40);
  // A changed height re-lays the panes once.
  EXPECT_EQ(layouts, 1);

  // A bound that does not parse rejects the whole edit: the message is fixed and the stored value
  // and the axis stay as before.
  fields[kLeftMin] = "low";
  EXPECT_THROW(
      {
        try {
          ApplyPaneEdit(left_only(), fields, [&] { ++layouts; });
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Invalid chart parameters");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(site->user_ini.ReadString("C", "Left"), "Warmth,C,R,%,40,0,45,,");
  EXPECT_EQ(left_only().left.max, 45);

  // Heights from 10 to 90 are accepted; a bound is empty or a number with the given decimal
  // separator.
  EXPECT_TRUE(IsValidHeightText("10"));
  EXPECT_TRUE(IsValidHeightText("90"));
  for (const char* bad : {"9", "91", "x", ""}) EXPECT_FALSE(IsValidHeightText(bad)) << bad;
  EXPECT_TRUE(IsValidBoundText("", '.'));
  EXPECT_TRUE(IsValidBoundText("-2.5", '.'));
  EXPECT_FALSE(IsValidBoundText("2,5", '.'));
}

}  // namespace
}  // namespace sm

namespace sm {
namespace {

TEST(PrintLayout, CopiedPanesAndTheirLegends) {
  PageArea picture{1000, 700, {10, 20, 30, 40}};
  // usable = 700 - (10 + 50 + 30 + 10 + 2 x 25) = 550; 100 share: 5.5 px each.
  const auto rects = StackRenderedPanes(kCopySpacing, picture, {30, 50, 20});
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0], (Rect{40, 60, 980, 225}));
  EXPECT_EQ(rects[1].top, rects[0].bottom + 25);
  EXPECT_EQ(rects[1].bottom - rects[1].top, 275);
  EXPECT_EQ(rects[2].top, rects[1].bottom + 25);

  const std::vector<LegendItem> items = {{"Temp", {255, 0, 0}, 4}, {"RH", {0, 0, 255}, 2}};
  auto measure = [](const std::string& text) { return TextSize{static_cast<int>(text.size()) * 10, 12}; };
  // Text size here is 10 pixels per character and 12 high; items are placed leftward from the
  // pane's right edge, so the last one in the list comes first.
  auto legend = PlaceLegend(kCopySpacing, rects[0], items, measure);
  ASSERT_EQ(legend.size(), 2u);
  EXPECT_EQ(legend[0].text, "RH");  // the last item stands rightmost
  EXPECT_EQ(legend[0].text_left + 20, 980 - 30);
  EXPECT_EQ(legend[0].text_top, 40);
  // The swatch is 10 wide, ends where the text begins, and is as high as the item's swatch height,
  // 2 for RH.
  EXPECT_EQ(legend[0].swatch, (Rect{920, 46, 930, 48}));
  EXPECT_EQ(legend[1].text_left + 40, 930 - 15);

  legend = PlaceLegend(kPrintSpacing, {0, 500, 800, 600}, items, measure);
  // Printed swatches are centred on the text: (12 - 2) / 2 below its top.
  EXPECT_EQ(legend[0].swatch, (Rect{800 - 18 - 20 - 5, 490 + 5, 800 - 18 - 20 - 1, 490 + 5 + 2}));

  // One pane alone fills the room the stack has (the single-pane copy);
  // panes without shares share it evenly.
  const int usable = 700 - (10 + 50 + 30 + 10);
  // A single pane takes the whole usable height whatever its share, and two panes without shares
  // split it less one 25-pixel gap.
  EXPECT_EQ(StackRenderedPanes(kCopySpacing, picture, {30}).at(0), (Rect{40, 60, 980, 60 + usable}));
  const auto even = StackRenderedPanes(kCopySpacing, picture, {0, 0});
  EXPECT_EQ(even.at(0).bottom - even.at(0).top, (usable - 25) / 2);
  EXPECT_EQ(even.at(1).bottom - even.at(1).top, (usable - 25) / 2);

  // A page in points: the heading's 36 points keep the first pane's title
  // (10 points above the pane) clear of a 12-point heading.
  const auto page = StackRenderedPanes(kPrintSpacing, {842, 595, {36, 36, 36, 36}}, {50, 50});
  EXPECT_EQ(page.at(0).top, 36 + 36);
  EXPECT_GE(page.at(0).top - kPrintSpacing.legend_rise, 36 + 4 + 18);
}

}  // namespace
}  // namespace sm
