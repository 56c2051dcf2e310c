// Rows that do not each hold a record of their own: loggers slower than the
// rows, outages, probes that fall silent. Figures worked out by small loops
// over the records themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "expr/record_spacing.h"
#include "expr_fixture.h"

namespace sm {
namespace {

using Row = test::FakeAirspace::Row;

// Rows as the range load gives them: a row without a record carries the
// last value logged before it (0 before the first record).
std::vector<Row> Carried(int rows, const std::function<std::optional<float>(int)>& record) {
  std::vector<Row> out;
  float last = 0;
  for (int r = 0; r < rows; ++r) {
    std::optional<float> v = record(r);
    if (v) last = *v;
    out.push_back({last, v.has_value()});
  }
  return out;
}

float Eval(test::FakeAirspace& air, const std::string& text, bool* valid_out = nullptr) {
  auto tree = air.Build(text);
  EXPECT_TRUE(tree) << text;
  if (!tree) return NAN;
  bool valid = true;
  float v = tree->EvalFirst(valid);
  if (valid_out) *valid_out = valid;
  return v;
}

// An hourly rain gauge and an hourly fan read at 15-minute and at hourly
// rows: the same day total, mean and run time, each record counted once.
TEST(SparseRows, DayFiguresDoNotDependOnTheRowsPerRecord) {
  auto rain = [](int hour) { return static_cast<float>(hour % 5) * 0.1f; };  // mm in the hour
  auto fan = [](int hour) { return hour < 12 ? 100.0f : 25.0f; };            // % of the hour it ran
  double true_total = 0, true_hours = 0;
  for (int h = 0; h < 24; ++h) {
    true_total += rain(h);
    true_hours += fan(h) / 100;
  }
  for (int interval : {900, 1800, 3600}) {
    test::FakeAirspace air;
    air.load_interval = interval;
    const int per_hour = 3600 / interval;
    auto hourly = [&](auto f) {
      return Carried(24 * per_hour, [&](int r) { return r % per_hour == 0 ? std::optional<float>(f(r / per_hour)) : std::nullopt; });
    };
    air.AddSeries("RAIN", "N", hourly(rain));
    air.AddSeries("FAN", "N", hourly(fan));
    EXPECT_NEAR(Eval(air, "@DAILYTOT(RAIN)"), true_total, 1e-4) << interval;
    EXPECT_NEAR(Eval(air, "@TOTAL(RAIN)"), true_total, 1e-4) << interval;
    EXPECT_NEAR(Eval(air, "@DAILYMEAN(RAIN)"), true_total / 24, 1e-5) << interval;
    // 12 h at 100 % and 12 h at 25 %: 15 h.
    EXPECT_NEAR(Eval(air, "@RUNTIME(FAN)"), true_hours, 1e-4) << interval;
    EXPECT_FLOAT_EQ(true_hours, 15);
  }

  // A logger dead all day after its last reading of 66 %: nothing ran that
  // anyone measured, and nothing fell.
  test::FakeAirspace dead;
  dead.AddSeries("FAN", "N", Carried(96, [](int) { return std::nullopt; }));
  std::fill(dead.series["FAN"]->values.begin(), dead.series["FAN"]->values.end(), 66.0f);
  bool valid = true;
  EXPECT_EQ(Eval(dead, "@RUNTIME(FAN)", &valid), 0);
  EXPECT_FALSE(valid);
  EXPECT_EQ(Eval(dead, "@DAILYTOT(FAN)", &valid), 0);
  EXPECT_FALSE(valid);
}

// Day lines stand on every day that holds a record of what they read,
// whatever its last row holds; a day without one has no value.
TEST(SparseRows, DayFunctionsAreValidOnEveryDayWithARecord) {
  test::FakeAirspace air;
  air.num_days = 3;
  // Day 0 quiet from 23:35 (its last row has no record), day 1 hourly, day 2 silent.
  air.AddSeries("T", "N", Carried(3 * 96, [](int r) -> std::optional<float> {
    if (r < 96) return r < 94 ? std::optional<float>(20) : std::nullopt;
    if (r < 192) return r % 4 == 0 ? std::optional<float>(22) : std::nullopt;
    return std::nullopt;
  }));
  for (const char* text : {"@DAILYMEAN(T)", "@DAILYTOT(T)"}) {
    auto tree = air.Build(text);
    test::RowResult rows = test::EvalRows(*tree, 3 * 96);
    for (int r = 0; r < 3 * 96; ++r) EXPECT_EQ(rows.valid[static_cast<size_t>(r)], r < 192) << text << " row " << r;
  }
  test::RowResult mean = test::EvalRows(*air.Build("@DAILYMEAN(T)"), 3 * 96);
  EXPECT_EQ(mean.values[95], 20);
  EXPECT_EQ(mean.values[100], 22);
  test::RowResult total = test::EvalRows(*air.Build("@DAILYTOT(T)"), 3 * 96);
  EXPECT_EQ(total.values[0], 94 * 20);
  EXPECT_EQ(total.values[191], 24 * 22);
}

// Two probes silent for the same two hours: the mean of what they logged,
// not of invented zeros.
TEST(SparseRows, CombineWithoutAnyValueHasNone) {
  test::FakeAirspace air;
  auto probe = [](float base) {
    return Carried(96, [base](int r) -> std::optional<float> {
      if (r >= 40 && r < 48) return std::nullopt;
      return base + (r % 2 ? 1.0f : -1.0f);
    });
  };
  air.AddSeries("P1", "N", probe(24));
  air.AddSeries("P2", "N", probe(26));
  double sum = 0;
  int count = 0;
  for (int r = 0; r < 96; ++r)
    if (r < 40 || r >= 48) {
      sum += (24 + 26 + 2 * (r % 2 ? 1.0 : -1.0)) / 2.0;
      ++count;
    }
  EXPECT_NEAR(Eval(air, "@AVE(@COMBINE(P1,P2))"), sum / count, 1e-4);
  EXPECT_NEAR(sum / count, 25, 1e-9);  // an invented 0 for two hours gave 22.92
  test::RowResult rows = test::EvalRows(*air.Build("@COMBINE(P1,P2)"), 96);
  EXPECT_FALSE(rows.valid[40]);
  EXPECT_TRUE(rows.valid[39]);
}

TEST(SparseRows, ExtremesStartFromARecord) {
  test::FakeAirspace air;
  // Row 0 carries 0 from before any record (a wind speed's first day).
  air.AddSeries("W", "N", Carried(96, [](int r) -> std::optional<float> {
    return r < 5 ? std::nullopt : std::optional<float>(3 + r % 7);
  }));
  air.AddSeries("E", "N", Carried(96, [](int) { return std::nullopt; }));
  EXPECT_EQ(Eval(air, "@MIN(W)"), 3);
  EXPECT_EQ(Eval(air, "@MAX(W)"), 9);
  bool valid = true;
  EXPECT_EQ(Eval(air, "@MIN(E)", &valid), 0);
  EXPECT_FALSE(valid);
}

// A water meter counting 30 a row; the logger is silent for all of day 1.
// The whole increase across the outage is spread over its rows.
TEST(SparseRows, ACountersIncreaseAcrossAnOutageIsSpreadOverItsRows) {
  for (const char* kind : {"N", "A"}) {
    test::FakeAirspace air;
    air.num_days = 3;
    air.AddSeries("WATER", kind, Carried(3 * 96, [](int r) -> std::optional<float> {
      if (r >= 96 && r < 192) return std::nullopt;
      return static_cast<float>(1000 + 30 * r);
    }));
    test::RowResult total = test::EvalRows(*air.Build("@DAILYTOT(^WATER)"), 3 * 96);
    EXPECT_EQ(total.values[0], 95 * 30) << kind;  // the first record's increase is unknown
    EXPECT_EQ(total.values[100], 96 * 30) << kind;
    EXPECT_EQ(total.values[200], 96 * 30) << kind;
    EXPECT_TRUE(total.valid[100]) << kind;
    // The shares are values of the counter, but no records: a plain read of
    // the same series has none there.
    const TDataSeries& data = *air.series["WATER"];
    EXPECT_EQ(data.status[150], kCounterShare);
    EXPECT_FALSE(test::EvalRows(*air.Build("WATER"), 192).valid[150]);
  }

  // A meter counting 2 a minute, records every 5 minutes, silent from row 40
  // (its last record 10 minutes before that row's time) to row 60 (its
  // record there 5 minutes early); the load also gave the reading before row
  // 0, at 23:45. The outage's increase is spread from the last record's own
  // time to the next one's, so every row holds its 30 and row 0 its
  // increment from the reading before.
  {
    test::FakeAirspace air;
    std::vector<Row> rows;
    for (int r = 0; r < 96; ++r) {
      const bool silent = r > 40 && r < 60;
      const float minutes = 15.0f * r - (r == 40 ? 10 : r == 60 ? 5 : 0);
      rows.push_back({1000 + 2 * minutes, !silent});
    }
    air.AddSeries("WATER", "N", Carried(96, [&](int r) {
      return rows[static_cast<size_t>(r)].valid ? std::optional<float>(rows[static_cast<size_t>(r)].value) : std::nullopt;
    }));
    TDataSeries& data = *air.series["WATER"];
    data.record_lags.assign(96, 0.0f);
    data.record_lags[40] = 10 / 15.0f;
    data.record_lags[60] = 5 / 15.0f;
    data.record_before = RecordBeforeLoad{-1, 1000 - 30};
    test::RowResult counted = test::EvalRows(*air.Build("^WATER"), 96);
    for (int r = 0; r < 96; ++r) {
      const float expected = r == 60 ? 20 : r == 61 ? 40 : 30;
      EXPECT_NEAR(counted.values[static_cast<size_t>(r)], expected, 1e-3) << r;
      EXPECT_TRUE(counted.valid[static_cast<size_t>(r)]) << r;
    }
    EXPECT_NEAR(test::EvalRows(*air.Build("@DAILYTOT(^WATER)"), 96).values[0], 96 * 30, 0.01);
  }

  // An hourly meter's rows between its records are its own rhythm, not an
  // outage: each record keeps its whole hour.
  test::FakeAirspace hourly;
  hourly.AddSeries("WATER", "N", Carried(96, [](int r) -> std::optional<float> {
    return r % 4 == 0 ? std::optional<float>(static_cast<float>(10 * r)) : std::nullopt;
  }));
  test::RowResult rows = test::EvalRows(*hourly.Build("^WATER"), 9);
  EXPECT_EQ(rows.values, (std::vector<float>{0, 0, 0, 0, 40, 0, 0, 0, 40}));
  EXPECT_EQ(rows.valid, (std::vector<bool>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
}

TEST(SparseRows, SpacingIsMeasuredOverRunsOfRecords) {
  // A record every 20 minutes lands in 15-minute rows 0, 2, 3, 4, 6, 7, 8 ...
  std::vector<int> twenty;
  for (int m = 0; m < 24 * 60; m += 20) twenty.push_back((m + 14) / 15);
  struct Case {
    std::vector<int> rows;
    double spacing;
    std::vector<int> gaps_not_outages, outages;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1, {1}, {2, 3}},
      {{0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52}, 4, {4, 5, 6}, {7, 8}},
      {{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26}, 2, {2, 3}, {4}},
      {twenty, 4.0 / 3, {1, 2}, {3, 4}},
      {{7}, 1, {1}, {2}},
  };
  for (const Case& c : cases) {
    const RecordSpacing s = SpacingOfRows(c.rows);
    EXPECT_NEAR(s.rows, c.spacing, 1e-9) << c.rows.size();
    for (int g : c.gaps_not_outages) EXPECT_FALSE(s.Outage(g)) << c.spacing << " gap " << g;
    for (int g : c.outages) EXPECT_TRUE(s.Outage(g)) << c.spacing << " gap " << g;
  }
}

}  // namespace
}  // namespace sm
