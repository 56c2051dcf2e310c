// Data files written in batches: each whole file goes to a temporary file
// in the site folder; a commit renames them all into place and only then
// reports each file as placed and the batch as committed (the download
// state, written durably, is saved then). The data files themselves are not
// waited for on the disk: the state records each file's size, and a file a
// crash lost or cut short is fetched again by the next run. Waiting for
// every file would cost more than fetching it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sm {

class DataFileBatch {
 public:
  // `committed` runs after each commit that placed files.
  DataFileBatch(std::string folder, std::function<void()> committed, size_t files_per_commit = 128);
  // Commits what is pending; a failure then removes the temporary files.
  ~DataFileBatch();
  DataFileBatch(const DataFileBatch&) = delete;
  DataFileBatch& operator=(const DataFileBatch&) = delete;

  // Writes the bytes to a temporary file for `path` (a file of the folder);
  // `placed` runs once the file is in place. Throws a write error.
  void Add(const std::string& path, const std::string& bytes, std::function<void()> placed);
  void Commit();

  // Removes what a run that was killed left behind in the folder.
  static void RemoveLeftovers(const std::string& folder);

 private:
  struct Pending {
    std::string temp, place;
    std::function<void()> placed;
  };
  void Discard();

  std::string folder_;
  std::function<void()> committed_;
  size_t files_per_commit_;
  std::vector<Pending> pending_;
};

}  // namespace sm
