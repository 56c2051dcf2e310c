// How far apart a logger's records usually lie, in rows, and when a stretch
// between two records is an outage rather than the logger's own rhythm.
// Rows quantise the records' times to the row interval: a logger every 20
// minutes fills 15-minute rows 1, 1, 2 rows apart, so the spacing is
// measured over runs of records, where that rounding evens out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sm {

struct RecordSpacing {
  double rows = 1;  // the usual distance between records; at least 1

  // Two records `gap` rows apart have an outage between them: more than 1.5
  // spacings, and more than the rounding of the rows alone can make.
  bool Outage(int gap) const;
};

// The spacing of records at these rows (ascending): the median, over every
// run of up to 12 steps, of the run's mean step. One row when there are
// fewer than two records.
RecordSpacing SpacingOfRows(std::span<const int> record_rows);

// The same for the rows whose status byte is 1.
RecordSpacing SpacingOfStatus(std::span<const uint8_t> status);

}  // namespace sm
