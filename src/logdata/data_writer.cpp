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

// The longest run of records from `begin` that fits one data file, found
// with few encodings: a first guess from the bytes per record of the last
// encoding (the whole rest the first time), then galloping from it until a
// run that fits and a longer one that does not are known, then halving
// between them. A run's file grows with its length, so the run found is the
// longest. `bytes_per_record` is carried from file to file.
struct FittingRun {
  size_t length = 0;  // 0: not even one record fits
  std::string bytes;
};
FittingRun LongestFittingRun(const DataRecords& day, size_t begin, double& bytes_per_record) {
  const size_t rest = day.RecordCount() - begin;
  FittingRun fits;
  size_t fails = rest + 1;  // the shortest run known not to fit
  auto attempt = [&](size_t length) {
    std::string bytes = begin == 0 && length == rest ? EncodeDataFile(day) : EncodeDataFile(Slice(day, begin, begin + length));
    bytes_per_record = static_cast<double>(bytes.size()) / static_cast<double>(length);
    if (bytes.size() > kMaxDataFileBytes) {
      fails = length;
      return false;
    }
    fits = {length, std::move(bytes)};
    return true;
  };
  auto guess = [&](size_t most) {
    if (bytes_per_record <= 0) return most;
    const double runs = static_cast<double>(kMaxDataFileBytes) / bytes_per_record;
    return runs >= static_cast<double>(most) ? most : std::max<size_t>(1, static_cast<size_t>(runs));
  };
  if (!attempt(guess(rest))) {
    size_t step = 0;
    for (size_t length = guess(fails - 1); !attempt(length) && length > 1; step = std::max<size_t>(1, step * 2))
      length = length > step + 1 ? length - step - 1 : 1;
  }
  for (size_t step = std::max<size_t>(1, fits.length / 32); fits.length > 0 && fails == rest + 1 && fits.length < rest;
       step *= 2)
    attempt(std::min(rest, fits.length + step));
  while (fits.length > 0 && fails - fits.length > 1) attempt(fits.length + (fails - fits.length) / 2);
  return fits;
}

}  // namespace

std::vector<NamedFile> PackDay(const std::string& proc_id, const DataRecords& day) {
  std::vector<NamedFile> files;
  const size_t n = day.RecordCount();
  double bytes_per_record = 0;
  for (size_t begin = 0; begin < n;) {
    FittingRun run = LongestFittingRun(day, begin, bytes_per_record);
    if (run.length == 0) throw RecordError(day.times[begin], "one record is larger than a data file can be");
    if (begin + run.length < n && MinuteOf(day.times[begin + run.length]) == MinuteOf(day.times[begin]))
      throw RecordError(day.times[begin], "one minute holds more records than a data file can");
    files.push_back({DataFileName(proc_id, day.times[begin]), std::move(run.bytes)});
    begin += run.length;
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
