// A throwaway database on the PostgreSQL server that libpq's environment
// names (scripts/test runs every test inside pg_virtualenv), and a site
// written as data files directly, so every record is known by hand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fleet/pg_connection.h"
#include "site_fixture.h"

namespace sm::test {

// A database of its own, dropped afterwards. Without a server the test is
// skipped, unless SM_REQUIRE_POSTGRES is set (scripts/test sets it).
class TestDatabase {
 public:
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  bool available() const { return !name_.empty(); }
  const std::string& why_not() const { return why_not_; }
  const std::string& name() const { return name_; }
  std::string conninfo() const { return "dbname=" + name_; }
  // Runs SQL as the server's superuser in this database.
  QueryRows Query(const std::string& sql);
  // Every row of a query joined into one text, for comparing databases.
  std::string Dump(const std::string& sql);

 private:
  std::string name_;
  std::string why_not_;
};

// Records every 15 minutes of one UTC day, `from` to `to` (record indices
// 0..95), each series' value given by `value(series, index)`.
struct DaySeries {
  std::string id;
  std::function<double(int index)> value;
};
std::string DayFileBytes(int64_t unix_day, int from, int to, const std::vector<DaySeries>& series);

// The site "Farm" in home/sites: series T1 (temperature) and W (a water
// meter), report columns Temp=@AVE(T1) and Water=@TOTAL(^W), registered.
class FleetSiteFixture : public SiteFixture {
 public:
  FleetSiteFixture();
  std::string folder;
  // Writes the data file of a day holding records from..to.
  std::string WriteDay(int64_t unix_day, int from = 0, int to = 95);
  // 2026-12-01 as a UTC day since 1970.
  static int64_t FirstDay();
  // T1 on day k at record i, and W's reading (one litre a quarter hour).
  static double Temperature(int64_t day, int i) { return 20 + static_cast<double>(day - FirstDay()) + (i % 4) * 0.25; }
  static double Meter(int64_t day, int i) { return static_cast<double>((day - FirstDay()) * 96 + i); }
};

// Names, sizes and stamps of every file under a folder.
std::string FolderSnapshot(const std::string& folder);

}  // namespace sm::test
