// The chart pages of the real window over the demonstration site: opening
// a view into the chart frame, pane and axis selection with the mouse, the
// pointer read-out, the navigation commands and date fields, single-pane
// view, the edit dialog, copying and printing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QWheelEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "airspace/airspace.h"
#include "charts/range_stats.h"
#include "app/airspace_area.h"
#include "app/chart_edit_dialog.h"
#include "plot/chart_frame.h"
#include "plot/chart_pane.h"
#include "plot/outage_strip.h"
#include "app/checked_field.h"
#include "app/qt_dates.h"
#include "charts/chart_view.h"
#include "charts/axis_room.h"
#include "charts/readout.h"
#include "core/numbers.h"
#include "core/files.h"
#include "core/text.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

class ChartPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seven days up to the newest data.
    f.ctx().stored_status.view_end = 0;
    f.ctx().stored_status.view_days = 7;
    ASSERT_TRUE(w().SelectAirspacePage("House 1"));
    ASSERT_TRUE(w().SelectChartPage("Climate"));
    WindowFixture::Pump();
    w().IdleUpdate();
  }

  MainWindow& w() { return f.window(); }
  ChartFrame& frame() { return w().chart_frame(); }
  ChartPane& pane(size_t i) { return *frame().pane(i); }
  TChartView& view() { return *frame().graph()->view; }
  QAction* command(const char* name) { return frame().command(name); }

  static QPoint InsidePlot(ChartPane& p, double fx = 0.25, double fy = 0.5) {
    const QRect r = p.PlotArea();
    return {r.left() + static_cast<int>(r.width() * fx), r.top() + static_cast<int>(r.height() * fy)};
  }
  static void Press(ChartPane& p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent press(QEvent::MouseButtonPress, at, p.mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(&p, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, p.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&p, &release);
  }
  static void Move(ChartPane& p, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, p.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&p, &move);
  }

  WindowFixture f;
};

TEST_F(ChartPage, OpensTheViewIntoTheFrameAndLeavesItForTheReport) {
  ASSERT_TRUE(frame().isVisible());
  ASSERT_EQ(frame().pane_count(), 3u);
  const auto& events = f.ui.events;
  EXPECT_NE(std::find(events.begin(), events.end(), "status: Demo1 House 1"), events.end());
  EXPECT_TRUE(w().chart_bar()->isVisible());
  EXPECT_TRUE(command("FastBack")->isEnabled());
  EXPECT_TRUE(w().start_field()->isEnabled());
  // The range ends at the day start of the newest data's day (the last
  // record stands at midnight).
  EXPECT_EQ(w().end_field()->date(), QDate(2026, 7, 1));
  EXPECT_EQ(w().start_field()->date(), QDate(2026, 6, 24));
  EXPECT_EQ(view().Days, 7);
  // The panes share one plot width, so their date axes line up.
  for (size_t i = 1; i < frame().pane_count(); ++i) {
    EXPECT_EQ(pane(i).PlotArea().left(), pane(0).PlotArea().left());
    EXPECT_EQ(pane(i).PlotArea().width(), pane(0).PlotArea().width());
    EXPECT_EQ(pane(i).geometry().top(), pane(i - 1).geometry().bottom() + 1);
  }

  // The Climate panes' shares are 45, 30 and 25 of the room below the
  // outage strip, in a roomy window and in one squeezed as far as it goes.
  for (QSize size : {QSize(1000, 800), QSize(300, 120)}) {
    w().resize(size);
    WindowFixture::Pump();
    frame().LayoutPanes(static_cast<int>(frame().pane_count()));
    const int room = std::max(0, frame().height() - OutageStrip::kRoom);
    EXPECT_EQ(pane(0).height(), room * 45 / 100) << room;
    EXPECT_EQ(pane(1).height(), room * 30 / 100) << room;
    EXPECT_EQ(pane(2).height(), room * 25 / 100) << room;
    EXPECT_EQ(pane(2).geometry().top(), OutageStrip::kRoom + pane(0).height() + pane(1).height());
  }

  // The chart bar comes and goes without moving the pages.
  const QRect pages_on_chart = w().centralWidget()->geometry();
  w().ShowReportPage();
  w().IdleUpdate();
  WindowFixture::Pump();
  EXPECT_EQ(w().centralWidget()->geometry(), pages_on_chart);
  EXPECT_FALSE(frame().isVisible());
  EXPECT_FALSE(frame().HasView());
  EXPECT_FALSE(w().chart_bar()->isVisible());
  EXPECT_FALSE(w().start_field()->isEnabled());
}

