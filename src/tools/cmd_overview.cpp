// smtool overview: what needs attention across every registered site.
#include <cstdio>

#include "core/comma_text.h"
#include "core/text.h"
#include "overview/overview.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"view"});
  a.RequirePositional(0, 0);
  OverviewOptions options;
  if (auto view = a.Value("view")) options.view = *view;
  ToolContext tool;
  std::printf("site,airspace,kind,item,value,expected\n");
  std::fflush(stdout);
  ComputeOverview(tool.ctx(), options, [](const Finding& f) {
    std::string line = JoinCommaText({f.site, f.airspace, KindName(f.kind), f.item, f.value, f.expected});
    std::printf("%s\n", EscapeControls(line).c_str());
    std::fflush(stdout);
  });
  return 0;
}

}  // namespace

Command OverviewCommand() {
  return {"overview", "what needs attention across every registered site", "[--view NAME]",
          "Opens the registered sites one at a time, in the site selector's order, and prints\n"
          "site,airspace,kind,item,value,expected, then one line per finding:\n"
          "  low, high   a report column whose value in the view (default 1, the last day) lies below or\n"
          "              above the model band (the site's first model file by name); value the view's\n"
          "              value, expected the band as low-high;\n"
          "  silent      a series with no record in the 24 hours before the site's last record; value its\n"
          "              last record (yyyy-mm-dd hh:mm); a series that never logged is not listed;\n"
          "  stale       the site's last record lies more than 2 days before now; value that time;\n"
          "  unreadable  a site (or an airspace's report or model) that could not be read; value the reason.\n"
          "A folder registered but never downloaded into has nothing to say.",
          Run};
}

}  // namespace sm::tool
