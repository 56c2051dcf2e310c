/*
 * Creates and checks the fleet tables in PostgreSQL and manages the monthly partitions of the
 * record table. FleetSchemaPresent looks up every name the schema uses in the current schema. It
 * throws when what it finds was not made by this program or is newer. EnsureFleetSchema calls it
 * under an advisory lock and, when nothing is there, creates everything from one statement string.
 * RecordPartitions reads the existing month partitions back from their names, and
 * EnsureRecordPartition adds a month to that set when it creates it.
 */
#include "fleet/fleet_schema.h"

#include <array>
#include <string>

#include "core/datetime.h"

namespace sm {
namespace {

// Every name the schema takes; a database holding one of them without our
// version table is somebody else's.
constexpr std::array<const char*, 8> kOurNames = {"sm_schema",   "sm_sites",        "sm_series",  "sm_record_data",
                                                  "sm_day_data", "sm_synced_files", "sm_records", "sm_day_values"};

// This runs as one multi-statement string through Execute. sm_record_data is created without
// partitions, so rows of a month need that month's partition, which EnsureRecordPartition adds.
constexpr const char* kCreateSchema = R"SQL(
CREATE TABLE sm_schema (version integer NOT NULL, made timestamptz NOT NULL DEFAULT now());
CREATE TABLE sm_sites (
  site_id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  site text NOT NULL UNIQUE,
  proc_id text NOT NULL,
  folder text NOT NULL,
  definition text NOT NULL DEFAULT '',
  synced timestamptz);
CREATE TABLE sm_series (
  site_id integer NOT NULL REFERENCES sm_sites ON DELETE CASCADE,
  series_id integer NOT NULL,
  series text NOT NULL,
  PRIMARY KEY (site_id, series_id),
  UNIQUE (site_id, series));
CREATE TABLE sm_record_data (
  site_id integer NOT NULL,
  series_id integer NOT NULL,
  time timestamptz NOT NULL,
  value double precision NOT NULL,
  PRIMARY KEY (site_id, series_id, time)) PARTITION BY RANGE (time);
CREATE TABLE sm_day_data (
  site_id integer NOT NULL REFERENCES sm_sites ON DELETE CASCADE,
  airspace text NOT NULL,
  item text NOT NULL,
  day date NOT NULL,
  value double precision NOT NULL,
  valid boolean NOT NULL,
  PRIMARY KEY (site_id, airspace, item, day));
CREATE TABLE sm_synced_files (
  site_id integer NOT NULL REFERENCES sm_sites ON DELETE CASCADE,
  file text NOT NULL,
  size bigint NOT NULL,
  stamp bigint NOT NULL,
  day integer NOT NULL,
  PRIMARY KEY (site_id, file));
CREATE VIEW sm_records AS
  SELECT r.time, s.site, e.series, r.value
  FROM sm_record_data r
  JOIN sm_sites s ON s.site_id = r.site_id
  JOIN sm_series e ON e.site_id = r.site_id AND e.series_id = r.series_id;
CREATE VIEW sm_day_values AS
  SELECT d.day, s.site, d.airspace, d.item, d.value, d.valid
  FROM sm_day_data d JOIN sm_sites s ON s.site_id = d.site_id;
)SQL";

// The relations of our names in the current schema.
QueryRows OurRelations(PgConnection& conn) {
  std::string list;
  // The fixed names above are quoted into an IN list: 'sm_schema','sm_sites' and so on.
  for (const char* name : kOurNames) list += std::string(list.empty() ? "" : ",") + "'" + name + "'";
  return conn.Query("SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "WHERE n.nspname = current_schema() AND c.relname IN (" + list + ") ORDER BY c.relname");
}

bool Has(const QueryRows& rows, const std::string& name) {
  for (const auto& row : rows.rows)
    if (row[0] == name) return true;
  return false;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// "YYYY-MM-01" of a month since 1970-01.
std::string MonthStart(int64_t month) {
  // Floor division lets months before 1970 work: month -1 gives year 1969 and m 12, "1969-12-01",
  // while month 13 gives "1971-02-01".
  const int64_t year = 1970 + (month >= 0 ? month / 12 : (month - 11) / 12);
  const int m = static_cast<int>(month - (year - 1970) * 12) + 1;
  return std::to_string(year) + "-" + TwoDigits(m) + "-01";
}

}  // namespace

bool FleetSchemaPresent(PgConnection& conn) {
  QueryRows present = OurRelations(conn);
  if (Has(present, "sm_schema")) {
    // pg_attribute, not information_schema: a role without rights sees
    // our tables too, and must be told it lacks them, not that they are foreign.
    QueryRows columns = conn.Query(
        "SELECT 1 FROM pg_attribute WHERE attrelid = (quote_ident(current_schema()) || '.sm_schema')::regclass "
        "AND attname = 'version' AND NOT attisdropped");
    // With no version column this query is skipped and version stays empty, which reads below as
    // not ours. max() over an empty table gives NULL, which Query returns as an empty text.
    QueryRows version = columns.empty() ? QueryRows{} : conn.Query("SELECT max(version) FROM sm_schema");
    if (version.empty() || version.rows[0][0].empty())
      throw FleetError("the database " + conn.Target() +
                       " holds a table sm_schema that this program did not make; choose another database or schema");
    // A version older than or equal to kFleetSchemaVersion passes and counts as present.
    const int found = std::stoi(version.rows[0][0]);
    if (found > kFleetSchemaVersion)
      throw FleetError("the database " + conn.Target() + " has schema version " + std::to_string(found) +
                       ", newer than this program's " + std::to_string(kFleetSchemaVersion) +
                       "; sync with a newer program");
    return true;
  }
  // Without sm_schema, finding any of the other names makes the database unusable, and the message
  // lists them in name order.
  if (!present.empty()) {
    std::string names;
    for (const auto& row : present.rows) names += (names.empty() ? "" : ", ") + row[0];
    throw FleetError("the database " + conn.Target() + " already holds " + names +
                     " that this program did not make; choose another database or schema");
  }
  return false;
}

void EnsureFleetSchema(PgConnection& conn) {
  PgTransaction tx(conn);
  // Two first syncs at once make the schema once.
  conn.Execute("SELECT pg_advisory_xact_lock(7316001)");
  // The check runs after the lock is taken, which lasts until the transaction ends, so a run that
  // waited sees the schema the other one made and only checks it.
  if (!FleetSchemaPresent(conn)) {
    conn.Execute(kCreateSchema);
    conn.Execute("INSERT INTO sm_schema (version) VALUES (" + std::to_string(kFleetSchemaVersion) + ")");
  }
  // If anything above throws, the transaction's destructor rolls back, and PostgreSQL undoes the
  // created tables with it.
  tx.Commit();
}

int64_t MonthOfDay(int64_t unix_day) {
  CivilDate date = DecodeDate(static_cast<double>(unix_day + 25569));
  // Example: unix day 31 is 1970-02-01, which is month 1.
  return (static_cast<int64_t>(date.year) - 1970) * 12 + (date.month - 1);
}

std::set<int64_t> RecordPartitions(PgConnection& conn) {
  std::set<int64_t> months;
  QueryRows rows = conn.Query(
      "SELECT c.relname FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
      "WHERE i.inhparent = 'sm_record_data'::regclass");
  for (const auto& row : rows.rows) {
    // sm_record_data_YYYY_MM
    const std::string& name = row[0];
    // Only names of the exact form sm_record_data_YYYY_MM are counted. Children with other names
    // are ignored, and those whose digits do not parse are skipped by the empty catch.
    if (name.size() != 22) continue;
    try {
      // The year sits at 15–18 and the month at 20–21: sm_record_data_2024_03 gives
      // (2024-1970)*12+2 = 650.
      months.insert((std::stoll(name.substr(15, 4)) - 1970) * 12 + std::stoll(name.substr(20, 2)) - 1);
    } catch (const std::exception&) {
    }
  }
  return months;
}

void EnsureRecordPartition(PgConnection& conn, int64_t month, std::set<int64_t>& known) {
  if (known.count(month)) return;
  // The partition covers the span from the first of this month up to, but not including, the first
  // of the next month, in UTC.
  const std::string from = MonthStart(month), to = MonthStart(month + 1);
  const std::string name = "sm_record_data_" + from.substr(0, 4) + "_" + from.substr(5, 2);
  // IF NOT EXISTS lets a partition that exists but is missing from known pass without error, for
  // example after the caller cleared the set.
  conn.Execute("CREATE TABLE IF NOT EXISTS " + name + " PARTITION OF sm_record_data FOR VALUES FROM ('" + from +
               " 00:00:00+00') TO ('" + to + " 00:00:00+00')");
  // The month is added only after the statement succeeds, so a failed create is tried again on the
  // next call.
  known.insert(month);
}

}  // namespace sm