TEST_F(ChartPage, PressesSelectPanesAndAxesAndSwitchTheCrossHair) {
  ChartPane& climate = pane(0);  // humidity on the right axis
  Press(climate, InsidePlot(climate, 0.25));
  EXPECT_TRUE(frame().cross_hair().Enabled);
  EXPECT_TRUE(w().left_axis_button()->isChecked());
  Press(climate, InsidePlot(climate, 0.75));
  EXPECT_FALSE(frame().cross_hair().Enabled);
  EXPECT_TRUE(frame().right_axis_selected());
  EXPECT_TRUE(w().right_axis_button()->isChecked());
  EXPECT_TRUE(w().right_axis_button()->isEnabled());

  // The index pane has no right-axis series: its left axis, both axes zoomed.
  ChartPane& stress = pane(2);
  Press(stress, InsidePlot(stress, 0.75));
  EXPECT_EQ(frame().selected(), 2);
  EXPECT_FALSE(frame().right_axis_selected());
  EXPECT_FALSE(w().right_axis_button()->isEnabled());
  TMyChart& model = stress.model();
  // The span shown, with its room beyond the automatic bounds.
  const double span = stress.yAxis->range().size();
  command("YZoomIn")->trigger();
  EXPECT_NEAR(model.left.max - model.left.min, span / 2, 1e-9);
  EXPECT_NEAR(model.right.max - model.right.min, span / 2, 1e-9);
  EXPECT_NEAR(stress.yAxis->range().size(), span / 2, 1e-9);

  // A right press puts the cross-hair away and offers the pane's settings.
  Press(stress, InsidePlot(stress));
  ASSERT_TRUE(frame().cross_hair().Enabled);
  Press(stress, InsidePlot(stress), Qt::RightButton);
  EXPECT_FALSE(frame().cross_hair().Enabled);
  EXPECT_TRUE(frame().pane_menu()->isVisible());
  frame().pane_menu()->hide();
}

TEST_F(ChartPage, PointerReadOutAndCrossHair) {
  ChartPane& climate = pane(0);
  Press(climate, InsidePlot(climate));  // cross-hair on
  // The first point of the range, at the plot's left edge.
  const QPoint at(climate.PlotArea().left() + 1, climate.PlotArea().center().y());
  Move(climate, at);
  EXPECT_EQ(w().status_date()->text(), "2026-06-24 00:00");
  EXPECT_TRUE(w().status_left()->text().endsWith(" °C   ")) << w().status_left()->text().toStdString();
  EXPECT_TRUE(w().status_right()->text().endsWith(" %")) << w().status_right()->text().toStdString();
  EXPECT_TRUE(frame().date_label()->isVisible());
  EXPECT_EQ(frame().date_label()->text(), "2026-06-24 00:00");
  EXPECT_EQ(frame().cross_hair().Chart, &climate.model());
  EXPECT_EQ(frame().cross_hair().X, at.x());

  Move(climate, QPoint(at.x(), 1));  // above the plot
  EXPECT_EQ(w().status_date()->text(), "");
  EXPECT_EQ(w().status_left()->text(), "");
  EXPECT_EQ(w().status_right()->text(), "");
  EXPECT_FALSE(frame().date_label()->isVisible());
  EXPECT_EQ(frame().cross_hair().Chart, nullptr);

  // A tool-bar click puts the cross-hair away, and so does a press on a
  // date field.
  Move(climate, at);
  command("YUp")->trigger();
  EXPECT_FALSE(frame().cross_hair().Enabled);
  EXPECT_EQ(frame().cross_hair().Chart, nullptr);
  Press(climate, InsidePlot(climate));
  ASSERT_TRUE(frame().cross_hair().Enabled);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w().end_field(), &press);
  EXPECT_FALSE(frame().cross_hair().Enabled);
}

TEST_F(ChartPage, TheCrossHairStandsOnEveryPaneAndTheLegendsShowItsValues) {
  ChartPane& climate = pane(0);
  Press(climate, InsidePlot(climate));  // cross-hair on
  const QPoint at = InsidePlot(climate, 0.5);
  Move(climate, at);
  const std::optional<int> point = PointerPoint(climate.PointAt(at.x()));
  ASSERT_TRUE(point);
  for (size_t i = 0; i < frame().pane_count(); ++i) {
    EXPECT_EQ(pane(i).cursor_point(), point) << "pane " << i;
    // The same time: the plot areas line up, so the same x.
    EXPECT_EQ(pane(i).PlotArea().left(), climate.PlotArea().left());
  }
  Move(climate, QPoint(at.x(), 1));  // above the plot: the titles alone again
  for (size_t i = 0; i < frame().pane_count(); ++i) EXPECT_FALSE(pane(i).cursor_point()) << "pane " << i;
}

