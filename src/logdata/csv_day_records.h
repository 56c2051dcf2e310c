// The lines of a CSV file that fall on one UTC day, gathered as they are
// read and turned into records: ascending times, and of two lines at one
// time the later wins, value by value. Its storage is reused day after day.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logdata/data_file.h"

namespace sm {

class CsvDayRecords {
 public:
  // One series identifier per value of a line.
  explicit CsvDayRecords(const std::vector<std::string>& ids);

  bool empty() const { return times_.empty(); }
  size_t value_count() const { return values_.size(); }
  size_t line_count() const { return times_.size(); }
  int64_t day() const { return day_; }  // UtcDayOf the lines held

  // A line's record time (UTC seconds) and values; the line number names it
  // in errors.
  void Add(int64_t time, size_t line, const std::vector<double>& values, const std::vector<uint8_t>& present);

  // The records of the lines held, valid until the next Add or Clear.
  const DataRecords& Records();
  // The first line held at that time; 0 when none is.
  size_t LineOf(int64_t time) const;
  void Clear();
  // An empty day with room for as many lines as this one holds.
  CsvDayRecords EmptyLike() const;

 private:
  size_t width_;
  int64_t day_ = 0;
  bool in_order_ = true;   // ascending times, a time may repeat
  bool ascending_ = true;  // strictly ascending times: each line its own record
  std::vector<int64_t> times_;
  std::vector<size_t> lines_;
  std::vector<double> values_;    // lines x width, line by line
  std::vector<uint8_t> present_;  // likewise
  std::vector<size_t> order_;
  DataRecords records_;

  void TransposeAscending();
};

}  // namespace sm
