// What writers of a site folder stopped halfway (killed, a full disk) left
// there: temporary files of atomic writes in the folder and its subfolders
// (batches, model files, the download's state) and an import's stage that
// never got its journal.
#pragma once

#include <ctime>
#include <string>

namespace sm {

// Removes them when the folder's lock is free (tried, not waited for): a
// writer at work holds it. A folder that cannot be locked (read-only) keeps
// them. Temporary files count when last changed before `older_than`.
// Answers how many went.
size_t SweepSiteLeftovers(const std::string& folder, std::time_t older_than);

}  // namespace sm
