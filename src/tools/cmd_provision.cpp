// smtool provision: takes in the delivered provisioning files as the window
// program does at start.
#include <cstdio>

#include "core/files.h"
#include "core/ini_reg.h"
#include "download/secure.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Takes no arguments; the exit status reports whether any message was captured while the dropped
// init file was read.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {});
  a.RequirePositional(0, 0);
  ToolContext tool;
  AppContext& ctx = tool.ctx();
  std::vector<std::string> errors;
  // Messages go into errors while the file is read, so that they can be printed on standard error
  // and counted for the exit status. Capture stops again below.
  tool.ui().captured_messages = &errors;
  TSecure secure(ctx);
  // Read where it was dropped: smtool's own folder is no place for it.
  const std::string dropped = ctx.folders.desktop_data + kInitFileName;
  // Without a Main Logging Directory, or without a dropped file, nothing is read and the run only
  // prints the current state.
  if (!ctx.folders.main_log_dir.empty() && FileExists(dropped)) {
    try {
      secure.ReadInitFile(ctx.folders.main_log_dir, dropped);
    } catch (const std::exception&) {
      // The exception does not end the command; it becomes a ReportError message naming the file,
      // with the number 200.
      ReportError(ctx, "Error occurred during processing initialization file" + dropped, 200);
    }
  }
  tool.ui().captured_messages = nullptr;
  // Captured messages are printed only after capture has stopped, each with the smtool prefix.
  for (const std::string& e : errors) std::fprintf(stderr, "smtool: %s\n", e.c_str());
  std::printf("user %s\n", secure.UserName.c_str());
  // Lists each key of the Sites section together with its SiteID, ServerIndex and Path, reading ""
  // or 0 where a value is missing.
  for (const std::string& name : ctx.Section("Sites").KeyNames()) {
    TIniReg site = ctx.Section("Sites\\" + name);
    std::printf("site %s id %s server %d path %s\n", name.c_str(), site.ReadString("SiteID", "").c_str(),
                site.ReadInteger("ServerIndex", 0), site.ReadString("Path", "").c_str());
  }
  // Exit status 1 when any message was captured, else 0.
  return errors.empty() ? 0 : 1;
}

}  // namespace

Command ProvisionCommand() {
  return {"provision", "take in delivered provisioning files",
          "",
          "Reads sminit.dat (dropped in the desktop data folder or in smtool's folder)\n"
          "and smsitedata.dat (in the Main Logging Directory or the desktop data folder)\n"
          "as the window program does at start: stores the server user and password,\n"
          "registers the sites, unpacks the site files, and deletes each file it took\n"
          "in whole. Prints the user and the registered sites; exits with 1 when a file\n"
          "was refused (it then stays where it is).",
          Run};
}

}  // namespace sm::tool
