// Opening a site folder's log manager the way site opening does: the
// [DataSources] values of its site.ini, or the default source of its ProcID
// when there are none.
#pragma once

#include <memory>
#include <string>

#include "core/ini_file.h"
#include "logdata/log_mgr.h"

namespace sm {

// The ProcID names the site's files, so it must be a plain file name (a
// site.ini can come from a download server); throws naming `where`.
void CheckProcId(const std::string& proc_id, const std::string& where);
// site.ini's [Site] ProcID, checked; empty when not given.
std::string ReadProcId(const IniFile& site_ini);

// Finishes (or rolls back) an import's commit that was stopped in `folder`,
// under the folder's lock, and says so once in the error log; then sweeps
// what writers killed before this program started left there. Every
// opening of a site does this before it reads. Throws when the import
// cannot be finished now: the site would read part old, part new.
void RecoverSiteFolder(AppContext& ctx, const std::string& folder);

// Throws "No site.ini file found" when the folder has none, and for a
// ProcID that is no plain file name.
std::unique_ptr<TMyLogMgr> OpenSiteLogMgr(AppContext& ctx, const std::string& site_folder, bool quiet = false);

}  // namespace sm
