#include <gtest/gtest.h>

#include <cmath>

#include "core/files.h"
#include "logdata/log_time.h"
#include "logdata/range_load.h"
#include "logdata/range_load_state.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::Describe;
using test::MakeSite;
using test::Records;
using test::Utc;

// Two days of 5-minute records from 2024-03-01: Temp = minute of the day / 10,
// Fan logged every full hour only.
class RangeLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    site = MakeSite(t.dir, "P", Describe({{"Temp", "T1", 0x30, "C"}, {"Fan", "F1", 0x21, ""}}));
    for (int day = 0; day < 2; ++day) {
      std::vector<int64_t> times;
      std::vector<double> temp, fan;
      for (int k = 0; k < 288; ++k) {
        times.push_back(Utc(2024, 3, 1 + day) + k * 300);
        temp.push_back(k * 5 / 10.0);
        fan.push_back(k % 12 == 0 ? k / 12 : test::kNone);
      }
      site.WriteDay(Records(times, {{"T1", temp}, {"F1", fan}}));
    }
    mgr = std::make_unique<TMyLogMgr>(ctx, site.path, "P", std::vector<std::string>{}, false);
  }

  RangeRequest Request(TDateTime start, TDateTime end, int interval) {
    RangeRequest r;
    r.series = series;
    r.start = start;
    r.end = end;
    r.interval = interval;
    r.dump_name = "House 1";
    return r;
  }

  test::TestContext t;
  AppContext& ctx = *t.ctx;
  test::SiteFolder site;
  std::unique_ptr<TMyLogMgr> mgr;
  TDataSeries temp{.name = "temp", .prepared = true}, fan{.name = "FAN", .prepared = true};
  std::vector<TDataSeries*> series{&temp, &fan};
  const TDateTime march1 = EncodeDate(2024, 3, 1);
};

TEST_F(RangeLoadTest, FillsSeriesAndRowTimesAndCountsRowsAfterTheEnd) {
  RangeRequest r = Request(march1 + 0.7, march1 + 4.2, 900);  // whole days are taken
  LoadRange(ctx, *mgr, r);
  const RangeLoadState& s = RangeLoad(ctx);
  EXPECT_EQ(r.start, march1);
  EXPECT_EQ(r.end, march1 + 4);
  EXPECT_EQ(s.NumDays, 4);
  EXPECT_EQ(s.RowCount, 384);
  // The last record, 03-02 23:55, lies in the row of 03-03 00:00; the
  // rows after that one hold nothing.
  EXPECT_EQ(s.RowsAfterEnd, 191);
  EXPECT_EQ(s.RowsWithData, 193);
  ASSERT_EQ(s.RowTimes.size(), 384u);
  EXPECT_EQ(s.RowTimes[1], FromLogMillis(ToLogMillis(march1) + 900000));
  ASSERT_EQ(temp.values.size(), 384u);
  EXPECT_FALSE(temp.prepared);
  // Row 1 (00:00, 00:15]: the last record is 00:15 with 15 / 10.
  EXPECT_EQ(temp.values[1], 1.5f);
  EXPECT_EQ(temp.status[1], 1);
  // Fan logs hourly: row 4 (01:00) has a value, row 5 keeps it without one.
  EXPECT_EQ(fan.status[4], 1);
  EXPECT_EQ(fan.values[4], 1.0f);
  EXPECT_EQ(fan.status[5], 0);
  EXPECT_EQ(fan.values[5], 1.0f);
  EXPECT_EQ(temp.status[383], 0);
  EXPECT_EQ(t.ui.events.front(), "busy: on");
  EXPECT_EQ(t.ui.events[1], "status: Loading Data...");
  EXPECT_EQ(t.ui.busy_depth, 0);
  EXPECT_EQ(std::count(t.ui.events.begin(), t.ui.events.end(), "progress: 10/100"), 1);
}

