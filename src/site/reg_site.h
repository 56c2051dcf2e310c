// A registered site: its entry under the settings store's Sites key and
// what its folder tells about it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "core/ini_reg.h"

namespace sm {

class TRegSite {
 public:
  // Reads the entry "Sites\<name>" and checks the folder. A missing folder
  // keeps the entry and marks the site FolderMissing. `dropped`, when given,
  // is what the desktop data folder held when the listing began: only a
  // site with a file there looks at the folder again.
  static std::unique_ptr<TRegSite> Create(AppContext& ctx, const std::string& name,
                                          const class DroppedFileNames* dropped = nullptr);

  std::string Name;
  std::string SiteID;
  std::string Folder;  // Path + Name, no trailing "/"
  std::string Path;    // with trailing "/"
  std::string ProcID = "unknown";
  std::unique_ptr<TIniReg> settings;  // "Sites\<Name>"
  double LastSMDDownload = 0;
  int ServerIndex = 0;
  int Version = -1;
  bool Download = false;
  bool HasSiteFile = false;  // site.ini and <ProcID>.ste present: the site can be opened
  bool FolderMissing = false;  // the registered folder is not there (an unplugged drive)

  // Download state, used by the site download.
  int Access = 0;
  std::string DataKey;
  int Stage = 0;
  int FilesDownloaded = 0;
  int DataFilesDownloaded = 0;
  int ServerSlot = -1;

  // Intake of files delivered for this site in the desktop data folder;
  // filled in by provisioning.
  void ImportDroppedFiles(AppContext& ctx);

 private:
  TRegSite() = default;
};

// The names in the desktop data folder, read once for a listing of many
// sites: which of them may have files delivered there.
class DroppedFileNames {
 public:
  explicit DroppedFileNames(const std::string& folder);
  // A file named with the ID as prefix (any letter case), or a template.
  bool AnyFor(const std::string& site_id) const;

 private:
  std::vector<std::string> lower_names_;  // sorted
};

// What the user reads when picking a site whose folder is missing.
std::string MissingSiteFolderMessage(const std::string& folder, const std::string& name);

}  // namespace sm
