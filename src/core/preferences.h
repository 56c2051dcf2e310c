// What the Preferences dialog edits, loaded from and saved to the settings
// store and the program's state, without the dialog.
#pragma once

#include <string>

#include "core/app_context.h"

namespace sm {

struct Preferences {
  // General
  std::string main_log_dir;  // as typed
  // Charts
  bool use_log_time = false;
  std::string gmt_offset = "0";  // whole hours from -23 to 23, as typed
  bool cross_hair = true;
  std::string left_margin = "0", top_margin = "0", right_margin = "0", bottom_margin = "0";
  bool landscape = true;
  // Download
  bool use_connection = false;
  std::string connection;  // the dial-up connection's name
  int http_timeout = 20;   // seconds
  int http_retries = 5;
  std::string proxy_server;
  std::string proxy_port = "8080";  // as typed
  bool proxy_auth = false;
  std::string proxy_user, proxy_password;
  std::string download_server;   // first of DownloadHosts
  std::string fallback_servers;  // the rest of DownloadHosts, comma text
  std::string report_url;
  // Database
  std::string database_url;  // a connection string without its password
  bool sync_after_download = false;
  // Misc
  bool iso_formatting = false;
  int menu_style = 0;  // 0 Enhanced, 1 Flat, 2 Standard
  std::string nodax_exe;
};

// The values the dialog opens with.
Preferences LoadPreferences(const AppContext& ctx);

// Saves in the dialog's order: the log-time notice, the Main Logging
// Directory (with the global template copied across and reopened), then
// every other setting, in the store and in the program's state. A failure
// to change the directory is shown and saving goes on; an offset that is no
// whole number stops saving there with the conversion message.
void SavePreferences(AppContext& ctx, const Preferences& p, bool log_time_changed);

// Changes the Main Logging Directory to `folder`; throws on failure.
void ChangeMainLogDir(AppContext& ctx, const std::string& folder);

}  // namespace sm
