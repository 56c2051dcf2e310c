#include <gtest/gtest.h>

#include "core/files.h"
#include "fleet/fleet_sync.h"
#include "fleet_fixture.h"

namespace sm {
namespace {

class FleetSyncTest : public test::FleetSiteFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL server: " << db.why_not();
  }

  // Syncs every registered site into `target`; the outcomes in order.
  std::vector<SiteSyncOutcome> Sync(test::TestDatabase& target, std::function<bool()> cancelled = {}) {
    std::vector<SiteSyncOutcome> outcomes;
    SyncFleet(ctx, PrepareFleetSync(ctx, target.conninfo(), {}), cancelled,
              [&](const SiteSyncOutcome& o) { outcomes.push_back(o); });
    return outcomes;
  }

  static constexpr const char* kRecords = "SELECT time, site, series, value FROM sm_records ORDER BY 1, 2, 3";
  static constexpr const char* kDayValues =
      "SELECT day, site, airspace, item, value, valid FROM sm_day_values ORDER BY 1, 2, 3, 4";

  test::TestDatabase db;
};

TEST_F(FleetSyncTest, FirstSyncMirrorsRecordsAndDayValuesAndASecondChangesNothing) {
  const int64_t d0 = FirstDay();
  // Day 0 in two files; the later one repeats 11:45 with another reading,
  // which wins as it does in every reading of the site.
  WriteDay(d0, 0, 47);
  std::string later = test::DayFileBytes(d0, 47, 95, {{"T1", [&](int i) { return i == 47 ? 99.0 : Temperature(d0, i); }},
                                                      {"W", [&](int i) { return Meter(d0, i); }}});
  home.Write("sites/Farm/Farm-2026-12-01-1145.smd", later);
  WriteDay(d0 + 1);
  WriteDay(d0 + 2);

  auto first = Sync(db);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].failure, "");
  EXPECT_EQ(first[0].result.files, 4u);
  EXPECT_EQ(first[0].result.records, 3u * 96 * 2);

  auto one = [&](const std::string& sql) { return db.Query(sql).rows.at(0).at(0); };
  EXPECT_EQ(one("SELECT count(*) FROM sm_records"), "576");
  EXPECT_EQ(one("SELECT value FROM sm_records WHERE series = 'T1' AND time = '2026-12-01 11:45:00+00'"), "99");
  EXPECT_EQ(one("SELECT value FROM sm_records WHERE series = 'T1' AND time = '2026-12-02 00:15:00+00'"), "21.25");
  EXPECT_EQ(one("SELECT value FROM sm_records WHERE series = 'W' AND time = '2026-12-03 23:45:00+00'"), "287");
  EXPECT_EQ(one("SELECT DISTINCT site FROM sm_records"), "Farm");

  // Temp: the day's mean of 20+k, +0.25, +0.5, +0.75 (day 0 with one reading
  // of 99 in place of 20.75); Water: a litre a quarter hour, 96 a day once
  // the meter's reading before the day is known.
  const std::string day0_temp = std::to_string((20.375 * 96 - 20.75 + 99) / 96);
  auto rows = db.Query(kDayValues).rows;
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0][0] + " " + rows[0][3], "2026-12-01 Temp");
  EXPECT_NEAR(std::stod(rows[0][4]), std::stod(day0_temp), 1e-4);
  EXPECT_EQ(rows[2][0] + " " + rows[2][2] + " " + rows[2][3] + " " + rows[2][4] + " " + rows[2][5],
            "2026-12-02 House Temp 21.375 t");
  EXPECT_EQ(rows[3][0] + " " + rows[3][3] + " " + rows[3][4], "2026-12-02 Water 96");
  EXPECT_EQ(rows[5][0] + " " + rows[5][3] + " " + rows[5][4], "2026-12-03 Water 96");

  // Nothing new: nothing sent, nothing written.
  const std::string records = db.Dump(kRecords), days = db.Dump(kDayValues);
  const std::string stamp = one("SELECT synced FROM sm_sites");
  auto second = Sync(db);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].failure, "");
  EXPECT_EQ(second[0].result.files + second[0].result.records + second[0].result.day_values, 0u);
  EXPECT_EQ(db.Dump(kRecords), records);
  EXPECT_EQ(db.Dump(kDayValues), days);
  EXPECT_EQ(one("SELECT synced FROM sm_sites"), stamp);
  EXPECT_EQ(one("SELECT count(*) FROM pg_inherits WHERE inhparent = 'sm_record_data'::regclass"), "1");
}

