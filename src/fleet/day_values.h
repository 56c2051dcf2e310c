// Each report column's daily value as the report computes it, unrounded,
// for the days of a range on which the column's series logged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "site/site.h"

namespace sm {

struct DayValue {
  int64_t day = 0;  // whole day number of the report's day (days since 1899-12-30)
  const std::string* airspace = nullptr;
  const std::string* item = nullptr;  // the column's key in [Report Columns]
  float value = 0;
  bool valid = false;
};

// Days loaded at once: bounds the rows in memory whatever the range.
inline constexpr int64_t kDayValueChunkDays = 62;

// Every airspace of the open site (airspaces created), days `first` to
// `last` inclusive, in chunks of kDayValueChunkDays. The pointers in a
// DayValue live while `found` runs.
void ComputeDayValues(TSite& site, int64_t first, int64_t last, const std::function<void(const DayValue&)>& found);

}  // namespace sm
