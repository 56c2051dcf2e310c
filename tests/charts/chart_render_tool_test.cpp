// smtool chart: the printed page rendered to a picture, with each series
// drawn in its colour where its values are.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "chart_fixture.h"
#include "core/ini_reg.h"
#include "support/run_tool.h"

namespace sm {
namespace {

class ChartRenderTool : public ::testing::Test, public test::ChartFixture {
 protected:
  test::ToolResult Run(const std::vector<std::string>& args) {
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(home.path()));
  }
  // View C over the stored range as a 1200x800 picture.
  QImage Render() {
    const std::string png = home / "chart.png";
    auto r = Run({"chart", folder, "--chart", "C", "--out", png, "--size", "1200x800"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return QImage(QString::fromStdString(png));
  }
};

// Where pixels of one colour lie in a picture.
struct Extent {
  int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Extent ExtentOf(const QImage& image, QRgb colour) {
  Extent e;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff)) continue;
      ++e.count;
      e.left = std::min(e.left, x);
      e.right = std::max(e.right, x);
      e.top = std::min(e.top, y);
      e.bottom = std::max(e.bottom, y);
    }
  return e;
}
// The same below `from_y`, where the plot is (the legend swatches sit above it).
Extent ExtentBelow(const QImage& image, QRgb colour, int from_y) {
  Extent e = ExtentOf(image.copy(0, from_y, image.width(), image.height() - from_y), colour);
  e.top += from_y;
  e.bottom += from_y;
  return e;
}

TEST_F(ChartRenderTool, SeriesColoursStandWhereTheirValuesAre) {
  // Inside 20 on a 0..40 axis, humidity 60 on a 0..100 axis; the data
  // ends at noon of the third day.
  MakeSite(3, {"TEMP", "RH"}, [](const std::string& s, int day, int hour) -> std::string {
    if (day == 2 && hour >= 12) return "";
    return s == "TEMP" ? "20" : "60";
  });
  SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=C\r\n"
          "[C]\r\nP=Temperature,C,Humidity,%,100,0,40,0,100(Temp_In,RH)\r\n[CTitle]\r\nP=Inside\r\n"
          "[Chart Series]\r\nTemp_In=TEMP[0,3,Left,10]\r\nRH=RH[0,3,Right,14]\r\n");
  StoreNewestDays(2);
  QImage image = Render();
  ASSERT_EQ(image.size(), QSize(1200, 800));
  const std::string png = home / "chart.png";

  const Extent red = ExtentOf(image, qRgb(255, 0, 0));
  const Extent blue = ExtentOf(image, qRgb(0, 0, 255));
  ASSERT_GT(red.count, 100);
  ASSERT_GT(blue.count, 100);
  // Flat lines (the legend swatches sit above the plot, at the top).
  const int plot_from = 150;
  const Extent red_line = ExtentBelow(image, qRgb(255, 0, 0), plot_from);
  const Extent blue_line = ExtentBelow(image, qRgb(0, 0, 255), plot_from);
  EXPECT_LE(red_line.bottom - red_line.top, 6);
  EXPECT_LE(blue_line.bottom - blue_line.top, 6);
  // 60 % up the right axis stands above half-way up the left one.
  EXPECT_LT(blue_line.bottom, red_line.top);
  // Both start at the left of the plot and stop three quarters of the way,
  // where the data ends: gaps after it, not a drop to 0.
  EXPECT_LT(red_line.left, 100);
  EXPECT_NEAR(red_line.left, blue_line.left, 3);
  EXPECT_NEAR(red_line.right, blue_line.right, 3);
  const int plot_width = image.width() - 2 * red_line.left;  // about: the axes take similar room
  EXPECT_NEAR(red_line.right - red_line.left, plot_width * 3 / 4, plot_width / 20);
  EXPECT_EQ(red.bottom, red_line.bottom);