TEST_F(ChartPage, StatisticsOfTheVisibleRangeAreASwitchThatIsRemembered) {
  QAction* stats = command("RangeStats");
  ASSERT_TRUE(stats->isCheckable());
  EXPECT_FALSE(stats->isChecked());
  WindowFixture::Pump();
  const QImage before = pane(0).grab().toImage();
  EXPECT_TRUE(pane(0).RangeStatsArea().isEmpty());
  const int plot_height = pane(0).PlotArea().height();
  stats->trigger();
  WindowFixture::Pump();
  EXPECT_TRUE(f.ctx().stored_status.show_range_stats);
  EXPECT_NE(pane(0).grab().toImage(), before);
  // In a strip of their own below the date labels, never over the data.
  for (size_t i = 0; i < frame().pane_count(); ++i) {
    ChartPane& p = pane(i);
    const QRect strip = p.RangeStatsArea();
    ASSERT_FALSE(strip.isEmpty()) << "pane " << i;
    EXPECT_GE(strip.top(), p.PlotArea().bottom() + 1 + p.DateLabelRoom()) << "pane " << i;
    EXPECT_LE(strip.bottom(), p.height() - 1) << "pane " << i;
    const QImage image = p.grab().toImage();
    int dark = 0;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
      for (int x = strip.left(); x <= strip.right(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 20) << "pane " << i;  // the lines are written there
  }
  EXPECT_LT(pane(0).PlotArea().height(), plot_height);
  stats->trigger();
  WindowFixture::Pump();
  EXPECT_FALSE(f.ctx().stored_status.show_range_stats);
  EXPECT_EQ(pane(0).grab().toImage(), before);
}

TEST_F(ChartPage, ExportVisibleRangeWritesThePointsThePanesShow) {
  const std::string path = f.main_dir + "visible.csv";
  std::string proposed;
  w().SetSaveFileChooser([&](const std::string&, const std::string& name, const std::string&, const std::string&) {
    proposed = name;
    return std::optional<std::string>(path);
  });
  command("SlowBack")->trigger();  // a range of its own, not the loaded one's start
  command("ExportVisible")->trigger();
  EXPECT_EQ(proposed, "House 1 " + DateToStr(view().PointDate(view().FirstIndex), FixedFormats()) + ".csv");
  const std::vector<std::string> lines = SplitLines(ReadFileBytes(path));
  const TGraphObject& graph = *frame().graph();
  ASSERT_FALSE(lines.empty());
  // A column per series, each named differently: two series are called
  // "Target" here, and get their pane's name before it.
  const std::vector<std::string> header = SplitText(lines[0], ',');
  ASSERT_EQ(header.size(), graph.SeriesList.size() + 2);
  EXPECT_EQ(header[0], "DATE");
  EXPECT_EQ(header[1], "TIME");
  std::vector<std::string> folded;
  for (const std::string& name : header) folded.push_back(ToLowerAscii(name));
  std::sort(folded.begin(), folded.end());
  EXPECT_EQ(std::adjacent_find(folded.begin(), folded.end()), folded.end()) << lines[0];
  int targets = 0;
  for (size_t i = 0; i < graph.SeriesList.size(); ++i) {
    const std::string& title = graph.SeriesList[i]->title;
    EXPECT_TRUE(header[i + 2].ends_with(title)) << header[i + 2];
    if (title == "Target") {
      ++targets;
      EXPECT_EQ(header[i + 2], graph.SeriesList[i]->pane.Key + " Target");
    }
  }
  EXPECT_EQ(targets, 2);
  const int first = static_cast<int>(std::ceil(pane(0).model().bottom.min));
  const int end = static_cast<int>(std::floor(pane(0).model().bottom.max)) + 1;
  ASSERT_EQ(static_cast<int>(lines.size()), end - first + 1);
  // Every line against the points the panes hold: the time, then each
  // series' value or an empty field in a gap.
  for (int i = first; i < end; i += 37) {
    const TDateTime t = view().PointDate(i);
    std::string expected = DateToStr(t, f.ctx().DisplayFormats()) + "," + TimeToStr(t, f.ctx().DisplayFormats());
    for (const auto& s : graph.SeriesList)
      expected += "," + (s->IsGap(static_cast<size_t>(i)) ? std::string() : FormatGeneral(s->values[i], '.', 7));
    EXPECT_EQ(lines[static_cast<size_t>(i - first + 1)], expected);
  }
}

TEST_F(ChartPage, ReadOutsGoWhenThePointerLeavesOrThePageChanges) {
  ChartPane& climate = pane(0);
  const int date_width = w().status_date()->width();
  const QPoint end_field_at = w().end_field()->pos();
  Move(climate, InsidePlot(climate));
  ASSERT_FALSE(w().status_right()->text().isEmpty());
  // Fixed widths: a read-out appearing moves nothing in the status bar.
  EXPECT_EQ(w().status_date()->width(), date_width);
  EXPECT_EQ(w().end_field()->pos(), end_field_at);

  // Out of the pane without a move over its margins: nothing stays behind.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&climate, &leave);
  EXPECT_EQ(w().status_date()->text(), "");
  EXPECT_EQ(w().status_left()->text(), "");
  EXPECT_EQ(w().status_right()->text(), "");
  EXPECT_FALSE(frame().date_label()->isVisible());

  // "Scrolling..." and the values do not follow onto the report page.
  Move(climate, InsidePlot(climate));
  command("SlowBack")->trigger();
  Move(climate, InsidePlot(climate));
  w().ShowReportPage();
  EXPECT_EQ(w().status_message()->text(), "");
  EXPECT_EQ(w().status_left()->text(), "");
  EXPECT_EQ(w().status_right()->text(), "");
}

TEST_F(ChartPage, NavigationCommandsAndDateFieldsMoveTheRange) {
  const TDateTime first = view().PointDate(view().FirstIndex);
  command("SlowBack")->trigger();  // before the loaded points: loaded again
  EXPECT_EQ(w().status_message()->text(), "Scrolling...");
  EXPECT_EQ(view().PointDate(view().FirstIndex), first - 1);
  EXPECT_EQ(w().end_field()->date(), QDate(2026, 6, 30));
  EXPECT_EQ(f.ctx().stored_status.view_days, 7);

  // Past the newest data the range is shifted back: it ends on the day
  // after the last logged day.
  command("FastFwd")->trigger();
  command("FastFwd")->trigger();
  EXPECT_EQ(w().end_field()->date(), QDate(2026, 7, 2));
  EXPECT_EQ(f.ctx().stored_status.view_end, -1);

  command("XZoomIn")->trigger();
  EXPECT_EQ(view().Days, 4);
  EXPECT_EQ(pane(1).xAxis->range().size(), 4 * 96 - 1);

  // The Start button: from the first logged day on.
  w().start_button()->click();
  EXPECT_EQ(w().start_field()->date(), QDate(2026, 5, 17));
  // The end field moves the end, keeping the days shown; the view loads
  // what it lacks.
  w().end_field()->setDate(QDate(2026, 6, 10));
  EXPECT_EQ(w().end_field()->date(), QDate(2026, 6, 10));
  EXPECT_EQ(w().start_field()->date(), QDate(2026, 6, 6));
  EXPECT_EQ(view().PointDate(view().FirstIndex), *TryStrToDate("2026-06-06", FixedFormats()));
  EXPECT_EQ(view().Days, 4);
}

TEST_F(ChartPage, WheelDragAndKeysMoveTheRange) {
  ChartPane& p = pane(1);
  auto wheel = [&](QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(at, p.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&p, &event);
  };
  auto key = [&](int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(&p, &press);
  };
  const int first = view().FirstIndex;
  ASSERT_EQ(view().Days, 7);
  // A notch up over the plot's last seventh zooms in to 4 days about the
  // pointer: the last 4 days of the 7 stay (3 days in, truncated from 6/7 x 3).
  wheel(InsidePlot(p, 13.0 / 14), 120);
  EXPECT_EQ(view().Days, 4);
  EXPECT_EQ(view().FirstIndex, first + 2 * 96);
  // The read-out shows the time now under the pointer.
  const std::optional<int> under = PointerPoint(p.PointAt(InsidePlot(p, 13.0 / 14).x()));
  ASSERT_TRUE(under);
  EXPECT_EQ(w().status_date()->text().toStdString(),
            PointerDateText(view().PointDate(*under), frame().graph()->RangeStart, frame().graph()->DayNumbering,
                            f.ctx().DisplayFormats()));
  // Half a notch does nothing until the other half comes.
  wheel(InsidePlot(p, 0.5), -60);
  EXPECT_EQ(view().Days, 4);
  wheel(InsidePlot(p, 0.5), -60);
  EXPECT_EQ(view().Days, 7);

  // Zoomed in to 4 of the 7 days loaded, a middle-button drag of a quarter
  // of the plot to the right shows earlier points by a quarter of the
  // range, in whole points and without loading.
  wheel(InsidePlot(p, 0.5), 120);
  ASSERT_EQ(view().Days, 4);
  const int before = view().FirstIndex;
  ASSERT_GE(before, 96);
  const int points = view().EndIndex - view().FirstIndex;
  const int version = frame().graph()->data_version;
  auto drag = [&](QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    QMouseEvent press(QEvent::MouseButtonPress, from, p.mapToGlobal(from), button, button, modifiers);
    QApplication::sendEvent(&p, &press);
    QMouseEvent move(QEvent::MouseMove, to, p.mapToGlobal(to), Qt::NoButton, button, modifiers);
    QApplication::sendEvent(&p, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, p.mapToGlobal(to), button, Qt::NoButton, modifiers);
    QApplication::sendEvent(&p, &release);
  };
  drag(InsidePlot(p, 0.5), InsidePlot(p, 0.75), Qt::MiddleButton, Qt::NoModifier);
  EXPECT_NEAR(view().FirstIndex, before - points / 4, 2);
  EXPECT_EQ(view().EndIndex - view().FirstIndex, points);
  EXPECT_EQ(frame().graph()->data_version, version);
  EXPECT_FALSE(frame().cross_hair().Enabled);
  // Ctrl and the left button drag too, back again; the cross-hair stays off.
  drag(InsidePlot(p, 0.75), InsidePlot(p, 0.5), Qt::LeftButton, Qt::ControlModifier);
  EXPECT_NEAR(view().FirstIndex, before, 2);
  EXPECT_FALSE(frame().cross_hair().Enabled);

  // Keys: a day, a screen, a zoom step (the range may be loaded anew, so
  // by dates).
  auto first_shown = [&] { return view().PointDate(view().FirstIndex); };
  const TDateTime after_drag = first_shown();
  key(Qt::Key_Left);
  EXPECT_NEAR(first_shown(), after_drag - 1, 1e-9);
  key(Qt::Key_PageUp);
  EXPECT_NEAR(first_shown(), after_drag - 1 - 4, 1e-9);
  key(Qt::Key_Minus);
  EXPECT_EQ(view().Days, 7);

  // Shift and the wheel zoom the selected value axis of the pane.
  QCPAxis* axis = frame().right_axis_selected() ? p.yAxis2 : p.yAxis;
  const QCPRange shown = axis->range();
  wheel(InsidePlot(p, 0.5), 120, Qt::ShiftModifier);
  EXPECT_LT(axis->range().size(), shown.size());
  EXPECT_EQ(view().Days, 7);
}

TEST_F(ChartPage, CompareBatchesDrawsTheStoredBatchesBesideTheCurrentOne) {
  const size_t series = pane(0).model().series.size();
  w().compare_batches_action()->trigger();
  ASSERT_TRUE(frame().graph()->comparing);
  const TMyChart& model = pane(0).model();
  const size_t stored = frame().graph()->airspace.batches.size();
  ASSERT_GE(stored, 1u);  // the demonstration keeps a batch of each house
  EXPECT_EQ(model.series.size(), series * (1 + std::min<size_t>(stored, 3)));
  // Every title ends in its batch's start date; day 1 opens the axis.
  const std::string live = DateToStr(std::floor(frame().graph()->airspace.live_batch_start), FixedFormats());
  EXPECT_TRUE(model.series.front()->title.ends_with(" " + live)) << model.series.front()->title;
  EXPECT_EQ(view().LabelAt(0), "Day 1");
  EXPECT_EQ(view().LabelAt(view().points_per_day * 2), "Day 3");
  // The days the current batch has not reached count neither as logged nor
  // as gaps, and the End field shows no day past the data.
  const TMySeries& current = *model.series.front();
  ASSERT_GT(current.known_points, 0);
  EXPECT_LT(current.known_points, view().PointCount) << "a stored batch lasted longer";
  EXPECT_EQ(StatsOf(current, 0, view().PointCount, view()).points, current.known_points);
  EXPECT_LE(w().end_field()->date(), ToQDate(std::floor(frame().graph()->airspace.site().LastRecord()) + 1));
  // The range moves only inside the points each batch loaded.
  const int points = view().PointCount;
  command("FastFwd")->trigger();
  EXPECT_LE(view().EndIndex, points);

  w().compare_batches_action()->trigger();
  EXPECT_FALSE(frame().graph()->comparing);
  EXPECT_EQ(pane(0).model().series.size(), series);
}

TEST_F(ChartPage, SinglePaneAndBack) {
  Press(pane(1), InsidePlot(pane(1)));
  ASSERT_TRUE(frame().cross_hair().Enabled);
  command("ToSingle")->trigger();  // a tool-bar click: the cross-hair goes off
  EXPECT_TRUE(frame().single_pane());
  EXPECT_TRUE(pane(1).isVisible());
  EXPECT_FALSE(pane(0).isVisible());
  EXPECT_EQ(pane(1).height(), frame().height() - OutageStrip::kRoom);  // below the strip

  command("ToSingle")->trigger();
  EXPECT_FALSE(frame().single_pane());
  for (size_t i = 0; i < frame().pane_count(); ++i) EXPECT_TRUE(pane(i).isVisible());
  EXPECT_EQ(frame().selected(), 1);
  EXPECT_TRUE(w().left_axis_button()->isChecked());
  EXPECT_TRUE(frame().cross_hair().Enabled);  // the press at (0, 0) switched it on
}

// The selected pane's axis markers stand beside the value-axis labels and
// titles, never over them, in all panes and in one, narrow and wide.
TEST_F(ChartPage, AxisMarkersLeaveTheAxisLabelsAndTitlesFree) {
  for (int width : {900, 1900}) {
    w().resize(width, 800);
    WindowFixture::Pump();
    for (bool single : {false, true}) {
      if (frame().single_pane() != single) command("ToSingle")->trigger();
      WindowFixture::Pump();
      int widest_left = 0, widest_right = 0;
      for (size_t i = 0; i < frame().pane_count(); ++i) {
        widest_left = std::max(widest_left, pane(i).LeftAxisWidth());
        widest_right = std::max(widest_right, pane(i).RightAxisWidth());
      }
      for (size_t i = 0; i < frame().pane_count(); ++i) {
        ChartPane& p = pane(i);
        if (!p.isVisible()) continue;
        const QRect plot = p.PlotArea();
        const int marker_end = 2 + AxisMarkerWidth(p.width());
        const int room = std::max(15, marker_end + 2);
        EXPECT_EQ(plot.left() - widest_left, room) << width << " pane " << i;
        EXPECT_EQ(p.width() - 1 - plot.right() - widest_right, room) << width << " pane " << i;
        EXPECT_GT(plot.left() - p.LeftAxisWidth(), marker_end) << width << " pane " << i;
        EXPECT_GT(p.width() - 1 - plot.right() - p.RightAxisWidth(), marker_end) << width << " pane " << i;
      }
    }
    command("ToSingle")->trigger();
  }
}

// Shift and a box zoom to it: time on every pane, values on that pane;
// Backspace steps back through zooms and scrolls; Fit shows everything loaded.
TEST_F(ChartPage, BoxZoomStepsBackAndFits) {
  ChartPane& p = pane(0);
  const int first = view().FirstIndex, end = view().EndIndex;
  const ValueAxis left = p.model().left, other = pane(1).model().left;
  const QRect plot = p.PlotArea();
  const QPoint from(plot.left() + plot.width() / 4, plot.top() + plot.height() / 4);
  const QPoint to(plot.left() + plot.width() * 3 / 4, plot.top() + plot.height() * 3 / 4);
  const int box_first = static_cast<int>(std::floor(p.PointAt(from.x())));
  const double low = p.LeftValueAt(to.y()), high = p.LeftValueAt(from.y());
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, p.mapToGlobal(at), Qt::LeftButton, buttons, Qt::ShiftModifier);
    QApplication::sendEvent(&p, &e);
  };
  mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
  mouse(QEvent::MouseMove, to, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  EXPECT_FALSE(frame().cross_hair().Enabled);
  EXPECT_EQ(view().FirstIndex, box_first);
  EXPECT_LT(view().EndIndex - view().FirstIndex, end - first);
  for (size_t i = 0; i < frame().pane_count(); ++i)
    EXPECT_EQ(pane(i).model().bottom.min, pane(0).model().bottom.min) << "one time axis";
  EXPECT_FALSE(p.model().left.auto_min);
  EXPECT_NEAR(p.model().left.min, low, 1e-9);
  EXPECT_NEAR(p.model().left.max, high, 1e-9);
  EXPECT_EQ(pane(1).model().left.max, other.max) << "the other panes keep their values";

  // A scroll, then back twice: the box, then where it started.
  command("SlowBack")->trigger();
  const int scrolled = view().FirstIndex;
  const int after_box = box_first;
  QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
  QApplication::sendEvent(&p, &back);
  EXPECT_EQ(view().FirstIndex, after_box);
  QApplication::sendEvent(&p, &back);
  EXPECT_EQ(view().FirstIndex, first);
  EXPECT_EQ(view().EndIndex, end);
  EXPECT_EQ(p.model().left.auto_min, left.auto_min);
  EXPECT_EQ(p.model().left.min, left.min);
  EXPECT_EQ(p.model().left.max, left.max);
  QApplication::sendEvent(&p, &back);  // nothing left to go back to
  EXPECT_EQ(view().FirstIndex, first);

  // Forward again (Shift+Backspace, Alt+Right): the box, then the scroll.
  QKeyEvent forward(QEvent::KeyPress, Qt::Key_Backspace, Qt::ShiftModifier);
  QApplication::sendEvent(&p, &forward);
  EXPECT_EQ(view().FirstIndex, box_first);
  EXPECT_NEAR(p.model().left.min, low, 1e-9);
  QKeyEvent alt_right(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
  QApplication::sendEvent(&p, &alt_right);
  EXPECT_EQ(view().FirstIndex, scrolled);
  QApplication::sendEvent(&p, &alt_right);  // nothing further
  EXPECT_EQ(view().FirstIndex, scrolled);
  QApplication::sendEvent(&p, &back);
  QApplication::sendEvent(&p, &back);
  EXPECT_EQ(view().FirstIndex, first);

  // Fit: every loaded point, the axes automatic again.
  command("YZoomIn")->trigger();
  command("ZoomFit")->trigger();
  EXPECT_EQ(view().FirstIndex, 0);
  EXPECT_EQ(view().EndIndex, view().PointCount);
  EXPECT_EQ(p.model().left.auto_max, left.auto_max);
  command("ZoomBack")->trigger();
  EXPECT_EQ(view().FirstIndex, first);
}

TEST_F(ChartPage, EditDialogChecksFieldsAndStoresTheOverride) {
  ChartEditDlg& dlg = w().chart_edit_dialog();
  bool height_nine_refused = false;
  QString problem, problem_after_mend;
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dlg.RightAxisGroup->isEnabled());
    dlg.edHeight->setText("9");
    height_nine_refused = !dlg.edHeight->CheckNow();
    // The refusal says what is wrong and what the field takes.
    problem = dlg.findChild<QLabel*>("lblProblem")->text();
    dlg.edHeight->setText("60");
    dlg.edHeight->CheckNow();
    problem_after_mend = dlg.findChild<QLabel*>("lblProblem")->text();
    dlg.edLeftMax->setText("30");
    dlg.buttSave->click();
  });
  const int old_height = pane(0).height();
  command("ChartEdit")->trigger();
  EXPECT_TRUE(height_nine_refused);
  EXPECT_EQ(problem.toStdString(), "\"9\" is not accepted: type a whole number from 10 to 90.");
  EXPECT_TRUE(problem_after_mend.isEmpty());
  // Centred on the main window.
  EXPECT_LE((dlg.geometry().center() - w().geometry().center()).manhattanLength(), 4);
  TMyChart& model = pane(0).model();
  EXPECT_EQ(model.HeightShare, 60);
  EXPECT_EQ(model.left.max, 30);
  EXPECT_GT(pane(0).height(), old_height);  // laid out again with the new share
  const IniFile user(f.site_dir + "/smuser.ini");
  EXPECT_EQ(user.ReadString("Climate", "Temperature"), "Temperature,°C,Humidity,%,60,-10,30,20,100");

  // Default takes the override away again.
  command("ChartRestore")->trigger();
  EXPECT_EQ(model.HeightShare, 45);
  EXPECT_FALSE(IniFile(f.site_dir + "/smuser.ini").ValueExists("Climate", "Temperature"));

  // Cancel changes nothing.
  QTimer::singleShot(0, [&] {
    dlg.edHeight->setText("20");
    dlg.buttCancel->click();
  });
  command("ChartEdit")->trigger();
  EXPECT_EQ(model.HeightShare, 45);
}