TEST_F(RangeLoadTest, RowsPerDayFollowTheIntervalAndPartDaysLoadNothing) {
  // The records run to 03-02 23:55, which lies in the row of 03-03 00:00.
  struct Case {
    double start_offset, end_offset;
    int interval;
    int rows, with_data;
  } cases[] = {{0, 1, 900, 96, 96}, {0, 1, 600, 144, 144}, {0, 2, 3600, 48, 48}, {1, 3, 900, 192, 97},
               {0.1, 0.9, 900, 0, 0}, {2, 1, 900, 0, 0}, {0, 1, 86400 * 2, 0, 0}};
  for (const Case& c : cases) {
    RangeRequest r = Request(march1 + c.start_offset, march1 + c.end_offset, c.interval);
    LoadRange(ctx, *mgr, r);
    const RangeLoadState& s = RangeLoad(ctx);
    EXPECT_EQ(s.RowCount, c.rows) << c.interval << " " << c.end_offset;
    EXPECT_EQ(s.RowTimes.size(), static_cast<size_t>(c.rows));
    EXPECT_EQ(temp.values.size(), static_cast<size_t>(c.rows));
    EXPECT_EQ(s.RowsWithData, c.with_data) << c.interval << " " << c.start_offset << " to " << c.end_offset;
    EXPECT_EQ(s.RowsAfterEnd, c.rows - c.with_data);
  }
}

TEST_F(RangeLoadTest, TheRowHoldingTheLastRecordHasData) {
  // One day of quarter-hourly records, the last at 23:45.
  auto day = MakeSite(t.dir, "Q", Describe({{"Temp", "T1", 0x30, "C"}}));
  std::vector<int64_t> times;
  std::vector<double> values;
  for (int k = 0; k < 96; ++k) {
    times.push_back(Utc(2024, 3, 1) + k * 900);
    values.push_back(k);
  }
  day.WriteDay(Records(times, {{"T1", values}}));
  TMyLogMgr quarter(ctx, day.path, "Q", {}, false);
  struct Case {
    int days, interval, with_data;
  } cases[] = {
      {1, 900, 96},    // 23:45 is the last row, and it has its record
      {2, 900, 96},    // the next day's rows hold nothing
      {1, 300, 286},   // rows to 23:45; 23:50 and 23:55 come after it
      {1, 1800, 48},   // 23:45 lies in the next day's first row
      {2, 1800, 49},
      {1, 3600, 24},
  };
  for (const Case& c : cases) {
    RangeRequest r = Request(march1, march1 + c.days, c.interval);
    LoadRange(ctx, quarter, r);
    const RangeLoadState& s = RangeLoad(ctx);
    EXPECT_EQ(s.RowsWithData, c.with_data) << c.days << " days at " << c.interval;
    EXPECT_EQ(s.RowsAfterEnd, s.RowCount - c.with_data);
  }
  RangeRequest r = Request(march1, march1 + 1, 900);
  LoadRange(ctx, quarter, r);
  EXPECT_EQ(temp.values[95], 95.0f);
  EXPECT_EQ(temp.status[95], 1);
}

TEST_F(RangeLoadTest, ALoadOverTheBoundIsRefusedWithAMessage) {
  // 600 days of one-second rows: 51,840,000 rows of two series.
  RangeRequest r = Request(march1, march1 + 600, 1);
  try {
    LoadRange(ctx, *mgr, r);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "The range of 600 days at 1 seconds is too long to load: more than 50000000 values");
  }
  EXPECT_EQ(t.ui.busy_depth, 0);
  // Far-fetched dates are refused the same way, without overflow.
  RangeRequest far = Request(-1e9, 1e9, 900);
  EXPECT_THROW(LoadRange(ctx, *mgr, far), std::runtime_error);
}

