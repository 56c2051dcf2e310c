// A day's figure does not depend on where the load that computes it
// starts: a counter's first increment and an outage's spread come from the
// records before the load as they do inside a longer one.
#include <gtest/gtest.h>

#include <optional>

#include "airspace/batches.h"
#include "airspace/report.h"
#include "core/comma_text.h"
#include "core/datetime.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "report_fixture.h"

namespace sm {
namespace {

constexpr int kDays = 12;
// A water meter counting 10 every 5 minutes from day 0 00:00; the logger is
// down from day 4 14:10 until day 6 09:55 (its last record before is 14:05).
constexpr int kOutageFrom = 4 * 1440 + 14 * 60 + 10, kOutageTo = 6 * 1440 + 9 * 60 + 55;

class LoadStartTest : public ::testing::Test, protected test::ReportFixture {
 protected:
  void SetUp() override {
    std::string csv = "DATE,TIME,W\r\n";
    for (int m = 0; m < kDays * 1440; m += 5)
      if (m < kOutageFrom || m >= kOutageTo)
        csv += FormatDateTime("yyyy-mm-dd,hh:nn", first_day + m / 1440.0, FixedFormats()) + "," +
               std::to_string(10 * (m / 5)) + "\r\n";
    ImportSite(csv, kDays);
  }

  std::unique_ptr<TSite> OpenWithLiveStart(int day) {
    SiteIni("ReportCols=Water\r\n[Airspaces]\r\n1=House(H)\r\n[Report Columns]\r\nWater=@TOTAL(^W)[1]\r\n");
    UserIni("[House]\r\nLiveBatchStart=" + std::to_string(kFirstDay + day) + "\r\n");
    return Open();
  }

  // The day figures of a batch from `from` to `to` (days of the site), by
  // day: none where the cell is empty (a day without a record).
  std::vector<std::optional<double>> BatchDays(TAirspace& house, int from, int to) {
    EXPECT_TRUE(DefineBatch(house, kFirstDay + from, kFirstDay + to));
    std::vector<std::optional<double>> days(static_cast<size_t>(from));
    const auto lines = ReadLines(folder + "/batches/H" + std::to_string(kFirstDay + from) + ".bch");
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> cells = SplitCommaText(lines[i]);
      double v;
      days.push_back(cells.size() > 1 && TryParseDouble(cells[1], v) ? std::optional<double>(v) : std::nullopt);
    }
    return days;
  }
};

// The meter's true use on day d: its rows at 15 minutes count the steps that
// end in (d - 1 23:45, d 23:45]; the steps across the outage were measured
// all the same, when the logger came back.
double TrueUse(int d) {
  double use = 0;
  for (int m = 5; m < kDays * 1440; m += 5)
    if (m > d * 1440 - 15 && m <= d * 1440 + 1425) use += 10;
  return use;
}

TEST_F(LoadStartTest, EveryLoadStartGivesTheDaysTheirFiguresOfALongerLoad) {
  auto site = OpenWithLiveStart(1);
  TAirspace& house = *site->airspaces[0];
  const auto longer = BatchDays(house, 1, 10);
  // Before, at and inside the outage, the day the logger came back, after.
  for (int start : {3, 4, 5, 6, 7}) {
    const auto days = BatchDays(house, start, 10);
    ASSERT_EQ(days.size(), longer.size());
    for (int d = start; d <= 10; ++d) {
      const size_t i = static_cast<size_t>(d);
      EXPECT_EQ(days[i].has_value(), longer[i].has_value()) << "load from day " << start << ", day " << d;
      if (!days[i] || !longer[i]) continue;
      EXPECT_NEAR(*days[i], *longer[i], 0.01) << "load from day " << start << ", day " << d;
      EXPECT_NEAR(*days[i], TrueUse(d), 0.05) << "load from day " << start << ", day " << d;
    }
  }
  // Day 5 holds no record: no figure, in any load.
  EXPECT_FALSE(longer[5]);
  EXPECT_TRUE(longer[4] && longer[6]);
}

TEST_F(LoadStartTest, ALiveBatchStartingWhenTheLoggerCameBackCountsItsFirstDay) {
  // The report's load starts at the live batch's start, day 6.
  auto site = OpenWithLiveStart(6);
  TAirspace& house = *site->airspaces[0];
  ComputeReport(house);
  const TView& batch = *house.views.back();
  ASSERT_EQ(batch.kind, 1);
  EXPECT_EQ(batch.start, kFirstDay + 6);
  const int last = static_cast<int>(Truncate(batch.end)) - kFirstDay - 1;
  double sum = 0;
  for (int d = 6; d <= last; ++d) sum += TrueUse(d);
  const std::string expected = FormatSignificant5(sum / (last - 5), 1);
  EXPECT_EQ(batch.value_texts.at(0), expected);

  const auto longer = BatchDays(house, 1, last);
  double longer_sum = 0;
  for (int d = 6; d <= last; ++d) longer_sum += longer[static_cast<size_t>(d)].value_or(-1e9);
  EXPECT_EQ(FormatSignificant5(longer_sum / (last - 5), 1), expected);
}

}  // namespace
}  // namespace sm