TEST_F(ChartPage, TheOutageStripMarksTheSilentPointsAboveTheFirstPane) {
  // The demo's logger loses power for half an hour or so in these days.
  const OutageStrip& strip = *frame().outage_strip();
  const QRect plot = pane(0).PlotArea();
  EXPECT_EQ(strip.geometry().left(), plot.left());
  EXPECT_EQ(strip.width(), plot.width());
  EXPECT_LT(strip.geometry().bottom(), pane(0).geometry().top());

  // A column is in the strip's colour where every point within a pixel of
  // it is silent, and blank where none is; at a run's edge either.
  const QImage image = const_cast<OutageStrip&>(strip).grab().toImage();
  const std::vector<uint8_t>& silent = frame().graph()->site_silent;
  const DateAxis& dates = pane(0).model().bottom;
  const double points_per_pixel = (dates.max - dates.min) / image.width();
  int silent_columns = 0, logged_columns = 0;
  for (int x = 0; x < image.width(); ++x) {
    const double key = dates.min + (x + 0.5) * points_per_pixel;
    const long first = std::max(0L, std::lround(key - points_per_pixel));
    const long last = std::min(static_cast<long>(silent.size()) - 1, std::lround(key + points_per_pixel));
    const auto count = std::count(silent.begin() + first, silent.begin() + last + 1, 1);
    if (count != 0 && count != last - first + 1) continue;
    const bool expected = count != 0;
    (expected ? silent_columns : logged_columns) += 1;
    if (!expected) {
      EXPECT_TRUE(strip.TipAt(x).isEmpty()) << x;
    }
    EXPECT_EQ(image.pixelColor(x, image.height() / 2) == kOutageStripColour, expected) << x;
  }
  EXPECT_GT(silent_columns, 0);
  EXPECT_GT(logged_columns, 0);

  // Its tooltip gives the silent period under the pointer.
  bool told = false;
  for (int x = 0; x < image.width() && !told; ++x) {
    const QString tip = strip.TipAt(x);
    if (image.pixelColor(x, image.height() / 2) == kOutageStripColour) {
      EXPECT_TRUE(tip.startsWith("No data logged from ")) << x << " " << tip.toStdString();
      told = true;
    }
  }
  EXPECT_TRUE(told);
}

