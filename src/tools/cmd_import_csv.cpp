// smtool import-csv FILE.csv SITEDIR: adds the records of a CSV file (our
// export layout or another that is detected) to a site folder's data files.
#include <cstdio>

#include "core/text.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_import.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Splits the text at its last '=', so "a=b=7" gives the name "a=b" and the LDT 7. A missing '=' or
// an empty name ("=7") is a usage error, as is a value that does not parse or lies outside 0 to
// 255.
std::pair<std::string, int> ParseKind(const std::string& text) {
  size_t eq = text.rfind('=');
  long long ldt;
  if (eq == std::string::npos || eq == 0) throw UsageError("--kind takes NAME=LDT, not \"" + text + "\"");
  if (!TryParseInt(text.substr(eq + 1), ldt) || ldt < 0 || ldt > 255)
    throw UsageError("--kind " + text + ": the LDT byte must be 0 to 255 (decimal or 0x..)");
  // The cast cannot lose anything, since the value was checked to lie between 0 and 255 above.
  return {text.substr(0, eq), static_cast<int>(ldt)};
}

// A one-character option: --delimiter (",", ";", "tab") or --decimal (".", ",").
char MarkOption(const Arguments& a, const std::string& name, std::string_view allowed, const char* shown) {
  // Dereferences the option's value unchecked, so callers must first make sure the option was
  // given; LayoutOptions does this before each call.
  std::string text = *a.Value(name);
  // For --delimiter only, the word "tab" or a typed backslash-t turns into a real tab character
  // before the length check, so that the check sees one character.
  if (name == "delimiter" && (text == "tab" || text == "\\t")) text = "\t";
  // Exactly one character from the allowed set passes; "--decimal ;" or "--delimiter ::" is
  // refused.
  if (text.size() != 1 || allowed.find(text[0]) == std::string_view::npos)
    throw UsageError("--" + name + " takes one of " + shown + ", not \"" + *a.Value(name) + "\"");
  return text[0];
}

// Every option left out stays unset in the layout, so detection decides that point from the file's
// content.
CsvLayoutOptions LayoutOptions(const Arguments& a) {
  CsvLayoutOptions layout;
  layout.time_column = a.Value("time-column");
  layout.date_column = a.Value("date-column");
  if (auto form = a.Value("date-format")) {
    layout.date_form = DateFormFromName(*form);
    // An empty result means the name was not one of the four forms listed in the message.
    if (!layout.date_form)
      throw UsageError("--date-format takes yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy or mm/dd/yyyy, not \"" + *form + "\"");
  }
  if (a.Value("delimiter")) layout.delimiter = MarkOption(a, "delimiter", ",;\t", "\",\" \";\" tab");
  if (a.Value("decimal")) layout.decimal = MarkOption(a, "decimal", ".,", "\".\" \",\"");
  // --skip may be repeated and each value is split at commas, so "--skip a,,b --skip c" gives a, b
  // and c: pieces are trimmed and blank ones dropped.
  for (const std::string& list : a.Values("skip"))
    for (const std::string& name : SplitText(list, ','))
      if (!Trim(name).empty()) layout.skip.push_back(Trim(name));
  return layout;
}

