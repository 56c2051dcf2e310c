// smtool report: an airspace's report table as Save Data writes it.
#include <cstdio>
#include <stdexcept>

#include "airspace/airspace.h"
#include "airspace/report.h"
#include "core/files.h"
#include "core/text.h"
#include "tools/airspace_arguments.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/damage_status.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Takes one site folder. The options airspace and out take values; batches and list are flags.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"airspace", "out"}, {"batches", "list"});
  a.RequirePositional(1, 1);
  ToolContext tool;
  std::unique_ptr<TSite> site = TSite::Create(tool.ctx(), a.Positional()[0]);
  CreateAirspaces(*site);
  std::string text;
  // --list returns before any report is computed, and its exit status is always 0.
  if (a.Flag("list")) {
    for (auto& airspace : site->airspaces) text += EscapeControls(airspace->name + "," + airspace->code) + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  // When --airspace is not given, PickAirspace gets an empty value; the help text says that picks
  // the first airspace.
  TAirspace& airspace = PickAirspace(*site, a.Value("airspace"));
  ComputeReport(airspace);
  std::vector<std::string> lines = SaveDataLines(airspace, a.Flag("batches"));
  // With --out, the lines are written to the file as they are, unescaped and with no line ends
  // added here; only standard output gets escaping and CRLF.
  if (auto out = a.Value("out")) {
    WriteLinesAtomically(*out, lines);
    // The exit status comes from the log manager after reading: per the help text, 1 when a data
    // file is damaged, after the table was written.
    return StatusAfterReading(*site->log_mgr);
  }
  for (const std::string& line : lines) text += EscapeControls(line) + "\r\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  return StatusAfterReading(*site->log_mgr);
}

}  // namespace

Command ReportCommand() {
  return {"report", "compute an airspace's report table", "SITEDIR [--airspace NAME] [--batches] [--out FILE] | SITEDIR --list",
          "Opens the site as the program does, computes the report of the airspace named (by name or\n"
          "code; the first one by default) and writes it in the Save Data layout: the header row, one\n"
          "line per view and, with --batches, one line per stored batch, latest first.\n"
          "--list prints the airspaces as name,code. Exits with 1 after writing the table when a data\n"
          "file is damaged, naming the file.",
          Run};
}

}  // namespace sm::tool
