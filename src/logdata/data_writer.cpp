#include "logdata/data_writer.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "core/files.h"
#include "logdata/data_file_name.h"

namespace sm {
namespace {

int64_t MinuteOf(int64_t seconds) { return (seconds - ((seconds % 60) + 60) % 60) / 60; }

DataRecords Slice(const DataRecords& r, size_t begin, size_t end) {
  DataRecords s;
  s.times.assign(r.times.begin() + begin, r.times.begin() + end);
  for (const DataColumn& c : r.columns) {
    DataColumn part{c.id, {}, {}};
    part.values.assign(c.values.begin() + begin, c.values.begin() + end);
    part.present.assign(c.present.begin() + begin, c.present.begin() + end);
    s.columns.push_back(std::move(part));
  }
  return s;
}

}  // namespace

std::vector<NamedFile> PackDay(const std::string& proc_id, const DataRecords& day) {
  std::vector<NamedFile> files;
  const size_t n = day.RecordCount();
  size_t begin = 0;
  while (begin < n) {
    std::string whole = begin == 0 ? EncodeDataFile(day) : EncodeDataFile(Slice(day, begin, n));  // no copy of the day
    if (whole.size() <= kMaxDataFileBytes) {
      files.push_back({DataFileName(proc_id, day.times[begin]), std::move(whole)});
      break;
    }
    // The longest run from `begin` that fits one file.
    size_t fits = 0, lo = 1, hi = n - begin - 1;
    std::string best;
    while (lo <= hi) {
      size_t mid = lo + (hi - lo) / 2;
      std::string bytes = EncodeDataFile(Slice(day, begin, begin + mid));
      if (bytes.size() <= kMaxDataFileBytes) {
        fits = mid;
        best = std::move(bytes);
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    if (fits == 0) throw RecordError(day.times[begin], "one record is larger than a data file can be");
    if (MinuteOf(day.times[begin + fits]) == MinuteOf(day.times[begin]))
      throw RecordError(day.times[begin], "one minute holds more records than a data file can");
    files.push_back({DataFileName(proc_id, day.times[begin]), std::move(best)});
    begin += fits;
  }
  return files;
}

DataRecords MergeRecords(const std::vector<const DataRecords*>& sets) {
  DataRecords merged;
  for (const DataRecords* s : sets) merged.times.insert(merged.times.end(), s->times.begin(), s->times.end());
  std::sort(merged.times.begin(), merged.times.end());
  merged.times.erase(std::unique(merged.times.begin(), merged.times.end()), merged.times.end());
  const size_t n = merged.times.size();
  std::unordered_map<std::string, size_t> column_of;
  for (const DataRecords* s : sets) {
    for (const DataColumn& c : s->columns) {
      auto [it, added] = column_of.emplace(c.id, merged.columns.size());
      if (added) merged.columns.push_back({c.id, std::vector<double>(n, 0.0), std::vector<uint8_t>(n, 0)});
      DataColumn& out = merged.columns[it->second];
      for (size_t r = 0; r < s->times.size(); ++r) {
        if (c.present[r] != 1) continue;
        size_t row = static_cast<size_t>(std::lower_bound(merged.times.begin(), merged.times.end(), s->times[r]) -
                                         merged.times.begin());
        out.values[row] = c.values[r];
        out.present[row] = 1;
      }
    }
  }
  return merged;
}

void WriteDay(const std::string& folder, const std::string& proc_id, const DataRecords& day) {
  for (const NamedFile& f : PackDay(proc_id, day)) WriteFileAtomically(JoinPath(folder, f.name), f.bytes);
}

}  // namespace sm
