// smtool publish SITEDIR... --to ROOT --host HOST[:PORT]: writes the server
// tree a download reads.
#include <cstdio>

#include "core/ini_reg.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Every positional is a site folder. Options are read from the arguments first, with stored
// settings as fallbacks, and everything is then handed to PublishSites.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"to", "host", "user", "password", "news", "keys"});
  // At least one site folder is needed; the empty case is refused before the tool context is set
  // up.
  if (a.Positional().empty()) throw UsageError("no site folder given");
  ToolContext tool;
  AppContext& ctx = tool.ctx();
  TIniReg settings = ctx.Section("Settings");
  PublishOptions options;
  // --to and --host are fetched with Required, while the options below may be left out.
  options.root = a.Required("to");
  options.host = a.Required("host");
  // A default installation downloads what a default publish wrote.
  options.user = a.Value("user").value_or(settings.ReadString("UserN", kDefaultUserName));
  options.password = a.Value("password").value_or(settings.ReadString("UserP", kDefaultPassword));
  // An empty string stands for "not given" for both the news file and the keys file.
  options.news_file = a.Value("news").value_or("");
  options.keys_file = a.Value("keys").value_or("");
  // The template path is always built from the Main Logging Directory, whether or not smt.dat
  // exists there.
  options.template_file = ctx.folders.main_log_dir + "smt.dat";
  const PublishResult result = PublishSites(a.Positional(), options);
  // Reports only the totals PublishSites returns. The byte count is cast to long long to match
  // %lld.
  std::printf("%d files, %lld bytes published under %s\n", result.files, static_cast<long long>(result.bytes),
              options.root.c_str());
  return 0;
}

}  // namespace

Command PublishCommand() {
  return {"publish", "write the download server's tree for site folders",
          "SITEDIR... --to ROOT --host HOST[:PORT] [--user U] [--password P] [--news FILE] [--keys FILE]",
          "Writes under ROOT the server index (naming HOST as the default server), and\n"
          "for each site, under its folder's name, the access list with the user's record\n"
          "and the data, site, additional and template files, enciphered under scrambled\n"
          "names, with a listing page (grelmdir.html and index.html) in every folder. User\n"
          "and password default to the stored UserN and UserP; the template is the Main\n"
          "Logging Directory's smt.dat when there is one. Each site's data key is drawn at\n"
          "random when it is first published and kept in the keys file (ROOT.keys beside\n"
          "ROOT unless --keys names another; mode 0600; never inside ROOT). Publishing for\n"
          "another user adds that user's record and keeps the others. Any static web\n"
          "server can serve ROOT; so can smtool serve.",
          Run};
}

}  // namespace sm::tool
