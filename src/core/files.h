// File system helpers. Every file the program writes goes through
// WriteFileAtomically: a crash leaves the old file or the new one.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates one folder level; true when it exists afterwards, else errno
// holds the system's reason.
bool CreateDirectoryOneLevel(const std::string& path);
// Creates the folder and any missing parents; true when it exists
// afterwards, else errno holds the system's reason.
bool CreateDirectories(const std::string& path);

// Whole file as bytes; throws std::runtime_error naming the path.
std::string ReadFileBytes(const std::string& path);
// Lines split at LF, a CR before it dropped; no final empty line.
std::vector<std::string> ReadLines(const std::string& path);
std::vector<std::string> SplitLines(std::string_view bytes);

// Writes to a temporary file in the same folder, syncs it, renames it into
// place and syncs the folder. Throws std::runtime_error naming the path.
// `mode` is the new file's permission bits.
void WriteFileAtomically(const std::string& path, std::string_view bytes, unsigned mode = 0644);
// Lines each ended with CR LF.
void WriteLinesAtomically(const std::string& path, const std::vector<std::string>& lines);

// The same as a stream: pieces go to the temporary file as they come, and
// Commit puts it in place. Without Commit the target stays as it was.
class AtomicFileWriter {
 public:
  // Throws naming the path; `mode` is the new file's permission bits.
  explicit AtomicFileWriter(std::string path, unsigned mode = 0644);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  void Append(std::string_view piece);
  void Commit();

 private:
  std::string path_, temp_;
  unsigned mode_;
  int fd_ = -1;
};

// Many files that commit together (see DataFileStage): each is written
// without a sync, then one SyncFileSystemOf makes them all durable before
// they are renamed into place. Each throws std::runtime_error naming the path.
void WriteFileUnsynced(const std::string& path, std::string_view bytes, unsigned mode = 0644);
void SyncFileSystemOf(const std::string& path);
void RenameFile(const std::string& from, const std::string& to);
void SyncFolder(const std::string& folder);
// Removes a folder and everything in it; true when it is gone afterwards,
// else errno holds the system's reason.
bool RemoveFolderTree(const std::string& folder);
// Removes a folder only when it is empty.
bool RemoveEmptyFolder(const std::string& folder);

// Appends bytes at the end of a file, creating it when missing. Throws
// std::runtime_error naming the path.
void AppendToFile(const std::string& path, std::string_view bytes);

// Copies a file, replacing the target (atomically); false on failure.
bool CopyFileReplacing(const std::string& from, const std::string& to);
bool DeleteFile(const std::string& path);
// True when something (file, folder, link) is at the path.
bool PathExists(const std::string& path);
// The file a chain of symbolic links ends at (the path itself when it is no
// link); a link's target is taken relative to the link's folder.
std::string FollowLinks(const std::string& path);

// Names of the files in a folder matching a pattern with "*" and "?"
// (ASCII case ignored), sorted by name.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view pattern);
// The files matching any of the patterns, in one reading of the folder; a
// file is examined only when its entry does not tell its type (a link).
std::vector<std::string> ListFiles(const std::string& folder, std::span<const std::string_view> patterns);
bool WildcardMatch(std::string_view text, std::string_view pattern);
// Names of the folders in a folder (links to folders too), sorted; false
// when it cannot be read, errno holding the system's reason.
bool ListFolders(const std::string& folder, std::vector<std::string>& names);

// The folder as an absolute, normalised path without a trailing "/", so
// ".../Data//Demo1/" and ".../Data/Demo1" read alike.
std::string AbsoluteFolder(std::string_view path);

// A name that stays in its folder: not empty, no "/", "\\", ".." or control
// characters. Names from files and servers must pass before they are used.
bool IsPlainFileName(std::string_view name);

std::string FileNameOf(std::string_view path);
std::string FolderOf(std::string_view path);  // with trailing "/"
std::string ExtensionOf(std::string_view path);  // without the dot
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace sm
