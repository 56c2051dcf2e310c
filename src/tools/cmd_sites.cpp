// smtool sites: the registered sites as the site selector gets them.
#include <cstdio>
#include <stdexcept>

#include "core/comma_text.h"
#include "core/text.h"
#include "site/site_list.h"
#include "site/site_registration.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// No words lists the sites. Two words add or remove one; any other count or first word is a usage
// error.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {});
  a.RequirePositional(0, 2);
  const auto& words = a.Positional();
  if (!words.empty()) {
    // Checked before a tool context is made, so a bad word fails before any settings are touched.
    if (words.size() != 2 || (words[0] != "add" && words[0] != "remove"))
      throw UsageError("sites takes no words, \"add SITEDIR\" or \"remove NAME\"");
    ToolContext tool;
    if (words[0] == "add") {
      // Prints the name RegisterSite returns, which per the help text is the folder's name.
      std::printf("registered %s\n", RegisterSite(tool.ctx(), words[1]).c_str());
      return 0;
    }
    // A name that matches no registered site is an error, not a silent success.
    if (!UnregisterSite(tool.ctx(), words[1])) throw std::runtime_error("no registered site is called " + words[1]);
    std::printf("removed %s\n", words[1].c_str());
    return 0;
  }
  // ListSites does the listing work the help text describes before anything is printed, so the
  // conversions happen even when the output is discarded.
  ToolContext tool;
  std::vector<ListedSite> sites = ListSites(tool.ctx());
  std::printf("name,folder,siteid,serverindex,openable\n");
  for (const ListedSite& s : sites) {
    std::string line = JoinCommaText({s.display_name, s.site->Folder, s.site->SiteID,
                                      std::to_string(s.site->ServerIndex), s.site->HasSiteFile ? "yes" : "no"});
    std::printf("%s\n", EscapeControls(line).c_str());
  }
  return 0;
}

}  // namespace

Command SitesCommand() {
  return {"sites", "list, add or remove the registered sites", "[add SITEDIR | remove NAME]",
          "Without arguments: one line per registered site, as name,folder,siteid,serverindex,openable.\n"
          "Runs what the program runs when it lists sites: old entries are converted, the\n"
          "demonstration site Demo1 is registered when none is, an entry whose folder is missing\n"
          "is kept and listed as not openable, and each site's data files get their one-time\n"
          "date conversion.\n"
          "add SITEDIR: registers the site folder under its folder's name (as Add/Remove Sites does).\n"
          "remove NAME: removes the registered site's entry; its folder is left as it is.",
          Run};
}

}  // namespace sm::tool
