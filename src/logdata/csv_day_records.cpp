#include "logdata/csv_day_records.h"

#include <algorithm>
#include <numeric>

namespace sm {

CsvDayRecords::CsvDayRecords(const std::vector<std::string>& ids) : width_(ids.size()) {
  for (const std::string& id : ids) records_.columns.push_back({id, {}, {}});
}

void CsvDayRecords::Add(int64_t time, size_t line, const std::vector<double>& values,
                        const std::vector<uint8_t>& present) {
  if (times_.empty()) day_ = UtcDayOf(time);
  in_order_ = in_order_ && (times_.empty() || times_.back() <= time);
  ascending_ = ascending_ && (times_.empty() || times_.back() < time);
  times_.push_back(time);
  lines_.push_back(line);
  values_.insert(values_.end(), values.begin(), values.end());
  present_.insert(present_.end(), present.begin(), present.end());
}

// The usual day: every line a record of its own, in order. Taken a block
// of lines at a time, so that a day of many lines is read from the cache
// once for all its columns.
void CsvDayRecords::TransposeAscending() {
  constexpr size_t kBlockLines = 256;
  records_.times = times_;
  const size_t n = times_.size();
  for (DataColumn& c : records_.columns) {
    c.values.resize(n);
    c.present.resize(n);
  }
  for (size_t first = 0; first < n; first += kBlockLines) {
    const size_t last = std::min(n, first + kBlockLines);
    for (size_t c = 0; c < width_; ++c) {
      double* values = records_.columns[c].values.data();
      uint8_t* present = records_.columns[c].present.data();
      for (size_t row = first, at = first * width_ + c; row < last; ++row, at += width_) {
        present[row] = present_[at];
        values[row] = present_[at] ? values_[at] : 0.0;
      }
    }
  }
}

const DataRecords& CsvDayRecords::Records() {
  if (ascending_) {
    TransposeAscending();
    return records_;
  }
  order_.resize(times_.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  if (!in_order_)
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return times_[a] < times_[b]; });
  records_.times.clear();
  for (size_t row : order_)
    if (records_.times.empty() || records_.times.back() != times_[row]) records_.times.push_back(times_[row]);
  const size_t n = records_.times.size();
  for (DataColumn& c : records_.columns) {
    c.values.assign(n, 0.0);
    c.present.assign(n, 0);
  }
  size_t record = 0;
  for (size_t k = 0; k < order_.size(); ++k) {
    const size_t row = order_[k];
    if (k > 0 && times_[row] != times_[order_[k - 1]]) ++record;
    const size_t base = row * width_;
    for (size_t c = 0; c < width_; ++c) {
      if (!present_[base + c]) continue;
      records_.columns[c].values[record] = values_[base + c];
      records_.columns[c].present[record] = 1;
    }
  }
  return records_;
}

size_t CsvDayRecords::LineOf(int64_t time) const {
  size_t first = 0;
  for (size_t k = 0; k < times_.size(); ++k)
    if (times_[k] == time && (first == 0 || lines_[k] < first)) first = lines_[k];
  return first;
}

CsvDayRecords CsvDayRecords::EmptyLike() const {
  std::vector<std::string> ids;
  for (const DataColumn& c : records_.columns) ids.push_back(c.id);
  CsvDayRecords day(ids);
  day.times_.reserve(times_.size());
  day.lines_.reserve(lines_.size());
  day.values_.reserve(values_.size());
  day.present_.reserve(present_.size());
  return day;
}

void CsvDayRecords::Clear() {
  times_.clear();
  lines_.clear();
  values_.clear();
  present_.clear();
  in_order_ = ascending_ = true;
  // The lines' room is kept for the next day; the records' is given back,
  // so that a day waiting to be filled again holds one copy, not two.
  records_.times = {};
  for (DataColumn& c : records_.columns) c.values = {}, c.present = {};
}

}  // namespace sm