  // Before the first record too: four days from 2025-12-30, the lines
  // begin half-way.
  auto r = Run({"chart", folder, "--chart", "C", "--end", "2026-01-03", "--days", "4", "--out", png, "--size",
                "1200x800"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  image.load(QString::fromStdString(png));
  const Extent late = ExtentBelow(image, qRgb(255, 0, 0), plot_from);
  EXPECT_LE(late.bottom - late.top, 6);
  EXPECT_NEAR(late.left - red_line.left, plot_width / 2, plot_width / 20);

  const std::string pdf = home / "chart.pdf";
  r = Run({"chart", folder, "--chart", "C", "--out", pdf});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(test::Slurp(pdf).rfind("%PDF", 0), 0u);

  EXPECT_EQ(Run({"chart", folder, "--chart", "C", "--out", home / "chart.gif"}).exit_code, 2);
  EXPECT_EQ(Run({"chart", folder, "--chart", "C", "--out", png, "--size", "10x10"}).exit_code, 2);
  EXPECT_EQ(Run({"chart", folder, "--chart", "Nope", "--out", png}).exit_code, 1);
  const std::string nowhere = home / "missing/c.png";
  r = Run({"chart", folder, "--chart", "C", "--out", nowhere});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("smtool: Cannot write " + nowhere + ": No such file or directory\n"), std::string::npos)
      << r.err;
}

TEST_F(ChartRenderTool, HourlyLinesStandInABandFromTheLeastToTheGreatestValue) {
  // TEMP 10 and 30 by turns each quarter hour: hourly means of 20 in a
  // band from 10 to 30, as high above the line as below it.
  MakeQuarterSite(60, {"TEMP"}, [](const std::string&, int, int quarter) { return quarter % 2 ? "30" : "10"; });
  SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=C\r\n[C]\r\nP=Temperature,C,,,100,0,40(Temp_In)\r\n"
          "[Chart Series]\r\nTemp_In=TEMP[0,3,Left,10]\r\n");
  const QRgb red = qRgb(255, 0, 0), light_red = qRgb(255, 191, 191);  // three quarters of the way to white
  const int plot_from = 150;
  StoreNewestDays(60);
  QImage image = Render();
  const Extent line = ExtentBelow(image, red, plot_from);
  const Extent band = ExtentBelow(image, light_red, plot_from);
  ASSERT_GT(line.count, 100);
  ASSERT_GT(band.count, 10000);
  EXPECT_LE(line.bottom - line.top, 4);
  EXPECT_NEAR((band.top + band.bottom) / 2.0, (line.top + line.bottom) / 2.0, 3);
  EXPECT_NEAR(band.left, line.left, 3);
  EXPECT_NEAR(band.right, line.right, 3);

  StoreNewestDays(50);  // points of 15 minutes: no band
  image = Render();
  EXPECT_EQ(ExtentOf(image, light_red).count, 0);
  EXPECT_GT(ExtentBelow(image, red, plot_from).count, 100);
}

TEST_F(ChartRenderTool, TheOutageStripMarksWhereTheSiteLoggedNothingAboveThePane) {
  // TEMP 20 every 15 minutes for two days but from 10:15 to 11:45 of the
  // first: points 41..47 of 0..191.
  MakeQuarterSite(2, {"TEMP"}, [](const std::string&, int day, int q) { return day == 0 && q > 40 && q < 48 ? "" : "20"; });
  SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=C\r\n[C]\r\nP=Temperature,C,,,100,0,40(Temp_In)\r\n"
          "[Chart Series]\r\nTemp_In=TEMP[0,3,Left,10]\r\n");
  StoreNewestDays(2);
  const QImage image = Render();
  const Extent line = ExtentBelow(image, qRgb(255, 0, 0), 150);
  const Extent strip = ExtentOf(image, qRgb(190, 110, 110));
  ASSERT_GT(line.count, 100);
  ASSERT_GT(strip.count, 50);
  // One thin block above the plot, from half a point before the first
  // silent point to half a point after the last, and nowhere else.
  const double pixels_per_point = (line.right - line.left) / 191.0;
  EXPECT_NEAR(strip.left, line.left + 40.5 * pixels_per_point, 3);
  EXPECT_NEAR(strip.right, line.right - 143.5 * pixels_per_point, 3);
  EXPECT_LT(strip.bottom, line.top - 20);
  EXPECT_LE(strip.bottom - strip.top, 6);
  EXPECT_GE(strip.count, (strip.right - strip.left - 1) * (strip.bottom - strip.top - 1));
}

TEST_F(ChartRenderTool, DirectionLinesDoNotCrossTheScaleAndDatesStandBelowThePlot) {
  // The wind swings across north every hour; FLOOR lies on the axis' foot.
  MakeSite(2, {"WIND", "FLOOR"}, [](const std::string& s, int, int hour) -> std::string {
    if (s == "FLOOR") return "0";
    return hour % 2 == 0 ? "355" : "5";
  });
  SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=C\r\n"
          "[C]\r\nP=Wind,deg,NoTitle,,100,0,360(Wind_Dir,Floor)\r\n[CTitle]\r\nP=Wind from\r\n"
          "[Chart Series]\r\nWind_Dir=WIND[0,3,Left,10]\r\nFloor=FLOOR[0,3,Left,14]\r\n");
  StoreNewestDays(2);
  const QImage image = Render();
  const Extent floor = ExtentOf(image.copy(0, 150, 1200, 650), qRgb(0, 0, 255));
  ASSERT_GT(floor.count, 100);
  const int plot_bottom = floor.top + 150;
  ASSERT_GT(ExtentOf(image, qRgb(255, 0, 0)).count, 100);
  // Between the bands near 360 and near 0 (the plot's middle half) not a
  // pixel of the wind: no stroke across the scale at each swing past north.
  const Extent middle = ExtentOf(image.copy(floor.left, 200, floor.right - floor.left, 400), qRgb(255, 0, 0));
  EXPECT_EQ(middle.count, 0);

  // Dark text pixels (the date labels) right below the plot, none just
  // above its foot where lines and bars run.
  auto dark_pixels = [&](int top, int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y)
      for (int x = floor.left + 20; x < floor.right - 20; ++x)
        if (qGray(image.pixel(x, y)) < 80) ++count;
    return count;
  };
  EXPECT_GT(dark_pixels(plot_bottom + 4, 20), 30);
  EXPECT_EQ(dark_pixels(plot_bottom - 24, 20), 0);
}

