#include "core/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "core/files.h"

namespace sm {

namespace {

// True when `fd` is still the file at `path`: a folder swapped for another
// (a demonstration site replaced) takes its lock file with it, and a lock
// won on that file guards nothing at the path any more.
bool StillAt(int fd, const std::string& path) {
  struct stat held, there;
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
         held.st_ino == there.st_ino;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder, std::chrono::milliseconds wait) {
  const std::string path = JoinPath(folder, kFolderLockName);
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (;;) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) throw std::runtime_error("Cannot lock " + folder + ": " + std::strerror(errno));
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (error == EINTR) continue;
      if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= give_up) {
        ::close(fd_);
        fd_ = -1;
        if (error == EWOULDBLOCK)
          throw std::runtime_error(folder + " is busy: another program is writing to it; try again later");
        throw std::runtime_error("Cannot lock " + folder + ": " + std::strerror(error));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (StillAt(fd_, path)) return;
    ::close(fd_);
    fd_ = -1;
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace sm
