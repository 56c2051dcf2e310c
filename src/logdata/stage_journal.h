// The journal of a stage's commit: written durably into the stage folder
// before the first staged file is renamed into the site and removed after
// the last site file it replaces is gone. A commit stopped in between (a
// crash, a failed rename) leaves the journal behind, and the next program to
// open the site finishes it from there: the staged files were complete and
// synced before the journal was written.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sm {

// The hidden folder of a site folder that imports stage their files in.
inline constexpr const char* kStageFolderName = ".import-stage";

struct StageJournal {
  std::vector<std::string> moved;    // stage files renamed into the site, in order
  std::vector<std::string> removed;  // site files taken away afterwards (none of them moved)
};

// Writes the journal into the stage folder (atomically, synced).
void WriteStageJournal(const std::string& stage, const StageJournal& journal);

// Carries out a written journal: every moved file still in the stage is
// renamed into `folder`, the folder synced, the removed files deleted, then
// the journal deleted. `after_rename` (may be empty) runs after each rename.
// Returns the data files (.smd) renamed by this call.
size_t ApplyStageJournal(const std::string& folder, const StageJournal& journal,
                         const std::function<void()>& after_rename = {});

// What an interrupted commit in `folder` left, finished (or, when its
// journal's text is damaged, rolled back by removing the stage), the stage
// taken away. The caller holds the folder's lock. Returns the sentence that
// tells the user; nothing when no journal was there. Throws, keeping the
// journal and the stage, when the journal cannot be read or a step of
// finishing it fails (a rename on a full disk): the site is then part old,
// part new until a later call finishes it.
std::optional<std::string> FinishInterruptedCommit(const std::string& folder);

// True when `folder` holds the journal of an interrupted commit.
bool HasInterruptedCommit(const std::string& folder);

}  // namespace sm
