/*
 * Helpers for fleet tests, each working on its own. TestDatabase makes a uniquely named PostgreSQL
 * database for each instance and drops it on destruction. DayFileBytes encodes a run of 15-minute
 * records, and FleetSiteFixture writes and registers a one-logger site that uses it.
 * FolderSnapshot lists every path with its size and modification time, so two snapshots show
 * whether anything was written.
 */
#include "fleet_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "core/datetime.h"
#include "logdata/data_file.h"
#include "logdata/data_file_name.h"
#include "site/site_registration.h"

namespace sm::test {
namespace {

// The server's own database, to make and drop ours from.
PgConnection Admin() { return PgConnection("dbname=postgres"); }

}  // namespace

TestDatabase::TestDatabase() {
  static std::atomic<int> count{0};
  // The process id keeps parallel test processes apart, and the counter keeps instances within one
  // process apart.
  const std::string name = "sm_test_" + std::to_string(::getpid()) + "_" + std::to_string(count++);
  try {
    PgConnection admin = Admin();
    // Drops any database left under the same name by an earlier process.
    admin.Execute("DROP DATABASE IF EXISTS " + name);
    admin.Execute("CREATE DATABASE " + name);
    name_ = name;
  } catch (const std::exception& e) {
    // On failure name_ stays empty and the reason is kept. The error is rethrown only when
    // SM_REQUIRE_POSTGRES is set.
    why_not_ = e.what();
    if (std::getenv("SM_REQUIRE_POSTGRES")) throw;
  }
}

TestDatabase::~TestDatabase() {
  if (name_.empty()) return;
  try {
    // WITH (FORCE) drops the database even while connections remain. Errors are swallowed because
    // a destructor must not throw.
    Admin().Execute("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
  }
}

// Opens a new connection for every query.
QueryRows TestDatabase::Query(const std::string& sql) { return PgConnection(conninfo()).Query(sql); }

// Each field is followed by "|" and each row ends with a newline, so results compare as plain
// text.
std::string TestDatabase::Dump(const std::string& sql) {
  std::string out;
  for (const auto& row : Query(sql).rows) {
    for (const std::string& field : row) out += field + "|";
    out += "\n";
  }
  return out;
}

std::string DayFileBytes(int64_t unix_day, int from, int to, const std::vector<DaySeries>& series) {
  DataRecords records;
  // Record times run from `from` to `to` inclusive, 900 s apart from the day's midnight. For
  // example, 0 to 95 gives all 96 records, each marked present.
  for (int i = from; i <= to; ++i) records.times.push_back(unix_day * 86400 + i * 900);
  for (const DaySeries& s : series) {
    DataColumn column;
    column.id = s.id;
    for (int i = from; i <= to; ++i) {
      column.values.push_back(s.value(i));
      column.present.push_back(1);
    }
    records.columns.push_back(std::move(column));
  }
  return EncodeDataFile(records);
}

FleetSiteFixture::FleetSiteFixture() {
  folder = home / "sites/Farm";
  home.Write("sites/Farm/site.ini",
             "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=Temp,Water\r\n"
             "[Report Columns]\r\nTemp=@AVE(T1)[2]\r\nWater=@TOTAL(^W)[0]\r\n");
  home.Write("sites/Farm/Farm.ste", "Logger,Farm\r\nSeries,T1,T1,0x30,degC\r\nSeries,W,W,0x30,l\r\n");
  RegisterSite(ctx, folder);
}

int64_t FleetSiteFixture::FirstDay() { return static_cast<int64_t>(EncodeDate(2026, 12, 1)) - 25569; }

std::string FleetSiteFixture::WriteDay(int64_t unix_day, int from, int to) {
  std::string bytes = DayFileBytes(unix_day, from, to,
                                   {{"T1", [&](int i) { return Temperature(unix_day, i); }},
                                    {"W", [&](int i) { return Meter(unix_day, i); }}});
  // The file is named after the time of its first record.
  return home.Write("sites/Farm/" + DataFileName("Farm", unix_day * 86400 + from * 900), bytes);
}

std::string FolderSnapshot(const std::string& folder) {
  std::string out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    out += e.path().string() + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n";
  }
  return out;
}

}  // namespace sm::test
