// Which rows of a loaded range a chart must leave empty: rows inside a
// logger outage and a counter's increments that have no true previous
// reading. A row without a record is not an outage by itself: a logger that
// records every 30 or 60 minutes leaves most 15-minute rows without one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sm {

// Marks (sets to 1) the rows of `gaps` that lie in an outage of a series
// with these status bytes: a row without a record between records that
// RecordSpacing calls an outage apart (more than 1.5 usual spacings, the
// spacing measured over runs of records, so a 20-minute logger in 15-minute
// rows has none). Only the first `rows_with_data`
// rows hold records; a missing neighbour counts as lying just outside them.
// For a counter the first record of the range and the first after an outage
// are gaps too: their increments span an unknown stretch of time.
void MarkOutages(std::span<const uint8_t> status, int rows_with_data, bool counter, std::vector<uint8_t>& gaps);

}  // namespace sm
