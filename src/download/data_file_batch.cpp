#include "download/data_file_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "core/files.h"

namespace sm {
namespace {

std::runtime_error WriteError(const std::string& path) { return std::runtime_error("Cannot write " + path); }

// Runs `body` on an open descriptor of `path` and closes it.
template <typename Body>
void WithFolder(const std::string& folder, Body body) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw WriteError(folder);
  const bool ok = body(fd);
  ::close(fd);
  if (!ok) throw WriteError(folder);
}

}  // namespace

DataFileBatch::DataFileBatch(std::string folder, std::function<void(TDateTime)> store_mark, size_t files_per_commit)
    : folder_(std::move(folder)), store_mark_(std::move(store_mark)), files_per_commit_(files_per_commit) {}

DataFileBatch::~DataFileBatch() {
  try {
    Commit();
  } catch (const std::exception&) {
    for (const auto& [temp, place] : pending_) ::unlink(temp.c_str());
  }
}

void DataFileBatch::Add(const std::string& path, const std::string& bytes) {
  std::string temp = FolderOf(path) + "." + FileNameOf(path) + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw WriteError(path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::fchmod(fd, 0644);
  ::close(fd);
  if (done != bytes.size()) {
    ::unlink(temp.c_str());
    throw WriteError(path);
  }
  pending_.emplace_back(std::move(temp), path);
  if (pending_.size() >= files_per_commit_) Commit();
}

void DataFileBatch::Commit() {
  if (!pending_.empty()) {
    WithFolder(folder_, [](int fd) { return ::syncfs(fd) == 0; });
    while (!pending_.empty()) {
      const auto& [temp, place] = pending_.front();
      if (::rename(temp.c_str(), place.c_str()) != 0) throw WriteError(place);
      pending_.erase(pending_.begin());
    }
    WithFolder(folder_, [](int fd) { return ::fsync(fd) == 0; });
  }
  if (mark_) {
    store_mark_(*mark_);
    mark_.reset();
  }
}

}  // namespace sm
