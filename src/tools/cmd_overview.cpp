// smtool overview: what needs attention across every registered site.
#include <algorithm>
#include <cstdio>

#include "core/comma_text.h"
#include "core/text.h"
#include "overview/overview.h"
#include "overview/report_findings.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Takes no positionals; the only option is --view, checked here before any site is opened.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"view"});
  a.RequirePositional(0, 0);
  OverviewOptions options;
  if (auto view = a.Value("view")) {
    const auto& days = DayViewNames();
    // A name passes when it is one of DayViewNames or a name IsCurrentViewName accepts.
    if (std::find(days.begin(), days.end(), *view) == days.end() && !IsCurrentViewName(*view))
      throw UsageError("the view is 1, 7, 14, 30 or current");
    options.view = *view;
  }
  ToolContext tool;
  std::printf("site,airspace,kind,item,value,expected\n");
  // The header is flushed before the sites are opened, so a reader of the pipe sees it before the
  // first finding.
  std::fflush(stdout);
  // Findings arrive through the callback and are printed and flushed one by one as they come, not
  // collected first.
  ComputeOverview(tool.ctx(), options, [](const Finding& f) {
    // Fields go through JoinCommaText, and the whole line is then escaped for control characters,
    // since names and values come from the sites' files.
    std::string line = JoinCommaText({f.site, f.airspace, KindName(f.kind), f.item, f.value, f.expected});
    std::printf("%s\n", EscapeControls(line).c_str());
    std::fflush(stdout);
  });
  return 0;
}

}  // namespace

Command OverviewCommand() {
  return {"overview", "what needs attention across every registered site", "[--view NAME]",
          "Opens the registered sites, two at a time on two threads, and prints in registry order\n"
          "site,airspace,kind,item,value,expected, then one line per finding:\n"
          "  low, high   a report column whose value in the view (1, 7, 14, 30 or current; default 1, the\n"
          "              last day) lies below or above the model band (the site's first model file by\n"
          "              name); value the view's value, expected the band as low-high;\n"
          "  silent      a series with no record in the 24 hours before the site's last record; value its\n"
          "              last record (yyyy-mm-dd hh:mm); a series that never logged is not listed;\n"
          "  stale       the site's last record lies more than 2 days before now; value that time;\n"
          "  unreadable  a site (or an airspace's report or model) that could not be read; value the reason.\n"
          "A folder registered but never downloaded into has nothing to say.",
          Run};
}

}  // namespace sm::tool
