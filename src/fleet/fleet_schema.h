// The fleet database's tables and the two views other tools read:
//   sm_records(time, site, series, value)
//   sm_day_values(day, site, airspace, item, value, valid)
// The tables behind them are ours to change; the views are the contract.
// sm_schema holds the version of what this program made.
#pragma once

#include <cstdint>
#include <set>

#include "fleet/pg_connection.h"

namespace sm {

inline constexpr int kFleetSchemaVersion = 1;

// Makes the schema in the connection's current schema when it is not there
// yet, in a transaction of its own. Throws FleetError for a database whose
// schema is newer than this program's, or that holds tables or views of our
// names that this program did not make.
void EnsureFleetSchema(PgConnection& conn);

// Whether the schema is there, inside the caller's transaction; throws as
// EnsureFleetSchema for a schema that is newer or not ours.
bool FleetSchemaPresent(PgConnection& conn);

// The record partitions present, as months since 1970-01 (UTC).
std::set<int64_t> RecordPartitions(PgConnection& conn);

// Makes the record partition of that month unless `known` has it; adds it.
void EnsureRecordPartition(PgConnection& conn, int64_t month, std::set<int64_t>& known);

// The month since 1970-01 of a UTC day since 1970-01-01.
int64_t MonthOfDay(int64_t unix_day);

}  // namespace sm
