#include "site/reg_site.h"

#include <algorithm>
#include <stdexcept>

#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"

namespace sm {

std::string MissingSiteFolderMessage(const std::string& folder, const std::string& name) {
  return "Unable to open " + ProperCase(name) + ": its folder " + folder +
         " cannot be found (is its drive connected?).  The site stays in the list; remove it with "
         "\"Add/Remove Sites...\" from the main \"File\" menu if it is gone for good";
}

DroppedFileNames::DroppedFileNames(const std::string& folder) {
  if (!folder.empty())
    for (const std::string& name : ListFiles(folder, "*")) lower_names_.push_back(ToLowerAscii(name));
  std::sort(lower_names_.begin(), lower_names_.end());
}

bool DroppedFileNames::AnyFor(const std::string& site_id) const {
  if (std::binary_search(lower_names_.begin(), lower_names_.end(), "smt.dat")) return true;
  const std::string prefix = ToLowerAscii(site_id);
  const auto it = std::lower_bound(lower_names_.begin(), lower_names_.end(), prefix);
  return it != lower_names_.end() && it->compare(0, prefix.size(), prefix) == 0;
}

std::unique_ptr<TRegSite> TRegSite::Create(AppContext& ctx, const std::string& name, const DroppedFileNames* dropped) {
  std::unique_ptr<TRegSite> site(new TRegSite);
  site->Name = name;
  site->settings = std::make_unique<TIniReg>(ctx.Section("Sites\\" + name));
  TIniReg& reg = *site->settings;
  site->SiteID = reg.ReadString("SiteID", "");
  std::string stored_path = ToNativePath(reg.ReadString("Path", ""));
  site->Path = stored_path.empty() ? std::string() : WithTrailingSlash(stored_path);
  site->LastSMDDownload = reg.ReadFloat("LastSMDDownload", 0);
  site->Folder = site->Path + name;

  // A missing folder may be a drive not plugged in: the entry stays, with
  // its SiteID and server, and the site is listed as not openable.
  if (stored_path.empty() || !DirectoryExists(site->Folder)) {
    site->FolderMissing = true;
    site->ServerIndex = reg.ReadInteger("ServerIndex", 0);
    site->Download = reg.ReadBool("Download", false);
    return site;
  }

  if (!dropped || dropped->AnyFor(site->SiteID)) site->ImportDroppedFiles(ctx);
  std::string site_ini = JoinPath(site->Folder, "site.ini");
  if (FileExists(site_ini)) {
    IniFile ini(site_ini);
    site->Version = static_cast<int>(ini.ReadInteger("Site", "Version", -1));
    site->ProcID = ini.ReadString("Site", "ProcID", "");
    // Names come from the server in lower case: the description is found
    // whatever the case of its name.
    site->HasSiteFile = !site->ProcID.empty() && !ListFiles(site->Folder, site->ProcID + ".ste").empty();
  }
  site->ServerIndex = reg.ReadInteger("ServerIndex", 0);
  site->Download = reg.ReadBool("Download", false);
  return site;
}

}  // namespace sm
