// An advisory lock on a folder: writers of a site folder (imports, batches,
// model files, the download) hold it so that two of them never interleave.
#pragma once

#include <chrono>
#include <string>

namespace sm {

// The lock file every writer of a folder locks (flock, exclusive).
inline constexpr const char* kFolderLockName = ".smlock";

class FolderLock {
 public:
  // Locks the folder, waiting up to `wait` for another writer to finish;
  // then throws std::runtime_error "<folder> is busy: ...". Also throws,
  // with the system's reason, when the lock file cannot be opened.
  explicit FolderLock(const std::string& folder, std::chrono::milliseconds wait = std::chrono::seconds(10));
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace sm
