/*
 * Writes each added file's bytes to its own temporary file in the folder and queues it, then
 * renames the queue into place in the order of the Add calls. Add commits by itself once the queue
 * reaches `files_per_commit_`, and the destructor commits whatever is left. A commit runs each
 * renamed file's `placed` callback, then `committed_` only when every rename succeeded.
 * RemoveLeftovers works apart from any batch and deletes temporary files by their name pattern.
 */
#include "download/data_file_batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/files.h"
#include "core/leftovers.h"

namespace sm {
namespace {

// Short and fixed, whatever the file's name: a name of 255 bytes still has
// a temporary name, and leftovers are known by it. Earlier versions wrote
// ".smdl-" + six characters.
constexpr const char* kTempStem = "smdl";
// RemoveLeftovers deletes a name only when exactly six more characters follow this prefix.
constexpr std::string_view kEarlierTempPrefix = ".smdl-";

// `error`: the errno of the failure, taken before a clean-up could change it.
std::runtime_error WriteError(const std::string& path, int error) {
  return std::runtime_error("Cannot write " + path + ": " + std::strerror(error));
}

}  // namespace

DataFileBatch::DataFileBatch(std::string folder, std::function<void()> committed, size_t files_per_commit)
    : folder_(std::move(folder)), committed_(std::move(committed)), files_per_commit_(files_per_commit) {}

// A destructor must not throw: if the final commit fails, the temporary files still queued are
// deleted instead.
DataFileBatch::~DataFileBatch() {
  try {
    Commit();
  } catch (const std::exception&) {
    Discard();
  }
}

void DataFileBatch::Discard() {
  for (const Pending& p : pending_) ::unlink(p.temp.c_str());
  pending_.clear();
}

void DataFileBatch::Add(const std::string& path, const std::string& bytes, std::function<void()> placed) {
  // mkostemps fills in the template's placeholder characters in place, leaving the last
  // kTemporarySuffixBytes unchanged; O_CLOEXEC keeps the descriptor out of child processes.
  std::string temp = TemporaryTemplateOf(JoinPath(folder_, kTempStem));
  const int fd = ::mkostemps(temp.data(), static_cast<int>(kTemporarySuffixBytes), O_CLOEXEC);
  if (fd < 0) throw WriteError(path, errno);
  size_t done = 0;
  int error = 0;
  // write may store fewer bytes than asked, so the loop resumes at `done` until every byte is
  // written; an interrupted call is simply retried.
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;  // a write of nothing: the device took no more
      break;
    }
    done += static_cast<size_t>(n);
  }
  ::fchmod(fd, 0644);
  // A close error is recorded only when the writes succeeded, so the errno reported is always that
  // of the first failure.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    throw WriteError(path, error);
  }
  pending_.push_back({std::move(temp), path, std::move(placed)});
  // With the default of 128, the 128th Add renames all 128 files before it returns.
  if (pending_.size() >= files_per_commit_) Commit();
}

void DataFileBatch::Commit() {
  if (pending_.empty()) return;
  std::vector<Pending> done;
  done.reserve(pending_.size());
  while (!pending_.empty()) {
    Pending& p = pending_.front();
    // rename replaces an existing file of that name, so a reader sees either the old data file or
    // the new one.
    if (::rename(p.temp.c_str(), p.place.c_str()) != 0) {
      const int error = errno;
      const std::string place = p.place;
      ::unlink(p.temp.c_str());
      pending_.erase(pending_.begin());
      // The files renamed before the failure are already in place, so their callbacks still run,
      // but `committed_` does not.
      for (const Pending& d : done) d.placed();
      throw WriteError(place, error);
    }
    done.push_back(std::move(p));
    pending_.erase(pending_.begin());
  }
  for (const Pending& d : done) d.placed();
  if (committed_) committed_();
}

void DataFileBatch::RemoveLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened is skipped without an error.
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (IsTemporaryOf(name, kTempStem) ||
        (name.substr(0, kEarlierTempPrefix.size()) == kEarlierTempPrefix && name.size() == kEarlierTempPrefix.size() + 6))
      ::unlink(JoinPath(folder, name).c_str());
  }
  ::closedir(dir);
}

}  // namespace sm
