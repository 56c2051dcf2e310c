// smtool export SITEDIR --from DATE --to DATE: the site's logged series as
// comma-separated rows, as the Export Data dialog writes them.
#include <cstdio>
#include <stdexcept>

#include "core/files.h"
#include "core/text.h"
#include "logdata/data_export.h"
#include "logdata/site_log.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/damage_status.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Tries the fixed yyyy-mm-dd format first, then the locale's date formats, which are given the
// current year. A missing option or unreadable text throws UsageError.
TDateTime DateOption(const Arguments& a, const std::string& name, const AppContext& ctx) {
  auto text = a.Value(name);
  if (!text) throw UsageError("--" + name + " is required");
  auto date = TryStrToDate(*text, FixedFormats());
  if (!date) date = TryStrToDate(*text, ctx.formats.LocaleFormats(), ctx.CurrentYear());
  if (!date) throw UsageError("--" + name + " takes a date (yyyy-mm-dd), not \"" + *text + "\"");
  return *date;
}

int IntervalOption(const Arguments& a) {
  auto text = a.Value("interval");
  // Without --interval the step is 900 seconds. Accepted values run from 1 to 31622400 seconds
  // (86400 × 366).
  if (!text) return 900;
  long long seconds;
  if (!TryParseInt(*text, seconds) || seconds < 1 || seconds > 86400 * 366)
    throw UsageError("--interval takes a whole number of seconds, not \"" + *text + "\"");
  return static_cast<int>(seconds);
}

std::vector<bool> TickedSeries(const Arguments& a, const TMyLogMgr& mgr) {
  // With no --series every series starts ticked. Otherwise every series starts unticked and only
  // the listed ones are set.
  std::vector<bool> ticked(static_cast<size_t>(mgr.Width()), !a.Value("series"));
  if (auto list = a.Value("series")) {
    for (const std::string& item : SplitText(*list, ',')) {
      // Each item is trimmed, so "A, B" works; a repeated name is harmless, and an unknown name
      // throws.
      std::string name = Trim(item);
      int index = mgr.IndexOf(name);
      if (index < 0) throw std::runtime_error("unknown series \"" + name + "\"");
      ticked[static_cast<size_t>(index)] = true;
    }
  }
  return ticked;
}

std::string FolderName(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return FileNameOf(folder);
}

int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"from", "to", "interval", "series", "out"}, {"site-column"});
  a.RequirePositional(1, 1);
  ToolContext tool;
  AppContext& ctx = tool.ctx();
  const std::string& site = a.Positional()[0];
  ExportOptions options;
  options.start_date = DateOption(a, "from", ctx);
  options.end_date = DateOption(a, "to", ctx);
  options.interval = IntervalOption(a);
  auto mgr = OpenSiteLogMgr(ctx, site);
  options.ticked = TickedSeries(a, *mgr);
  if (a.Flag("site-column")) options.site_column = FolderName(site);
  // Dates come from the locale's formats, while the decimal separator comes from the file formats.
  options.date_formats = ctx.formats.LocaleFormats();
  options.decimal_separator = ctx.formats.FileFormats().decimal_separator;
  if (auto out = a.Value("out")) {
    ExportDataToPath(*mgr, options, *out);
    // The exit status comes from StatusAfterReading, which per the help text is 1 when a data file
    // was damaged.
    return StatusAfterReading(*mgr);
  }
  // Rows are streamed to standard output piece by piece, and a short write throws.
  ExportData(*mgr, options, [](std::string_view piece) {
    if (std::fwrite(piece.data(), 1, piece.size(), stdout) != piece.size())
      throw std::runtime_error("cannot write to standard output");
  });
  // The flush is checked so that a write failure still held in stdout's buffer is reported too.
  if (std::fflush(stdout) != 0) throw std::runtime_error("cannot write to standard output");
  return StatusAfterReading(*mgr);
}

}  // namespace

Command ExportCommand() {
  return {"export", "export a site's logged series as CSV",
          "SITEDIR --from DATE --to DATE [--interval S] [--series A,B,...] [--site-column] [--out FILE]",
          "One line per row from --from 00:00 up to the midnight after --to, every S seconds (900): DATE,TIME,\n"
          "the SITE column when asked for, then the value of each series (all, or those of --series, in catalogue\n"
          "order), empty where the row has none. Dates and times in the locale's short date and long time\n"
          "(yyyy-mm-dd and hh:mm:ss under the C locale). To standard output without --out. Exits with 1\n"
          "after writing what it could when a data file is damaged, naming the file.",
          Run};
}

}  // namespace sm::tool
