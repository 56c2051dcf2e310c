/*
 * Opens a site folder's log manager: the folder is recovered first, then its site.ini is read for
 * the data sources and the checked ProcID. Recovery runs before site.ini is opened, so an
 * interrupted import is finished or rolled back before anything is read.
 */
#include "logdata/site_log.h"

#include <stdexcept>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/ini_file.h"
#include "core/leftovers.h"
#include "core/text.h"
#include "logdata/site_leftovers.h"
#include "logdata/stage_journal.h"

namespace sm {

void CheckProcId(const std::string& proc_id, const std::string& where) {
  if (!IsPlainFileName(proc_id))
    throw std::runtime_error(where + " \"" + EscapeControls(proc_id) + "\" is not a plain file name");
}

std::string ReadProcId(const IniFile& site_ini) {
  std::string proc_id = site_ini.ReadString("Site", "ProcID", "");
  if (!proc_id.empty()) CheckProcId(proc_id, site_ini.Path() + ": [Site] ProcID");
  return proc_id;
}

void RecoverSiteFolder(AppContext& ctx, const std::string& folder) {
  if (HasInterruptedCommit(folder)) {
    // This waits for the lock, whereas the sweep only tries it. FinishInterruptedCommit looks for
    // the journal again, so if the lock holder finished the commit meanwhile, nothing is left to
    // do here.
    FolderLock lock(folder);  // an import still committing finishes first
    if (auto said = FinishInterruptedCommit(folder)) ReportError(ctx, *said, 100);
  }
  SweepSiteLeftovers(folder, ProgramStartTime());
}

std::unique_ptr<TMyLogMgr> OpenSiteLogMgr(AppContext& ctx, const std::string& site_folder, bool quiet) {
  const std::string folder = WithTrailingSlash(site_folder);
  RecoverSiteFolder(ctx, folder);
  if (!FileExists(folder + "site.ini")) throw std::runtime_error("No site.ini file found");
  IniFile site_ini(folder + "site.ini");
  std::vector<std::string> sources;
  for (auto& [key, value] : site_ini.Values("DataSources")) sources.push_back(value);
  return std::make_unique<TMyLogMgr>(ctx, folder, ReadProcId(site_ini), std::move(sources), quiet);
}

}  // namespace sm
