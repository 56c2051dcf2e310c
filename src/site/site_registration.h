// Adding and removing registered sites: the entries under the settings
// store's Sites key that the Add/Remove Sites dialog and smtool write.
#pragma once

#include <string>
#include <vector>

#include "core/app_context.h"

namespace sm {

// The site folders in `folder` (folders holding a site.ini, never one named
// "bin") that are not among `registered` (full folder paths). Paths are
// compared after normalising, so ".../Data//Demo1" and ".../Data/Demo1/" are
// one site. Answers full folder paths, sorted.
std::vector<std::string> AvailableSites(const std::string& folder, const std::vector<std::string>& registered);

// Registers the site folder: subkey <folder name> of Sites with Path (the
// parent folder with "/") and SiteID (from its site.ini). Answers the name.
// Throws std::invalid_argument for a folder whose name cannot be a site name.
std::string RegisterSite(AppContext& ctx, const std::string& site_folder);

// Makes the folder <parent>/<name> when missing, gives its site.ini a SiteID
// (the name unless one is there) and registers it. Answers the folder.
std::string CreateSite(AppContext& ctx, const std::string& parent, const std::string& name);

// Deletes the entry with everything in it; false when there was none.
bool UnregisterSite(AppContext& ctx, const std::string& name);

// True when the registry has a site entry of that name (letter case ignored).
bool IsSiteRegistered(const AppContext& ctx, const std::string& name);

// A name that can stand as a registry key and a folder name: a safe local
// name (see IsSafeLocalName) without "[" or "]".
bool IsUsableSiteName(const std::string& name);

}  // namespace sm
