// Data files written in batches: each whole file goes to a temporary file
// beside its place; a commit syncs the file system once, renames them all
// into place, syncs the folder, and only then moves the site's mark. So a
// crash leaves each file absent or whole and the mark never ahead of what
// is on disk, at one sync per batch instead of two per file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"

namespace sm {

class DataFileBatch {
 public:
  // `store_mark` records the newest time the committed files reach.
  DataFileBatch(std::string folder, std::function<void(TDateTime)> store_mark, size_t files_per_commit = 256);
  // Commits what is pending; a failure then leaves the mark where it was.
  ~DataFileBatch();
  DataFileBatch(const DataFileBatch&) = delete;
  DataFileBatch& operator=(const DataFileBatch&) = delete;

  // Writes the bytes to a temporary file for `path`; throws a write error.
  void Add(const std::string& path, const std::string& bytes);
  // The mark to store with the next commit.
  void SetMark(TDateTime mark) { mark_ = mark; }
  void Commit();

 private:
  std::string folder_;
  std::function<void(TDateTime)> store_mark_;
  size_t files_per_commit_;
  std::vector<std::pair<std::string, std::string>> pending_;  // temporary file, place
  std::optional<TDateTime> mark_;
};

}  // namespace sm
