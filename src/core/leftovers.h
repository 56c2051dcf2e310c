// What a writer stopped halfway (killed, a full disk) leaves behind: the
// temporary file of an atomic write, the folder a whole site is made in
// beside its place. Every writer names them after one pattern, so a later
// program can tell them from the user's files and sweep them away.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace sm {

// The temporary file of an atomic write of `path`: "." + its name (cut
// short) + "." + six characters that mkstemps fills in + ".smtmp".
std::string TemporaryTemplateOf(const std::string& path);
inline constexpr size_t kTemporarySuffixBytes = 6;  // ".smtmp"
bool IsTemporaryName(std::string_view name);
// The same, of the file named `target`.
bool IsTemporaryOf(std::string_view name, std::string_view target);

// The folder a site is made in before it is swapped into `folder`'s place:
// "." + its name + ".making", beside it. Its maker holds its FolderLock.
std::string MakingFolderOf(const std::string& folder);
bool IsMakingFolderName(std::string_view name);

// When the running program started (seconds since the epoch); what was
// last changed before then no writer of this run left half done.
std::time_t ProgramStartTime();

// The leftovers in `folder` itself (not below it): temporary files last
// changed before `older_than` (and over a minute ago) and, when
// `making_folders`, making folders last changed before then. Those of other
// programs still writing are younger, or (making folders) locked.
struct Leftovers {
  std::vector<std::string> files, folders;  // paths
  bool Empty() const { return files.empty() && folders.empty(); }
};
Leftovers FindLeftovers(const std::string& folder, std::time_t older_than, bool making_folders = false);

// Removes them; a making folder only when no lock holds it. The caller takes
// whatever lock guards the folder's temporary files. Answers how many went.
size_t SweepLeftovers(const Leftovers& leftovers);
size_t SweepLeftovers(const std::string& folder, std::time_t older_than, bool making_folders = false);

}  // namespace sm
