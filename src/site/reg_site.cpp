#include "site/reg_site.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

SiteListingLooks::SiteListingLooks(const std::string& desktop_data) {
  if (!desktop_data.empty())
    for (const std::string& name : ListFiles(desktop_data, "*")) dropped_.push_back(ToLowerAscii(name));
  std::sort(dropped_.begin(), dropped_.end());
}

bool SiteListingLooks::AnyDroppedFor(const std::string& site_id) const {
  if (std::binary_search(dropped_.begin(), dropped_.end(), "smt.dat")) return true;
  const std::string prefix = ToLowerAscii(site_id);
  const auto it = std::lower_bound(dropped_.begin(), dropped_.end(), prefix);
  return it != dropped_.end() && it->compare(0, prefix.size(), prefix) == 0;
}

bool SiteListingLooks::FolderExists(const std::string& path, const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return DirectoryExists(path + name);
  auto [it, added] = folders_.try_emplace(path);
  if (added) {
    // A folder that can be read but not searched lists names whose
    // folders cannot be opened: each is looked at instead.
    std::vector<std::string> names;
    if (::access(path.c_str(), X_OK) != 0 && (errno == ENOENT || errno == ENOTDIR))
      it->second.emplace();  // nothing is below a folder that is not there
    else if (::access(path.c_str(), X_OK) == 0 && ListFolders(path, names))
      it->second = std::move(names);
  }
  if (!it->second) return DirectoryExists(path + name);
  return std::binary_search(it->second->begin(), it->second->end(), name);
}

std::unique_ptr<TRegSite> TRegSite::Create(AppContext& ctx, const std::string& name, SiteListingLooks* looks) {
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
  const bool folder_there = looks ? looks->FolderExists(site->Path, name) : DirectoryExists(site->Folder);
  if (stored_path.empty() || !folder_there) {
    site->FolderMissing = true;
    site->ServerIndex = reg.ReadInteger("ServerIndex", 0);
    site->Download = reg.ReadBool("Download", false);
    return site;
  }

  if (!looks || looks->AnyDroppedFor(site->SiteID)) site->ImportDroppedFiles(ctx);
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
