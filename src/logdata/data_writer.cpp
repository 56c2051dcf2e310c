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

// At least how many bytes the records from `begin` take in one file: a byte
// for each time after the first and for each logged value. Counting stops
// past `enough`.
size_t LeastBytes(const DataRecords& day, size_t begin, size_t enough) {
  size_t bytes = day.RecordCount() - begin - 1;
  for (const DataColumn& c : day.columns) {
    for (size_t k = begin; k < c.present.size(); ++k) bytes += c.present[k];
    if (bytes > enough) break;
  }
  return bytes;
}

// The longest run of records from `begin` that fits one data file, found
// with few encodings. A run's file grows with its length, nearly in
// proportion, so each probe aims at the length that would fill a file at the
// bytes per record of the last encoding (carried from file to file), always
// strictly between the longest run known to fit and the shortest known not
// to; after a few probes that have not closed in, it halves between them.
// The whole rest is tried first only when it may fit.
struct FittingRun {
  size_t length = 0;  // 0: not even one record fits
  std::string bytes;
};
FittingRun LongestFittingRun(const DataRecords& day, size_t begin, double& bytes_per_record) {
  constexpr int kAimedProbes = 4;
  const size_t rest = day.RecordCount() - begin;
  auto aim = [&] {
    const double length = static_cast<double>(kMaxDataFileBytes) / bytes_per_record;
    return length >= static_cast<double>(rest) ? rest : static_cast<size_t>(length);
  };
  if (bytes_per_record <= 0) {
    const size_t least = LeastBytes(day, begin, kMaxDataFileBytes);
    bytes_per_record = least > kMaxDataFileBytes ? static_cast<double>(least) / static_cast<double>(rest) : 0;
  }
  FittingRun fits;
  size_t fails = rest + 1;  // the shortest run known not to fit
  size_t probe = bytes_per_record > 0 ? aim() : rest;
  for (int probes = 0; fails - fits.length > 1; ++probes) {
    probe = std::clamp(probe, fits.length + 1, fails - 1);
    std::string bytes =
        begin == 0 && probe == rest ? EncodeDataFile(day) : EncodeDataFile(Slice(day, begin, begin + probe));
    bytes_per_record = static_cast<double>(bytes.size()) / static_cast<double>(probe);
    if (bytes.size() <= kMaxDataFileBytes) fits = {probe, std::move(bytes)};
    else fails = probe;
    probe = probes + 1 < kAimedProbes ? aim() : fits.length + (fails - fits.length) / 2;
  }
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
