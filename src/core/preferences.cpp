/*
 * Moves the Preferences dialog's values between the settings store, the program's startup state
 * and a Preferences record. LoadPreferences takes some values from ctx.startup and ctx.folders,
 * which hold what was read at startup, and the rest from the store. SavePreferences writes each
 * field back to the store and, where kept there, to ctx.startup. It changes the Main Logging
 * Directory first through ChangeMainLogDir, which also copies or creates the template smt.dat and
 * reopens it as ctx.global_template.
 */
#include "core/preferences.h"

#include <filesystem>
#include <stdexcept>

#include "core/comma_text.h"
#include "core/default_template.h"
#include "core/files.h"
#include "core/text.h"

namespace sm {
namespace {

constexpr const char* kLogTimeChanged =
    "You have changed the log time settings.  To see the change, you will need to reopen the site";
constexpr const char* kMissingTemplate =
    "Missing file \"smt.dat\" which must be located in the Main Logging Directory.  This file can be downloaded "
    "during routine download, or obtained from your software supplier";

// The first host becomes the download server and the rest become fallbacks: "a,b,c" gives "a" and
// the comma text of b and c. An empty list leaves both fields as they were.
void SplitHosts(const std::string& hosts, Preferences& p) {
  std::vector<std::string> items = SplitCommaText(hosts);
  if (items.empty()) return;
  p.download_server = items.front();
  items.erase(items.begin());
  p.fallback_servers = JoinCommaText(items);
}

// The inverse of SplitHosts, with empty names dropped. When the download server is blank, the
// first fallback comes first, so on the next load it becomes the download server.
std::string JoinHosts(const Preferences& p) {
  std::vector<std::string> hosts;
  if (!Trim(p.download_server).empty()) hosts.push_back(Trim(p.download_server));
  for (const std::string& h : SplitCommaText(p.fallback_servers))
    if (!h.empty()) hosts.push_back(h);
  return JoinCommaText(hosts);
}

}  // namespace

Preferences LoadPreferences(const AppContext& ctx) {
  const TIniReg& s = *ctx.settings;
  Preferences p;
  p.main_log_dir = ctx.folders.main_log_dir;
  p.use_log_time = ctx.startup.use_log_time;
  p.gmt_offset = std::to_string(ctx.startup.gmt_offset);
  p.cross_hair = s.ReadBool("CrossHairOn", true);
  p.left_margin = s.ReadString("LeftMargin", "0");
  p.top_margin = s.ReadString("TopMargin", "0");
  p.right_margin = s.ReadString("RightMargin", "0");
  p.bottom_margin = s.ReadString("BottomMargin", "0");
  p.landscape = ctx.startup.print_landscape;
  p.use_connection = s.ReadBool("UseRAS", false);
  p.connection = ctx.startup.ras_service;
  p.http_timeout = s.ReadInteger("HTTPTimeOut", 20);
  p.http_retries = s.ReadInteger("HTTPGetRetries", 5);
  p.proxy_server = s.ReadString("ProxyServer", "");
  // Read as a number but kept as text, because the dialog edits it as typed and SavePreferences
  // parses it back.
  p.proxy_port = std::to_string(s.ReadInteger("ProxyPort", 8080));
  p.proxy_auth = s.ReadBool("ProxyAuth", false);
  p.proxy_user = s.ReadString("ProxyUser", "");
  p.proxy_password = s.ReadString("ProxyPwd", "");
  SplitHosts(s.ReadString("DownloadHosts", ""), p);
  p.report_url = s.ReadString("ReportURL", "");
  p.database_url = s.ReadString("DatabaseURL", "");
  p.sync_after_download = s.ReadBool("SyncAfterDownload", false);
  p.iso_formatting = ctx.startup.iso_formatting;
  p.menu_style = s.ReadInteger("MenuStyle", 0);
  p.nodax_exe = ctx.startup.nodax_exe;
  return p;
}

void ChangeMainLogDir(AppContext& ctx, const std::string& typed) {
  std::string folder = ToNativePath(Trim(typed));
  if (folder.empty()) throw std::invalid_argument("no folder was given");
  folder = AbsoluteFolder(folder);
  if (!DirectoryExists(folder)) CreateDirectories(folder);
  // Both template paths are built from absolute folders so that two spellings of one folder
  // compare equal. When they are equal, nothing is copied and neither MainLogDir nor the template
  // is touched.
  const std::string old_template = WithTrailingSlash(AbsoluteFolder(ctx.folders.main_log_dir)) + "smt.dat";
  const std::string new_template = WithTrailingSlash(folder) + "smt.dat";
  if (old_template == new_template) return;
  // A template already in the new folder is kept. Otherwise the old one is copied, else a default
  // is written, and the user is warned only when that also fails. The directory changes in every
  // case.
  if (!FileExists(new_template)) {
    if (FileExists(old_template)) {
      WriteFileAtomically(new_template, ReadFileBytes(old_template));
    } else if (!WriteDefaultTemplate(ctx, folder)) {
      ctx.ui.ShowMessage(kMissingTemplate, MessageKind::Warning, kButtonOk);
    }
  }
  ctx.settings->WriteString("MainLogDir", folder);
  ctx.folders.main_log_dir = WithTrailingSlash(folder);
  // ctx.global_template is null when no template ended up in the new folder.
  ctx.global_template = FileExists(new_template) ? std::make_unique<IniFile>(new_template) : nullptr;
}

void SavePreferences(AppContext& ctx, const Preferences& p, bool log_time_changed) {
  TIniReg& s = *ctx.settings;
  if (log_time_changed) ctx.ui.ShowMessage(kLogTimeChanged, MessageKind::Information, kButtonOk);
  // A failed directory change is shown rather than thrown, so the remaining settings are still
  // saved.
  try {
    ChangeMainLogDir(ctx, p.main_log_dir);
  } catch (const std::exception& e) {
    ctx.ui.ShowMessage(std::string("Failed to change Main Logging Directory: ") + e.what(), MessageKind::Warning,
                       kButtonOk);
  }

  long long offset;
  // This check runs after the directory change. An offset that is not a number or lies outside
  // -23..23 throws with that change already made and none of the later writes done.
  if (!TryParseInt(p.gmt_offset, offset) || offset < -23 || offset > 23)
    throw std::invalid_argument("'" + p.gmt_offset + "' is not a valid integer value");
  s.WriteBool("UseLogTime", p.use_log_time);
  ctx.startup.use_log_time = p.use_log_time;
  s.WriteInteger("GMTOffset", static_cast<int>(offset));
  ctx.startup.gmt_offset = static_cast<int>(offset);

  s.WriteBool("CrossHairOn", p.cross_hair);
  s.WriteBool("PrintLandscape", p.landscape);
  ctx.startup.print_landscape = p.landscape;

  s.WriteString("LeftMargin", p.left_margin);
  s.WriteString("TopMargin", p.top_margin);
  s.WriteString("RightMargin", p.right_margin);
  s.WriteString("BottomMargin", p.bottom_margin);
  s.WriteInteger("MenuStyle", p.menu_style);
  s.WriteString("NodaxExe", p.nodax_exe);
  ctx.startup.nodax_exe = p.nodax_exe;

  s.WriteBool("UseRAS", p.use_connection);
  s.WriteString("RasService", p.connection);
  ctx.startup.ras_service = p.connection;
  // The dial-up connection is used only when it is switched on and also has a name.
  ctx.startup.use_ras = p.use_connection && !p.connection.empty();

  s.WriteInteger("HTTPTimeOut", p.http_timeout);
  s.WriteInteger("HTTPGetRetries", p.http_retries);
  s.WriteString("ProxyServer", p.proxy_server);
  long long port;
  // A port that is not a number from 0 to 65535 is skipped silently, leaving the stored port as it
  // was.
  if (TryParseInt(p.proxy_port, port) && port >= 0 && port <= 65535) s.WriteInteger("ProxyPort", static_cast<int>(port));
  s.WriteBool("ProxyAuth", p.proxy_auth);
  s.WriteString("ProxyUser", p.proxy_user);
  s.WriteString("ProxyPwd", p.proxy_password);
  s.WriteString("DownloadHosts", JoinHosts(p));
  s.WriteString("ReportURL", Trim(p.report_url));
  s.WriteString("DatabaseURL", Trim(p.database_url));
  s.WriteBool("SyncAfterDownload", p.sync_after_download);

  s.WriteBool("ISOFormatting", p.iso_formatting);
  ctx.startup.iso_formatting = p.iso_formatting;
}

}  // namespace sm