// Wheel steps draw the lines unsmoothed until the wheel rests; a copy taken
// meanwhile is drawn smooth all the same.
TEST_F(ChartPage, WheelStepsDrawDraftsUntilTheWheelRests) {
  command("CopyChart")->trigger();
  const QImage before = QApplication::clipboard()->image();
  ChartPane& p = pane(1);
  auto drafts = [&] {
    size_t n = 0;
    for (size_t i = 0; i < frame().pane_count(); ++i) n += pane(i).IsDraft() ? 1 : 0;
    return n;
  };
  ASSERT_EQ(drafts(), 0u);
  frame().PaneWheel(p, InsidePlot(p, 0.5), 120, Qt::NoModifier);
  frame().PaneWheel(p, InsidePlot(p, 0.5), -120, Qt::NoModifier);  // back to the same range
  EXPECT_EQ(drafts(), frame().pane_count());
  command("CopyChart")->trigger();
  EXPECT_EQ(QApplication::clipboard()->image(), before);
  EXPECT_EQ(drafts(), frame().pane_count());
  QElapsedTimer waited;
  waited.start();
  while (drafts() > 0 && waited.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(drafts(), 0u);
}

TEST_F(ChartPage, CopyAndPrint) {
  command("CopyChart")->trigger();
  const QImage copied = QApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), frame().size());

  // An ordinary print asks for the printer; cancelling prints nothing.
  const std::string pdf = f.dir / "chart.pdf";
  frame().SetPrintDialogRunner([](QPrinter&) { return false; });
  command("PrintChart")->trigger();
  EXPECT_FALSE(std::filesystem::exists(pdf));
  frame().SetPrintDialogRunner([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  command("PrintChart")->trigger();
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(Slurp(pdf).rfind("%PDF", 0), 0u);

  // "-P": printed once the window is idle; without the printer named, to a
  // PDF file beside the Main Logging Directory, and the error log says so.
  f.ctx().startup.auto_printer = "No AutoPrinter Set";
  f.ctx().auto_print_pending = true;
  frame().SetPrintDialogRunner([](QPrinter&) -> bool { throw std::logic_error("no dialog for an automatic print"); });
  w().IdleUpdate();
  EXPECT_FALSE(f.ctx().auto_print_pending);
  const auto printed = ListFiles(f.dir / "share/stallminder", "Stallminder Chart *.pdf");
  ASSERT_EQ(printed.size(), 1u);
  ASSERT_TRUE(f.ctx().error_log);
  EXPECT_NE(f.ctx().error_log->Lines().back().find("the chart was printed to " + f.dir.path()), std::string::npos);
}

// The preview shows the page as it will print, in the printer's
// orientation, from the tool bar and the pane's menu.
TEST_F(ChartPage, PrintPreviewShowsThePageInThePrintersOrientation) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Portrait);
  frame().SetPrinter(&printer);
  int pages = -1;
  QPageLayout::Orientation shown = QPageLayout::Landscape;
  bool painted = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* preview = qobject_cast<QPrintPreviewDialog*>(top); preview && preview->isVisible()) {
        if (auto* widget = preview->findChild<QPrintPreviewWidget*>()) {
          widget->updatePreview();
          pages = widget->pageCount();
          shown = widget->orientation();
        }
        painted = preview->printer()->outputFormat() == printer.outputFormat();
        preview->reject();
      }
  });
  command("PrintPreview")->trigger();
  frame().SetPrinter(nullptr);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(shown, QPageLayout::Portrait);
  EXPECT_TRUE(painted);
  EXPECT_TRUE(w().chart_bar()->actions().contains(command("PrintPreview")));
}

}  // namespace
}  // namespace sm::test