TEST_F(RangeLoadTest, DayStartAndDisplayTimeOffsetShiftTheRows) {
  RangeLoad(ctx).DisplayTimeOffset = -5.0 / 24;  // GMTOffset -5 with UseLogTime off
  RangeRequest r = Request(march1, march1 + 1, 900);
  r.day_start = 0.25;
  LoadRange(ctx, *mgr, r);
  EXPECT_EQ(r.start, march1 + 0.25);
  const RangeLoadState& s = RangeLoad(ctx);
  EXPECT_NEAR(s.RowTimes[0], march1 + 0.25, 1e-9);
  // Row 0 shows 06:00 and holds the library's row at 11:00 (UTC), whose
  // last record is 11:00: 660 / 10.
  EXPECT_EQ(temp.values[0], 66.0f);
  // The library's data end at 03-02 23:55 UTC is 18:55 in display time.
  RangeRequest late = Request(march1 + 1, march1 + 2, 900);
  LoadRange(ctx, *mgr, late);
  EXPECT_EQ(s.RowsAfterEnd, 19);  // 19:15 to 23:45; the 19:00 row holds the 18:55 record
}

// A counter's increments need the reading before the load and where in its
// row each record lies: the load gives both for series read as counters.
TEST_F(RangeLoadTest, ACounterGetsTheRecordBeforeTheLoadAndItsRecordsPlaces) {
  temp.counter = true;
  struct Case {
    TDateTime start;
    double day_start;
    bool found;
    double position;  // in rows before row 0
    float value;      // minute of the day / 10
    float lag_row1;   // how far before row 1's time its record lies, in rows
  } cases[] = {
      // 03-02 00:00: row 0 holds (23:45, 00:00]; the record before is 23:45.
      {march1 + 1, 0, true, -1, 1425 / 10.0f, 0},
      // Rows at hh:06: the record before (23:51) is 23:50; row 1 (00:21) holds 00:20.
      {march1 + 1, 6 / 1440.0, true, -16.0 / 15, 1430 / 10.0f, 1 / 15.0f},
      // Two days after the data: the last record, 03-02 23:55, from the file before.
      {march1 + 4, 0, true, -(2 * 1440 + 5) / 15.0, 1435 / 10.0f, 0},
      // Before any record, and further than the look-back after the last.
      {march1, 0, false, 0, 0, 0},
      {march1 + 2 + kRecordBeforeLookBackDays, 0, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    RangeRequest r = Request(c.start, c.start + 1, 900);
    r.day_start = c.day_start;
    LoadRange(ctx, *mgr, r);
    ASSERT_EQ(temp.record_before.has_value(), c.found) << c.start;
    ASSERT_EQ(temp.record_lags.size(), 96u);
    EXPECT_TRUE(fan.record_lags.empty());
    EXPECT_FALSE(fan.record_before);
    if (!c.found) continue;
    EXPECT_NEAR(temp.record_before->position, c.position, 1e-6) << c.start;
    EXPECT_EQ(temp.record_before->value, c.value) << c.start;
    if (temp.status[1] == 1) {
      EXPECT_NEAR(temp.record_lags[1], c.lag_row1, 1e-5) << c.start;
    }
  }
}

TEST_F(RangeLoadTest, RowsDumpWithTheLetterX) {
  ctx.command_line.rows_dump = true;
  RangeRequest r = Request(march1, march1 + 1, 3600);
  LoadRange(ctx, *mgr, r, [&] { temp.prepared = true; });
  EXPECT_TRUE(temp.prepared);
  auto lines = ReadLines(site.path + "House 1.csv");
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], ",temp,FAN");
  EXPECT_EQ(lines[1], "2024-03-01,0,0");  // midnight's own record, time left out
  EXPECT_EQ(lines[2], "\"2024-03-01 01:00:00\",6,1");
  RangeRequest before = Request(march1 - 1, march1, 3600);
  LoadRange(ctx, *mgr, before);
  EXPECT_EQ(ReadLines(site.path + "House 1.csv")[1], "2024-02-29,X0,X0");
}

TEST_F(RangeLoadTest, AManagerWithoutSourcesFailsAndEndsTheBusyDisplay) {
  TMyLogMgr empty(ctx, t.dir / "none", "none", {}, true);
  RangeRequest r = Request(march1, march1 + 1, 900);
  try {
    LoadRange(ctx, empty, r);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Empty data-source");
  }
  EXPECT_EQ(t.ui.busy_depth, 0);
  EXPECT_EQ(t.ui.events.back(), "progress: 0/100");
}

}  // namespace
}  // namespace sm
