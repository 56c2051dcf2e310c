#include "logdata/site_leftovers.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/leftovers.h"
#include "logdata/stage_journal.h"

namespace sm {
namespace {

// The folder and its subfolders that are no hidden ones of the program.
std::vector<std::string> FoldersOf(const std::string& folder) {
  std::vector<std::string> folders{folder};
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return folders;
  while (dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string path = JoinPath(folder, e->d_name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) folders.push_back(path);
  }
  ::closedir(dir);
  return folders;
}

}  // namespace

size_t SweepSiteLeftovers(const std::string& folder, std::time_t older_than) {
  const std::string stage = JoinPath(folder, kStageFolderName);
  // A stage with a journal is an interrupted commit, finished elsewhere.
  const bool lone_stage = DirectoryExists(stage) && !HasInterruptedCommit(folder);
  std::vector<Leftovers> found;
  for (const std::string& f : FoldersOf(folder)) {
    Leftovers l = FindLeftovers(f, older_than);
    if (!l.Empty()) found.push_back(std::move(l));
  }
  // Most openings find nothing, and then take no lock (nor make its file).
  if (found.empty() && !lone_stage) return 0;
  try {
    FolderLock lock(folder, std::chrono::milliseconds(0));
    size_t swept = 0;
    for (const Leftovers& l : found) swept += SweepLeftovers(l);
    // Under the lock no import is staging, so a stage without its journal
    // is what one stopped before its commit left.
    if (lone_stage && !HasInterruptedCommit(folder) && RemoveFolderTree(stage)) ++swept;
    return swept;
  } catch (const std::exception&) {
    return 0;  // busy, or read-only
  }
}

}  // namespace sm
