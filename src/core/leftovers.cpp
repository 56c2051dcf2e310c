/*
 * Names the files and folders that half-done writers leave behind, then finds and removes them
 * within one folder. TemporaryTemplateOf and MakingFolderOf build the names writers use, and the
 * Is… functions recognise them. FindLeftovers lists matches older than a cutoff, and
 * SweepLeftovers deletes such a list, skipping any making folder whose lock is held.
 * ProgramStartTime supplies this run's start as a cutoff.
 */
#include "core/leftovers.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/files.h"
#include "core/folder_lock.h"

namespace sm {
namespace {

constexpr std::string_view kTemporarySuffix = ".smtmp";
constexpr std::string_view kMakingSuffix = ".making";
constexpr size_t kRandomBytes = 6;  // "XXXXXX"
constexpr std::time_t kYoungestLeftoverSeconds = 60;

// The target's name cut short so the temporary's stays within 255 bytes.
std::string_view TemporaryStem(std::string_view name) { return name.substr(0, 200); }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Seconds from boot to the start of this process, and the boot time: both
// from /proc, which every Linux system has.
std::time_t StartFromProc() {
  std::ifstream stat_file("/proc/self/stat");
  std::string line;
  if (!std::getline(stat_file, line)) return 0;
  // The command name in field 2 sits in parentheses and may hold blanks or ')', so fields are
  // counted from after the last ')'. The first field there is field 3, and field 22 is the start
  // time in clock ticks since boot.
  const size_t close = line.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  unsigned long long ticks = 0;
  for (int n = 3; fields >> field; ++n)
    if (n == 22) {
      ticks = std::stoull(field);
      break;
    }
  std::ifstream proc_stat("/proc/stat");
  std::string key;
  long long boot = 0;
  while (proc_stat >> key)
    if (key == "btime") {
      proc_stat >> boot;
      break;
    }
  const long hz = ::sysconf(_SC_CLK_TCK);
  if (boot <= 0 || hz <= 0) return 0;
  // For example, a boot at 1000000 and 12345 ticks at 100 per second give 1000000 + 123 = 1000123.
  // The fraction of a second is dropped.
  return static_cast<std::time_t>(boot + static_cast<long long>(ticks / static_cast<unsigned long long>(hz)));
}

}  // namespace

std::string TemporaryTemplateOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  // "/data/registry.ini" gives ".registry.ini.XXXXXX.smtmp" in that folder. Names over 200 bytes
  // are cut, so the result stays at most 214 bytes. A path without a folder gets "./".
  return (folder.empty() ? std::string("./") : folder) + "." + std::string(TemporaryStem(FileNameOf(path))) + "." +
         std::string(kRandomBytes, 'X') + std::string(kTemporarySuffix);
}

bool IsTemporaryName(std::string_view name) {
  // The name must be longer than 14 bytes, and the byte just before the six random characters must
  // be a dot. For example, ".a.Q1w2E3.smtmp" has 15 bytes and a dot at 15-6-6-1 = 2.
  return name.size() > 1 + 1 + kRandomBytes + kTemporarySuffix.size() && name[0] == '.' &&
         EndsWith(name, kTemporarySuffix) && name[name.size() - kTemporarySuffix.size() - kRandomBytes - 1] == '.';
}

bool IsTemporaryOf(std::string_view name, std::string_view target) {
  const std::string_view stem = TemporaryStem(target);
  // The exact length forces the stem to fill the whole name part, so a temporary of "a.ini.bak" is
  // never taken for one of "a.ini".
  return IsTemporaryName(name) && name.size() == 1 + stem.size() + 1 + kRandomBytes + kTemporarySuffix.size() &&
         name.substr(1, stem.size()) == stem;
}

std::string MakingFolderOf(const std::string& folder) {
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return FolderOf(trimmed) + "." + FileNameOf(trimmed) + std::string(kMakingSuffix);
}

bool IsMakingFolderName(std::string_view name) {
  return name.size() > 1 + kMakingSuffix.size() && name[0] == '.' && EndsWith(name, kMakingSuffix);
}

std::time_t ProgramStartTime() {
  const std::time_t started = StartFromProc();
  // Falls back to the current time, so callers still get a time no earlier than this run's start.
  return started > 0 ? started : std::time(nullptr);
}

Leftovers FindLeftovers(const std::string& folder, std::time_t older_than, bool making_folders) {
  // Not every temporary file is guarded by a lock (a template, the error
  // log): one changed within the last minute may be a writer's at work.
  older_than = std::min(older_than, std::time(nullptr) - kYoungestLeftoverSeconds);
  Leftovers found;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return found;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    const bool temporary = IsTemporaryName(name);
    if (!temporary && !(making_folders && IsMakingFolderName(name))) continue;
    const std::string path = JoinPath(folder, name);
    struct stat st;
    // lstat does not follow links, so a link with a leftover's name is neither a regular file nor
    // a folder and is never listed. Entries gone since readdir are skipped.
    if (::lstat(path.c_str(), &st) != 0 || st.st_mtime >= older_than) continue;
    if (temporary && S_ISREG(st.st_mode)) found.files.push_back(path);
    if (!temporary && S_ISDIR(st.st_mode)) found.folders.push_back(path);
  }
  ::closedir(dir);
  return found;
}

size_t SweepLeftovers(const Leftovers& leftovers) {
  size_t swept = 0;
  for (const std::string& path : leftovers.files) swept += DeleteFile(path) ? 1 : 0;
  for (const std::string& path : leftovers.folders) {
    try {
      // Taking the lock with no wait shows that no maker holds it, and the lock stays held while
      // the tree is removed.
      FolderLock unheld(path, std::chrono::milliseconds(0));
      swept += RemoveFolderTree(path) ? 1 : 0;
    } catch (const std::exception&) {
      // Being made right now, or not ours to lock: left alone.
    }
  }
  return swept;
}

size_t SweepLeftovers(const std::string& folder, std::time_t older_than, bool making_folders) {
  return SweepLeftovers(FindLeftovers(folder, older_than, making_folders));
}

}  // namespace sm
