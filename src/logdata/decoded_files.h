// Data files decoded whole, kept for a while: the next load over the same
// days (another airspace of the site, the chart after the report) takes
// the records from here instead of reading and decoding the files again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "logdata/data_file.h"

struct stat;

namespace sm {

// What tells a file's content changed: another file put in its place (a
// download renames files into place), its size or its times.
struct FileIdentity {
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& st);
// The identity of the file at `path`; none when it cannot be examined.
std::optional<FileIdentity> IdentityOf(const std::string& path);

class DecodedFiles {
 public:
  // At most `budget` bytes of decoded records are kept; the files used
  // least lately go first.
  explicit DecodedFiles(size_t budget) : budget_(budget), floor_(budget), ceiling_(budget) {}
  // A budget that follows the site: `floor` until the kept files prove of
  // use (one is found again, or one let go for room is asked for again),
  // then room for `files` decoded files of the mean size of those offered,
  // never above `ceiling`. A single pass over the files (an export) so
  // keeps no more than `floor`.
  DecodedFiles(size_t floor, size_t ceiling) : budget_(floor), floor_(floor), ceiling_(ceiling) {}
  void HoldFiles(size_t files) { files_to_hold_ = files; }

  // The records of `name` when they were kept from a file of that identity.
  const DataRecords* Find(const std::string& name, const FileIdentity& identity);
  // Keeps the records and gives them back where they are kept; null for a
  // file larger than the whole budget, which is not kept.
  const DataRecords* Keep(const std::string& name, const FileIdentity& identity, DataRecords records);

  size_t Bytes() const { return bytes_; }
  size_t Budget() const { return budget_; }

 private:
  struct Entry {
    FileIdentity identity;
    DataRecords records;
    size_t bytes = 0;
    uint64_t used = 0;
  };
  void Drop(std::unordered_map<std::string, Entry>::iterator it);

  size_t budget_, floor_, ceiling_;
  size_t files_to_hold_ = 0;
  bool of_use_ = false;
  std::unordered_set<std::string> let_go_;  // names dropped for room
  size_t bytes_seen_ = 0, files_seen_ = 0;  // of every file offered, for the mean
  size_t bytes_ = 0;
  uint64_t uses_ = 0;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace sm
