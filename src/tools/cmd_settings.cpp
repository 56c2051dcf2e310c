// smtool settings [NAME [VALUE]]: shows or changes the stored settings.
#include <cstdio>

#include "core/comma_text.h"
#include "core/settings.h"
#include "core/text.h"
#include "fleet/fleet_sync.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Zero, one or two words choose what to do: list every setting, read one, or write one.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {});
  a.RequirePositional(0, 2);
  ToolContext tool(ProgramRole::Settings);
  AppContext& ctx = tool.ctx();
  // The default Main Logging Directory is worked out once and passed to every read, so a setting
  // with nothing stored can show that default.
  const std::string default_dir = DefaultMainLogDir(ctx.env);
  const auto& words = a.Positional();
  if (words.size() == 2) {
    // The setting name is matched without regard to case. Only DatabaseURL gets this extra check,
    // which runs before anything is written.
    if (IEquals(words[0], "DatabaseURL")) CheckDatabaseUrlSetting(words[1]);
    WriteSettingText(*ctx.settings, words[0], words[1]);
    return 0;
  }
  if (words.size() == 1) {
    std::printf("%s\n", ReadSettingText(*ctx.settings, words[0], default_dir).c_str());
    return 0;
  }
  // Lists every entry of SettingsTable in table order, with the values read the same way as for a
  // single NAME.
  std::printf("name,type,value\n");
  for (const SettingInfo& s : SettingsTable()) {
    std::string line =
        JoinCommaText({s.name, SettingTypeName(s.type), ReadSettingText(*ctx.settings, s.name, default_dir)});
    std::printf("%s\n", line.c_str());
  }
  return 0;
}

}  // namespace

Command SettingsCommand() {
  return {"settings", "show or change the stored settings", "[NAME [VALUE]]",
          "Without arguments: every setting as name,type,value (the default where none is stored).\n"
          "With NAME: its value. With NAME VALUE: stores the value, checked against the setting's type.\n"
          "The settings file is $STALLMINDER_REGISTRY, else ~/.config/stallminder/registry.ini.",
          Run};
}

}  // namespace sm::tool