TEST_F(ChartRenderTool, EveryBarStandsOnItsOwnAxisZeroAndAZeroBarDrawsNothing) {
  // Left axis -40..40: FEED 20 stands on the plot's middle, and is 0 every
  // afternoon. Right axis 10..100 (no 0 on it): WATER 55 stands on the foot.
  MakeSite(2, {"FEED", "WATER"}, [](const std::string& s, int, int hour) -> std::string {
    if (s == "FEED") return hour < 12 ? "20" : "0";
    return "55";
  });
  SiteIni("[Airspaces]\r\n1=House(H)\r\n[House]\r\nCharts=C\r\n"
          "[C]\r\nP=Feed,kg,Water,l,100,-40,40,10,100(Feed,Water)\r\n[CTitle]\r\nP=Intake\r\n"
          "[Chart Series]\r\nFeed=FEED[1,1,Left,10]\r\nWater=WATER[1,1,Right,14]\r\n");
  StoreNewestDays(2);
  const QImage image = Render();
  // Below the title and legend only bars carry these colours.
  const int plot_from = 150;
  const QImage plot = image.copy(0, plot_from, image.width(), image.height() - plot_from);
  const Extent feed = ExtentOf(plot, qRgb(255, 0, 0));
  const Extent water = ExtentOf(plot, qRgb(0, 0, 255));
  ASSERT_GT(feed.count, 100);
  ASSERT_GT(water.count, 100);
  // Water fills half the plot's height from its foot (55 on 10..100, not
  // 10 + 55); feed a quarter of it, from the middle up: its foot lies at
  // water's top.
  const int plot_height = (water.bottom - water.top + 1) * 2;
  EXPECT_NEAR(feed.bottom, water.top, 3);
  EXPECT_NEAR(feed.bottom - feed.top + 1, plot_height / 4, 3);
  // The afternoons' zeros draw nothing: every column with feed holds a
  // whole bar, and about half the columns with water hold none.
  int feed_columns = 0, water_columns = 0;
  for (int x = water.left; x <= water.right; ++x) {
    if ((plot.pixel(x, water.bottom) & 0xffffff) == 0x0000ff) ++water_columns;
    bool has_feed = false;
    for (int y = feed.top; y <= feed.bottom + 1 && !has_feed; ++y) has_feed = (plot.pixel(x, y) & 0xffffff) == 0xff0000;
    if (!has_feed) continue;
    ++feed_columns;
    EXPECT_EQ(plot.pixel(x, feed.top + 2) & 0xffffff, 0xff0000u) << "a stroke without its bar at x " << x;
  }
  EXPECT_GT(feed_columns, water_columns / 3);
  EXPECT_LT(feed_columns, water_columns * 2 / 3);
}

TEST_F(ChartRenderTool, APdfPageIsSmallAndHoldsItsTexts) {
  MakeChartSite(3, "[House]\r\nCharts=C\r\n"
                   "[C]\r\nT=Temperature,C,Humidity,%,60(Temp_In,RH)\r\nD=Daily,C,NoTitle,,40(Twice)\r\n"
                   "[CTitle]\r\nT=Inside climate\r\nD=Twice the temperature\r\n"
                   "[Chart Series]\r\nTemp_In=TEMP[0,2,Left,10]\r\nRH=RH[0,1,Right,3]\r\n");
  const std::string pdf = home / "chart.pdf";
  auto r = Run({"chart", folder, "--chart", "C", "--out", pdf});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string bytes = test::Slurp(pdf);
  EXPECT_LT(bytes.size(), 300u * 1024);
  EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);  // vectors, not a picture of the page
  auto text = test::RunProgram("/usr/bin/pdftotext", {pdf, "-"}, test::PrivateHomeEnvironment(home.path()));
  ASSERT_EQ(text.exit_code, 0) << text.err;
  for (const char* expected : {"Inside climate", "Twice the temperature", "Temp", "RH", "Temperature", "12:00"})
    EXPECT_NE(text.out.find(expected), std::string::npos) << expected << " in\n" << text.out;
}

}  // namespace
}  // namespace sm
