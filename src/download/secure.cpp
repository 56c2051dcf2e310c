/*
 * Loads the server account from the Settings section and takes in delivered provisioning files.
 * The enciphered init file sets the account and registers its sites; each site-data file registers
 * one site and writes its embedded files into that site's folders. Both kinds go through
 * RegisterSite, which records Path, SiteID and ServerIndex under the site's section and creates
 * the site folder. A file is deleted only when none of its entries was refused, so a refused name
 * keeps it on disk.
 */
#include "download/secure.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "core/files.h"
#include "core/text.h"
#include "download/crypt.h"
#include "site/safe_name.h"

namespace sm {

TSecure::TSecure(AppContext& ctx, bool take_in_files) : ctx_(ctx) {
  TIniReg settings = ctx.Section("Settings");
  UserName = settings.ReadString("UserN", kDefaultUserName);
  Password = settings.ReadString("UserP", kDefaultPassword);
  const std::string& main = ctx.folders.main_log_dir;
  // Without a Main Logging Directory there is no folder to register sites in, so only the account
  // is read.
  if (main.empty() || !take_in_files) return;

  const std::string init = ctx.folders.program + kInitFileName;
  if (FileExists(init)) {
    try {
      ReadInitFile(main, init);
    } catch (const std::exception&) {
      ReportError(ctx, "Error occurred during processing initialization file" + init, 200);
    }
  }
  // The site-data file is looked for in both folders in turn; a failure with one is reported and
  // does not stop the other from being read.
  for (const std::string& folder : {main, ctx.folders.desktop_data}) {
    if (folder.empty() || !FileExists(folder + kSiteDataFileName)) continue;
    try {
      ReadSiteDataFile(folder + kSiteDataFileName, main);
    } catch (const std::exception& e) {
      // The header check has a message of its own.
      if (std::string(e.what()) == "Unsupported file type") ReportError(ctx, e.what(), 200);
      ReportError(ctx, "Stallminder Error occurred during processing of site data file" + folder + kSiteDataFileName,
                  200);
    }
  }
}

void TSecure::ReportRefusedName(const std::string& file, const std::string& name) {
  ReportError(ctx_, "Refused the name \"" + name + "\" in " + file, 200);
}

std::string TSecure::RegisterSite(const ProvisionedSite& site, const std::string& main_folder) {
  TIniReg reg = ctx_.Section("Sites\\" + site.name);
  std::string path = ToNativePath(reg.ReadString("Path", ""));
  // A site that is already registered keeps its own Path; only a site without one is placed in the
  // main folder. The path is written back with its trailing slash either way.
  if (path.empty()) path = main_folder;
  path = WithTrailingSlash(path);
  reg.WriteString("Path", path);
  const std::string folder = path + site.name;
  if (!DirectoryExists(folder) && !CreateDirectoryOneLevel(folder))
    throw std::runtime_error("Cannot create the folder " + folder + ": " + std::strerror(errno));
  reg.WriteString("SiteID", site.id);
  reg.WriteInteger("ServerIndex", site.server_index);
  return WithTrailingSlash(folder);
}

void TSecure::ReadInitFile(const std::string& main_folder, const std::string& file) {
  // The whole file is deciphered and parsed before any setting is written, so a broken file throws
  // before it changes anything.
  const InitFile init = ParseInitFile(TCrypt(kProvisioningKey).DecryptToStream(file, false));
  // The account and every site in one write of the settings file.
  RegistryFile::Batch batch(*ctx_.registry);
  ctx_.Section("Settings").WriteString("UserN", init.user);
  ctx_.Section("Settings").WriteString("UserP", init.password);
  UserName = init.user;
  Password = init.password;
  bool refused = false;
  for (const ProvisionedSite& site : init.sites) {
    if (!IsSafeLocalName(site.name) || !IsSafeLocalName(site.id)) {
      // Reports whichever of the two was refused; when both are, the site name is the one named.
      ReportRefusedName(file, IsSafeLocalName(site.name) ? site.id : site.name);
      refused = true;
      continue;
    }
    // The returned folder is not needed here: the init file carries no embedded files.
    RegisterSite(site, main_folder);
  }
  batch.Commit();
  // A file with a refused entry stays, so what it held is not lost.
  if (!refused) DeleteFile(file);
}

void TSecure::ReadSiteDataFile(const std::string& file, const std::string& main_folder) {
  const SiteDataFile data = ParseSiteDataFile(ReadFileBytes(file));
  // Without a usable site name nothing of the file has a place.
  if (!IsSafeLocalName(data.site.name)) throw ProvisioningError("Refused site name: " + data.site.name);
  if (!IsSafeLocalName(data.site.id)) throw ProvisioningError("Refused site ID: " + data.site.id);
  // The site is registered before any embedded file is looked at, so its folder exists as the base
  // for the subfolders.
  const std::string site_folder = RegisterSite(data.site, main_folder);
  bool refused = false;
  for (const EmbeddedFile& embedded : data.files) {
    if (!IsSafeLocalName(embedded.name)) {
      ReportRefusedName(file, embedded.name);
      refused = true;
      continue;
    }
    // The template replaces the one smt.dat whatever case its name came in.
    const bool is_template = IsTemplateName(embedded.name);
    // The template always goes to the main folder, whatever site delivered it; every other file
    // goes into the site folder plus the subfolder chosen by its extension.
    std::string folder =
        is_template ? WithTrailingSlash(main_folder) : site_folder + EmbeddedFileSubfolder(embedded.name);
    // Only one level is created: the site folder already exists from RegisterSite.
    if (!DirectoryExists(folder) && !CreateDirectoryOneLevel(folder))
      throw std::runtime_error("Cannot create the folder " + folder + ": " + std::strerror(errno));
    WriteFileAtomically(folder + (is_template ? std::string("smt.dat") : embedded.name), embedded.bytes);
  }
  if (!refused) DeleteFile(file);
}

}  // namespace sm
