// The points where the site logged nothing, marked in a strip above the
// panes: outages of every series the view reads, not the quarters a sparse
// logger leaves empty.
#include <gtest/gtest.h>

#include "chart_fixture.h"
#include "charts/site_silence.h"

namespace sm {
namespace {

class SiteSilence : public ::testing::Test, public test::ChartFixture {};

// The gap site's outage: 10:15 to 11:45 of its first day.
bool InGapSiteOutage(int row) { return row > 40 && row < 48; }

TEST_F(SiteSilence, OutagesOfEverySeriesReadAndTheDaysBeforeTheFirstRecord) {
  MakeGapSite();
  struct Case {
    const char* view;
    int days;
    int logged_from;  // the row of the site's first record
    bool outage_silent;
  } cases[] = {
      {"Temp", 2, 0, true},
      {"Temp", 4, 192, true},  // two days before the site began: silent
      // HOURLY logs through the outage as usual: the site was not silent.
      {"Gaps", 2, 0, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(OpenView(c.view, -1, c.days)) << c.view;
    const std::vector<uint8_t>& silent = graph->site_silent;
    ASSERT_EQ(silent.size(), static_cast<size_t>(96 * c.days)) << c.view;
    for (int p = 0; p < 96 * c.days; ++p) {
      const bool expected = p < c.logged_from || (c.outage_silent && InGapSiteOutage(p - c.logged_from));
      EXPECT_EQ(silent[static_cast<size_t>(p)], expected ? 1 : 0) << c.view << " " << c.days << " " << p;
    }
  }
}

TEST(SilentPoints, CoarsePointsAreSilentOnlyWhenAllTheirRowsAre) {
  // Every row of 12 logged but rows 2..8; a second series logged every
  // fourth row keeps the site logging through that outage, unless it loses
  // its records there too.
  const std::vector<uint8_t> quarterly = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1};
  const std::vector<uint8_t> hourly = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const std::vector<uint8_t> hourly_lost = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  using Statuses = std::vector<std::span<const uint8_t>>;
  struct Case {
    Statuses statuses;
    int rows_with_data, rows_per_point;
    std::vector<uint8_t> expected;
  } cases[] = {
      {{quarterly}, 12, 1, {0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
      {{quarterly}, 12, 4, {0, 1, 0}},  // rows 0..3, 4..7, 8..11
      {{quarterly}, 12, 3, {0, 1, 1, 0}},
      {{quarterly, hourly}, 12, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {{quarterly, hourly_lost}, 12, 1, {0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
      // Nothing is due after the newest data, and nothing read: no silence.
      {{quarterly}, 6, 1, {0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
      {{quarterly}, 6, 4, {0, 0, 0}},
      {{}, 12, 4, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SilentPoints(c.statuses, 12, c.rows_with_data, c.rows_per_point), c.expected)
        << c.statuses.size() << " series, " << c.rows_with_data << " rows with data, " << c.rows_per_point;
  }
  EXPECT_EQ(SilentRuns(std::vector<uint8_t>{1, 1, 0, 1, 0, 0, 1}),
            (std::vector<PointRun>{{0, 2}, {3, 4}, {6, 7}}));
}

}  // namespace
}  // namespace sm
