/*
 * Finds, registers, creates and removes site entries under the Sites section. A site's name is its
 * folder's last component and becomes the section key, so it must pass the usable-name check
 * before anything is written. RegisterSite stores the parent folder and the SiteID from site.ini;
 * CreateSite first makes the folder and a site.ini carrying a SiteID.
 */
#include "site/site_registration.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <stdexcept>

#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "site/safe_name.h"

namespace sm {

bool IsUsableSiteName(const std::string& name) {
  // Brackets would end the registry section the name stands in.
  return IsSafeLocalName(name) && name.find_first_of("[]") == std::string::npos;
}

std::vector<std::string> AvailableSites(const std::string& folder, const std::vector<std::string>& registered) {
  std::vector<std::string> known;
  // Registered paths and candidates are both made absolute so like forms are compared.
  for (const std::string& path : registered) known.push_back(AbsoluteFolder(path));
  std::vector<std::string> sites;
  const std::string base = AbsoluteFolder(folder);
  DIR* dir = ::opendir(base.c_str());
  if (!dir) return sites;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // A folder named BIN, in any letter case, is never offered.
    if (name == "." || name == ".." || ToUpperAscii(name) == "BIN") continue;
    const std::string path = JoinPath(base, name);
    // Only folders holding a site.ini are offered, and those already registered are skipped.
    if (!DirectoryExists(path) || !FileExists(JoinPath(path, "site.ini"))) continue;
    if (std::find(known.begin(), known.end(), AbsoluteFolder(path)) != known.end()) continue;
    sites.push_back(path);
  }
  ::closedir(dir);
  // readdir gives no set order; sorting makes the list the same each time.
  std::sort(sites.begin(), sites.end());
  return sites;
}

std::string RegisterSite(AppContext& ctx, const std::string& site_folder) {
  const std::string folder = AbsoluteFolder(site_folder);
  const std::string name = FileNameOf(folder);
  if (!IsUsableSiteName(name)) throw std::invalid_argument("\"" + name + "\" cannot be the name of a site");
  if (!DirectoryExists(folder)) throw std::runtime_error("The site folder " + folder + " does not exist");
  IniFile site_ini(JoinPath(folder, "site.ini"));
  TIniReg entry = ctx.Section("Sites\\" + name);
  entry.WriteString("Path", FolderOf(folder));
  entry.WriteString("SiteID", site_ini.ReadString("Site", "SiteID", ""));
  return name;
}

std::string CreateSite(AppContext& ctx, const std::string& parent, const std::string& name) {
  if (!IsUsableSiteName(name)) throw std::invalid_argument("\"" + name + "\" cannot be the name of a site");
  const std::string folder = JoinPath(AbsoluteFolder(parent), name);
  if (!CreateDirectories(folder)) throw std::runtime_error("Cannot create the folder " + folder + ": " + std::strerror(errno));
  IniFile site_ini(JoinPath(folder, "site.ini"));
  if (FileExists(site_ini.Path()) && !site_ini.Exists())
    throw std::runtime_error("Cannot read " + site_ini.Path());  // and so it is left as it is
  // An existing SiteID is kept; otherwise the folder name is written as the SiteID.
  if (!site_ini.ValueExists("Site", "SiteID")) {
    site_ini.WriteString("Site", "SiteID", name);
    site_ini.Save();
  }
  RegisterSite(ctx, folder);
  return folder;
}

bool UnregisterSite(AppContext& ctx, const std::string& name) {
  // The name is matched ignoring ASCII case, but DeleteKey is given the name as passed.
  if (!IsSiteRegistered(ctx, name)) return false;
  ctx.Section("Sites").DeleteKey(name);
  return true;
}

bool IsSiteRegistered(const AppContext& ctx, const std::string& name) {
  std::vector<std::string> names = ctx.Section("Sites").KeyNames();
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return IEquals(n, name); });
}

}  // namespace sm
