/*
 * Holds the table of every smtool subcommand, built once on first use as a function-local static,
 * and finds entries by name for main. The chart command is listed only when built with
 * SM_WITH_CHART_RENDERING, and this order is the order the overview lists them in.
 */
#include "tools/command.h"

namespace sm::tool {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      SettingsCommand(),
      SitesCommand(),
      SiteCommand(),
      EvalCommand(),
      ReportCommand(),
      ChartDataCommand(),
#ifdef SM_WITH_CHART_RENDERING
      ChartCommand(),
#endif
      BatchCommand(),
      ModelCommand(),
      ImportCsvCommand(),
      CatalogCommand(),
      SpanCommand(),
      NumberDrawCommand(),
      ExportCommand(),
      DemoCommand(),
      EncryptCommand(),
      DecryptCommand(),
      ScrambleCommand(),
      UnscrambleCommand(),
      ListCommand(),
      GetCommand(),
      PublishCommand(),
      ServeCommand(),
      DownloadCommand(),
      ProvisionCommand(),
      OverviewCommand(),
      SyncCommand(),
  };
  return commands;
}

const Command* FindCommand(const std::string& name) {
  for (const Command& c : AllCommands())
    if (name == c.name) return &c;
  // Unknown names give nullptr, which main reports as wrong usage.
  return nullptr;
}

}  // namespace sm::tool