// Checks and gathers every option before ImportCsvFile is called, so a usage error stops the
// command before any file is read or written.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"procid", "utc-offset", "kind", "time-column", "date-column", "date-format", "delimiter",
                     "decimal", "skip", "time-zone"});
  // Exactly two positionals: the CSV file first, then the site folder.
  a.RequirePositional(2, 2);
  CsvImportOptions options;
  options.proc_id = a.Value("procid");
  if (auto offset = a.Value("utc-offset")) {
    double hours;
    // Both bounds are exclusive: -24 and 24 are refused, while 5.5 or -3.5 are taken.
    if (!TryParseDouble(*offset, hours) || hours <= -24 || hours >= 24)
      throw UsageError("--utc-offset takes hours between -24 and 24, not \"" + *offset + "\"");
    options.utc_offset_hours = hours;
  }
  // Each --kind adds one NAME, LDT pair, in the order given.
  for (const std::string& k : a.Values("kind")) options.kinds.push_back(ParseKind(k));
  ToolContext tool;
  // Whether times are read as local times follows the stored UseLogTime setting, not an option.
  options.local_times = tool.ctx().startup.use_log_time;
  options.latest_time = LatestImportTime(tool.ctx().clock.Now());
  options.layout = LayoutOptions(a);
  options.time_zone = a.Value("time-zone");
  // The positional arguments are passed through as given; all parsing, merging and writing happens
  // inside ImportCsvFile.
  CsvImportResult result = ImportCsvFile(a.Positional()[0], a.Positional()[1], options);
  // Our own export needs no word on how it was read.
  if (!result.export_layout) std::fprintf(stderr, "%s\n", result.Report().c_str());
  // Notes are printed for every layout, including our own export layout.
  for (const std::string& note : result.Notes()) std::fprintf(stderr, "%s\n", note.c_str());
  // Shown only when the import produced an airspace name, together with the series that got
  // columns and chart lines.
  if (!result.airspace.airspace.empty())
    std::fprintf(stderr, "airspace %s: report columns and chart lines for %s\n", result.airspace.airspace.c_str(),
                 JoinText(result.airspace.added, ", ").c_str());
  if (!result.airspace.not_shown.empty())
    std::fprintf(stderr, "left out of the airspace (a name expressions cannot read, or past %zu columns): %s\n",
                 kMaxGeneratedColumns, JoinText(result.airspace.not_shown, ", ").c_str());
  // Any path that reaches this line exits with 0; usage errors leave this function as thrown
  // UsageError exceptions.
  return 0;
}

}  // namespace

// Ties the command's name, summary, usage line and help text to Run.
Command ImportCsvCommand() {
  return {"import-csv", "add the records of a CSV file to a site's data files",
          "FILE.csv SITEDIR [--procid ID] [--utc-offset H] [--kind NAME=LDT]... [--time-column NAME]\n"
          "    [--date-column NAME] [--date-format FMT] [--delimiter C] [--decimal C] [--skip NAME,...]\n"
          "    [--time-zone NAME]",
          "FILE has our export layout (DATE,TIME[,SITE],<series>...) or another one, told by its content: a\n"
          "date-time column (ISO 8601, or dates dd.mm.yyyy, dd/mm/yyyy, mm/dd/yyyy with a time; a Z or +hh:mm\n"
          "offset is converted to UTC), a date-only column, or a date column and a column whose values are all\n"
          "times of day (hh:mm, hh:mm:ss), whatever its name; the delimiter , ; or tab; the decimal mark per\n"
          "column: a comma where values of a ; or tab file have one between digits, else a point. Columns of\n"
          "text are left out; empty fields and NA, N/A, #N/A, -, --, null, NaN are no value, and a column of\n"
          "nothing else is left out with a line naming it. The options say what detection cannot tell (FMT:\n"
          "yyyy-mm-dd, dd.mm.yyyy, dd/mm/yyyy, mm/dd/yyyy; C for --delimiter: , ; tab). See docs/csv-import.md.\n"
          "One line on standard error (not for the export layout) tells the layout found, the records and\n"
          "series added, the first and last time and the duplicate timestamps merged; above 1 % of the lines\n"
          "a warning follows.\n"
          "SITEDIR and its site.ini are created when missing (ProcID: --procid, else the folder's name);\n"
          "<ProcID>.ste is written or extended (new series get identifier = name and LDT 0 unless --kind gives\n"
          "one); the records are merged into the .smd files day by day, the file's values winning. Times are\n"
          "UTC, or the logger's local time when the setting UseLogTime is on; --time-zone NAME (an IANA name\n"
          "such as Europe/Berlin) takes them as local times of that zone to UTC: in the hour repeated when\n"
          "summer time ends a time that goes back is the second occurrence, and a time in the hour skipped\n"
          "when it begins stops the import. Times with a Z or an offset keep theirs. A bad line stops the\n"
          "import before anything is written.\n"
          "A site with no airspace gets one named after its folder: a report column per series (the day's\n"
          "mean) and chart views that draw every series; later imports add their new series to it.",
          Run};
}

}  // namespace sm::tool
