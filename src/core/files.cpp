/*
 * POSIX-backed file helpers: reading whole files and splitting them into lines, writing files
 * through a temporary that is synced and renamed into place, appending, listing folders with
 * case-insensitive wildcards, and splitting paths. Errors that throw are built by FileError, which
 * reads errno when it is called, so a caller that closes or unlinks before throwing saves errno
 * first and restores it. AtomicFileWriter keeps its temporary's descriptor in fd_ until Commit.
 * Commit renames the temporary, clears stale temporaries left by killed writers, and syncs the
 * folder so the rename itself lasts. FolderOf returns a folder ending in "/", so its output joins
 * directly with a name.
 */
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "core/leftovers.h"
#include "core/text.h"

namespace sm {
namespace {

// The message reads errno now, so it must be built before any other call that may change errno.
std::runtime_error FileError(const std::string& what, const std::string& path) {
  return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// write may take fewer bytes than asked, so the loop drops what was written and retries with the
// rest; an interruption by a signal (EINTR) is retried, not treated as a failure.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError("Cannot write", path);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Writes everything to a file just opened (fd -1: it could not be); the
// file is closed when that fails.
void WriteOpenedFile(int fd, std::string_view bytes, const std::string& path) {
  // errno here is still the open's reason, so the message says why the file could not be opened.
  if (fd < 0) throw FileError("Cannot write", path);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    // The message was built inside WriteAll before close ran, so close changing errno does not
    // alter it; the descriptor is no longer valid for the caller.
    throw;
  }
}

// Earlier versions named a temporary "." + stem + "." + six characters.
bool IsEarlierTemporaryOf(std::string_view entry, std::string_view name) {
  // Names longer than 200 characters are compared by their first 200 only.
  name = name.substr(0, 200);
  // The length is 1 for the leading dot, the name, 1 for the dot after it and six characters: for
  // "a.ini" (5 long) a match is 13 long, such as ".a.ini.k3Xq9z".
  return entry.size() == name.size() + 8 && entry[0] == '.' && entry.substr(1, name.size()) == name &&
         entry[name.size() + 1] == '.';
}

// A writer killed between creating its temporary file and renaming it
// leaves the file behind; the next good write of the target removes it.
// Only files over a minute old go: a younger one may be another writer's.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  // Anything modified within the last 60 seconds is kept.
  const time_t stale = ::time(nullptr) - 60;
  while (dirent* e = ::readdir(dir)) {
    if (!IsTemporaryOf(e->d_name, name) && !IsEarlierTemporaryOf(e->d_name, name)) continue;
    // FolderOf leaves a trailing "/", so folder and entry join directly; the empty folder becomes
    // "./".
    const std::string path = (folder.empty() ? std::string("./") : folder) + e->d_name;
    struct stat st;
    // lstat does not follow links, so only regular files are removed, never a folder or a link's
    // target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < stale) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

}  // namespace

void SyncFolder(const std::string& folder) {
  // Opening the folder and fsyncing it makes a rename inside it durable; a folder that cannot be
  // opened is passed over.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

bool FileExists(const std::string& path) {
  struct stat st;
  // stat follows links, so a link to a regular file counts and a folder does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectoryOneLevel(const std::string& path) {
  if (DirectoryExists(path)) return true;
  // The 0777 bits are narrowed by the process umask.
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  const int reason = errno;  // kept for the caller's message
  // mkdir can fail because another process created the folder in between, which counts as success;
  // the stat in DirectoryExists may overwrite errno, hence the saved reason.
  if (DirectoryExists(path)) return true;
  errno = reason;
  return false;
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) errno = ENOENT;
  if (path.empty() || DirectoryExists(path)) return !path.empty();
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.rfind('/');
  // Parents are made first, recursively; slash > 0 stops at the root, so "/a" makes only "/a".
  // Example: "x/y/z/" trims to "x/y/z", makes "x", then "x/y", then "x/y/z".
  if (slash != std::string::npos && slash > 0 && !CreateDirectories(trimmed.substr(0, slash))) return false;
  return CreateDirectoryOneLevel(trimmed);
}

std::string ReadFileBytes(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw FileError("Cannot open", path);
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may change errno, so the read's reason is kept for the message.
      int saved = errno;
      ::close(fd);
      errno = saved;
      throw FileError("Cannot read", path);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    // Only one CR right before the LF is removed: "a\r\nb\n" gives {"a", "b"} with no final empty
    // line, "a\n\nb" keeps its empty middle line, and empty input gives no lines.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  return lines;
}

std::vector<std::string> ReadLines(const std::string& path) { return SplitLines(ReadFileBytes(path)); }

AtomicFileWriter::AtomicFileWriter(std::string path, unsigned mode) : path_(std::move(path)), mode_(mode) {
  // mkstemps fills in the template's placeholder characters in place, so temp_ becomes the created
  // file's real name; the file is created exclusively.
  temp_ = TemporaryTemplateOf(path_);
  fd_ = ::mkstemps(temp_.data(), static_cast<int>(kTemporarySuffixBytes));
  if (fd_ < 0) throw FileError("Cannot write", path_);
}

// A writer never committed, or whose Commit failed before the rename, removes its temporary, so
// the target stays as it was.
AtomicFileWriter::~AtomicFileWriter() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

void AtomicFileWriter::Append(std::string_view piece) {
  if (fd_ < 0) throw std::logic_error("Append after Commit");
  WriteAll(fd_, piece, path_);
}

void AtomicFileWriter::Commit() {
  if (fd_ < 0) throw std::logic_error("Commit twice");
  // The data is flushed before the rename, so the target never names a file whose contents could
  // be lost; if fsync fails, fd_ stays open and the destructor removes the temporary.
  if (::fsync(fd_) != 0) throw FileError("Cannot write", path_);
  ::fchmod(fd_, static_cast<mode_t>(mode_));
  ::close(fd_);
  // Cleared before the rename so the destructor does nothing more; a failed rename removes the
  // temporary right here instead.
  fd_ = -1;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    int saved = errno;
    ::unlink(temp_.c_str());
    errno = saved;
    throw FileError("Cannot write", path_);
  }
  const std::string folder = FolderOf(path_);
  // Cleanup runs only after a successful rename.
  RemoveStaleTemporaries(folder, FileNameOf(path_));
  SyncFolder(folder);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode) {
  AtomicFileWriter writer(path, mode);
  writer.Append(bytes);
  writer.Commit();
}

void WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  size_t total = 0;
  // Each line costs its length plus 2 for CR LF: {"ab", "c"} needs 7 bytes, "ab\r\nc\r\n".
  for (const auto& l : lines) total += l.size() + 2;
  bytes.reserve(total);
  for (const auto& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  WriteFileAtomically(path, bytes);
}

void WriteFileUnsynced(const std::string& path, std::string_view bytes, unsigned mode) {
  // The file is created owner-only and truncated; the requested mode is applied after the bytes
  // are in. Nothing is synced here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  WriteOpenedFile(fd, bytes, path);
  ::fchmod(fd, static_cast<mode_t>(mode));
  // close can report a delayed write error, so its result is checked.
  if (::close(fd) != 0) throw FileError("Cannot write", path);
}

void SyncFileSystemOf(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw FileError("Cannot open", path);
  // syncfs flushes the whole file system holding the path, covering every unsynced file written
  // there; errno is kept across close for the message.
  const bool synced = ::syncfs(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  if (!synced) throw FileError("Cannot write", path);
}

void RenameFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError("Cannot write", to);
}

bool RemoveFolderTree(const std::string& folder) {
  std::error_code error;
  // This form of remove_all does not throw; success is judged by whether anything remains, so an
  // already missing folder gives true.
  std::filesystem::remove_all(folder, error);
  if (!PathExists(folder)) return true;
  if (error) errno = error.value();  // the reason, for the caller's message
  return false;
}

bool RemoveEmptyFolder(const std::string& folder) { return ::rmdir(folder.c_str()) == 0; }

void AppendToFile(const std::string& path, std::string_view bytes) {
  // O_APPEND puts each write at the current end even when others append too; a missing file is
  // created 0644, narrowed by the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  WriteOpenedFile(fd, bytes, path);
  ::close(fd);
}

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  try {
    // The whole source is read before anything is written; any error becomes false and the target
    // stays as it was.
    WriteFileAtomically(to, ReadFileBytes(from));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string AbsoluteFolder(std::string_view path) {
  if (path.empty()) return {};
  // absolute resolves against the working folder, and lexically_normal collapses "//" and "."
  // without touching the disk, so links are not resolved.
  std::string folder = std::filesystem::absolute(std::filesystem::path(path)).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as present.
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  // A loop of links ends after a bounded number of steps at its last link.
  for (int step = 0; step < 40; ++step) {
    char target[4096];
    ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
    // Zero or failure means current is no readable link, so the chain ends there.
    if (n <= 0) break;
    std::string next(target, static_cast<size_t>(n));
    // An absolute target replaces the path; a relative one joins the link's own folder, which
    // FolderOf gives with its "/" or empty.
    current = next.front() == '/' ? next : FolderOf(current) + next;
  }
  return current;
}

// Greedy matching with one backtrack point: star holds the last "*" seen and mark the text
// position it stands for. On a mismatch that "*" takes one more character and matching resumes.
// Example: "ab.txt" against "*.TXT" fails at "a" and "b", then the star covers "ab" and ".txt"
// matches with case ignored.
bool WildcardMatch(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(text[t]))) {
      ++t;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Trailing stars match the empty rest, so "abc" matches "abc*"; an empty pattern matches only
  // empty text.
  return p == pattern.size();
}

namespace {

// A regular file, or a link that leads to one. The entry's own type says so
// without a stat for all but links and file systems that do not tell.
bool IsRegularEntry(DIR* dir, const dirent& e) {
  if (e.d_type == DT_REG) return true;
  if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return false;
  struct stat st;
  // Flags 0 follow links, so a link counts by what it leads to, and a dangling one by nothing.
  return ::fstatat(::dirfd(dir), e.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

bool IsFolderEntry(DIR* dir, const dirent& e) {
  if (e.d_type == DT_DIR) return true;
  if (e.d_type != DT_LNK && e.d_type != DT_UNKNOWN) return false;
  struct stat st;
  return ::fstatat(::dirfd(dir), e.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ListFolders(const std::string& folder, std::vector<std::string>& names) {
  // Cleared first, so on failure the list is empty.
  names.clear();
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != ".." && IsFolderEntry(dir, *e)) names.emplace_back(name);
  }
  ::closedir(dir);
  // readdir order is arbitrary, hence the byte-wise sort.
  std::sort(names.begin(), names.end());
  return true;
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern) {
  const std::string_view patterns[] = {pattern};
  return ListFiles(folder, patterns);
}

std::vector<std::string> ListFiles(const std::string& folder, std::span<const std::string_view> patterns) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  // An unreadable folder gives an empty list, the same as an empty folder.
  if (!dir) return names;
  while (dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    // Names are matched before the type check, so a stat is spent only on matching entries.
    if (std::none_of(patterns.begin(), patterns.end(), [&](std::string_view p) { return WildcardMatch(name, p); }))
      continue;
    if (!IsRegularEntry(dir, *e)) continue;
    names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsPlainFileName(std::string_view name) {
  // Any "..", even inside "a..b", is refused.
  if (name.empty() || name.size() > 255 || name.find("..") != std::string_view::npos) return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string FileNameOf(std::string_view path) {
  size_t slash = path.rfind('/');
  // A path ending in "/" gives an empty name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtensionOf(std::string_view path) {
  std::string name = FileNameOf(path);
  size_t dot = name.rfind('.');
  // Only the file name is searched: "dir.d/file" has none, "x.tar.gz" gives "gz", ".profile" gives
  // "profile".
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // An empty folder gives the name alone, relative to the working folder.
  if (folder.empty()) return std::string(name);
  return WithTrailingSlash(folder) + std::string(name);
}

}  // namespace sm
