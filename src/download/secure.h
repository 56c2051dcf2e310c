// The server account and the intake of the provisioning files at start-up.
#pragma once

#include <string>

#include "core/app_context.h"
#include "download/provisioning_files.h"

namespace sm {

inline constexpr const char* kDefaultUserName = "YoegNzls";
inline constexpr const char* kDefaultPassword = "guestpass";

class TSecure {
 public:
  // Takes the stored account (UserN, UserP), then reads a delivered
  // sminit.dat in the program folder and smsitedata.dat in the Main
  // Logging Directory and in the desktop data folder. A file that cannot be
  // read is reported (severity 200) and stays where it is.
  // `take_in_files` false reads the account alone (smtool's download).
  explicit TSecure(AppContext& ctx, bool take_in_files = true);

  std::string UserName;
  std::string Password;  // the key of the user's access records

  // Each reads a delivered file whole, checks it whole, then applies it and
  // deletes it. Throws (and changes nothing) for a broken file. Names that
  // may not become folders or files are reported and left out.
  void ReadInitFile(const std::string& main_folder, const std::string& file);
  void ReadSiteDataFile(const std::string& file, const std::string& main_folder);

 private:
  // Registers the site under Sites\<name> (Path kept when it has one, else
  // the main folder), creates its folder; returns the site folder.
  std::string RegisterSite(const ProvisionedSite& site, const std::string& main_folder);
  void ReportRefusedName(const std::string& file, const std::string& name);

  AppContext& ctx_;
};

}  // namespace sm