// A day that grows is merged, and the next day's counter figure follows:
// the mirror then equals one made from scratch of the same files.
TEST_F(FleetSyncTest, AGrownDayIsMergedAndTheMirrorEqualsAFreshOne) {
  const int64_t d0 = FirstDay();
  // 2026-11-30 lies in another month: a second partition.
  WriteDay(d0 - 1);
  std::string half = WriteDay(d0, 0, 47);
  ASSERT_EQ(Sync(db).at(0).failure, "");
  EXPECT_EQ(db.Query("SELECT value FROM sm_day_values WHERE day = '2026-12-01' AND item = 'Water'").rows.at(0).at(0),
            "48");

  // The rest of day 0 arrives in its file; days 1 and 2 come new.
  DeleteFile(half);
  WriteDay(d0);
  WriteDay(d0 + 1);
  WriteDay(d0 + 2);
  auto grown = Sync(db);
  ASSERT_EQ(grown.at(0).failure, "");
  EXPECT_EQ(grown[0].result.files, 3u);

  test::TestDatabase fresh;
  ASSERT_EQ(Sync(fresh).at(0).failure, "");
  EXPECT_EQ(db.Dump(kRecords), fresh.Dump(kRecords));
  EXPECT_EQ(db.Dump(kDayValues), fresh.Dump(kDayValues));
  EXPECT_EQ(db.Query("SELECT value FROM sm_day_values WHERE day = '2026-12-01' AND item = 'Water'").rows.at(0).at(0),
            "96");
  EXPECT_EQ(db.Query("SELECT count(*) FROM sm_records").rows.at(0).at(0), std::to_string(4 * 96 * 2));
  EXPECT_EQ(db.Query("SELECT count(*) FROM pg_inherits WHERE inhparent = 'sm_record_data'::regclass").rows.at(0).at(0),
            "2");

  // A changed report column replaces the site's day values.
  home.Write("sites/Farm/site.ini",
             "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=Peak\r\n"
             "[Report Columns]\r\nPeak=@MAX(T1)[1]\r\n");
  auto redefined = Sync(db);
  ASSERT_EQ(redefined.at(0).failure, "");
  EXPECT_EQ(redefined[0].result.records, 0u);
  EXPECT_EQ(db.Dump("SELECT DISTINCT item FROM sm_day_values"), "Peak|\n");
  EXPECT_EQ(db.Query("SELECT value FROM sm_day_values WHERE day = '2026-12-03'").rows.at(0).at(0), "22.75");
}

// Each site is one transaction: a sync stopped halfway leaves nothing of
// the site behind, and the next run sends it whole.
TEST_F(FleetSyncTest, AStoppedSiteLeavesTheDatabaseAsBeforeAndTheNextRunCompletesIt) {
  for (int64_t d = 0; d < 3; ++d) WriteDay(FirstDay() + d);
  int asked = 0;
  auto stopped = Sync(db, [&] { return ++asked > 3; });
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_NE(stopped[0].failure, "");
  EXPECT_EQ(db.Query("SELECT count(*) FROM sm_sites").rows.at(0).at(0), "0");
  EXPECT_EQ(db.Query("SELECT count(*) FROM sm_record_data").rows.at(0).at(0), "0");

  auto again = Sync(db);
  ASSERT_EQ(again.at(0).failure, "");
  EXPECT_EQ(again[0].result.files, 3u);
  EXPECT_EQ(db.Query("SELECT count(*) FROM sm_records").rows.at(0).at(0), "576");
}

TEST_F(FleetSyncTest, RefusesADatabaseThatIsNotOursOrNewer) {
  WriteDay(FirstDay());
  struct Case {
    const char* sql;
    const char* says;
  };
  for (const Case& c : {Case{"CREATE TABLE sm_records (x integer)", "already holds sm_records that this program did not make"},
                        Case{"CREATE TABLE sm_schema (note text)", "sm_schema that this program did not make"}}) {
    test::TestDatabase other;
    other.Query(c.sql);
    try {
      Sync(other);
      ADD_FAILURE() << c.sql;
    } catch (const FleetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    // Nothing of ours was made beside it.
    EXPECT_EQ(other.Query("SELECT count(*) FROM pg_tables WHERE tablename LIKE 'sm\\_%'").rows.at(0).at(0), "1");
  }
  ASSERT_EQ(Sync(db).at(0).failure, "");
  db.Query("UPDATE sm_schema SET version = 2");
  try {
    Sync(db);
    ADD_FAILURE() << "a newer schema was taken";
  } catch (const FleetError& e) {
    EXPECT_NE(std::string(e.what()).find("schema version 2, newer than this program's 1"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace sm
