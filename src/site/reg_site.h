// A registered site: its entry under the settings store's Sites key and
// what its folder tells about it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app_context.h"
#include "core/ini_reg.h"

namespace sm {

class TRegSite {
 public:
  // Reads the entry "Sites\<name>" and checks the folder. A missing folder
  // keeps the entry and marks the site FolderMissing. `looks`, when given,
  // answers what a listing of many sites reads once for all of them.
  static std::unique_ptr<TRegSite> Create(AppContext& ctx, const std::string& name,
                                          class SiteListingLooks* looks = nullptr);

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

// What a listing of many sites reads once rather than once a site: the
// names in the desktop data folder when the listing began, and the folders
// in each folder that holds registered sites.
class SiteListingLooks {
 public:
  explicit SiteListingLooks(const std::string& desktop_data);
  // A file named with the ID as prefix (any letter case), or a template:
  // only then is the desktop data folder looked at again for the site.
  bool AnyDroppedFor(const std::string& site_id) const;
  // Whether `path` + `name` is a folder.
  bool FolderExists(const std::string& path, const std::string& name);

 private:
  std::vector<std::string> dropped_;  // lower case, sorted
  // Per folder, its folders; none when it could not be read for a reason
  // other than not being there (each site's folder is then looked at).
  std::unordered_map<std::string, std::optional<std::vector<std::string>>> folders_;
};

// What the user reads when picking a site whose folder is missing.
std::string MissingSiteFolderMessage(const std::string& folder, const std::string& name);

}  // namespace sm
