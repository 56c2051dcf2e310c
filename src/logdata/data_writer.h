// Writing data files: packing a day's records into files of at most
// kMaxDataFileBytes, and merging record sets of one day. Generators
// (demonstration and benchmark sites) and the CSV import (through
// DataFileStage) use it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "logdata/data_file.h"

namespace sm {

// Records that no data file can hold, with the time of the first of them.
class RecordError : public std::invalid_argument {
 public:
  RecordError(int64_t time, const std::string& what) : std::invalid_argument(what), time_(time) {}
  int64_t time() const { return time_; }

 private:
  int64_t time_;
};

struct NamedFile {
  std::string name;
  std::string bytes;
};

// The records of one UTC day as data files named after their first record,
// split where one file would grow too large. Throws std::invalid_argument
// when the records are not one day's or one minute holds more than a file.
std::vector<NamedFile> PackDay(const std::string& proc_id, const DataRecords& day);

// Merges record sets of one day: later sets win where a series has a value
// at the same time in two of them.
DataRecords MergeRecords(const std::vector<const DataRecords*>& sets);

// Packs and writes one day's records without merging (for generated sites).
void WriteDay(const std::string& folder, const std::string& proc_id, const DataRecords& day);

}  // namespace sm
