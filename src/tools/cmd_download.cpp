// smtool download [SITE...] [--force-site-files]: the download run without
// a window.
#include <algorithm>
#include <cstdio>

#include "core/text.h"
#include "download/download_log.h"
#include "download/download_run.h"
#include "download/http_client.h"
#include "download/mn_ras.h"
#include "download/reg_site_download.h"
#include "download/secure.h"
#include "site/site_list.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/console_download_view.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Exit 1 means a site was left not up to date or the run threw; exit 2 means no server answered.
// The check for missing download hosts also returns 1.
constexpr int kExitNotUpToDate = 1;
constexpr int kExitNoServer = 2;

int Run(const std::vector<std::string>& args) {
  Arguments a(args, {}, {"force-site-files"});
  ToolContext tool;
  AppContext& ctx = tool.ctx();
  // `listed` owns the sites, and `sites` only points into it, so `listed` must outlive the run.
  std::vector<ListedSite> listed = ListSites(ctx);
  std::vector<TRegSite*> sites;
  for (ListedSite& l : listed) sites.push_back(l.site.get());
  if (!a.Positional().empty()) {
    // The named sites, for this run only; the stored ticks stay.
    for (TRegSite* site : sites) site->Download = false;
    // Each name is matched against the registered names with letter case ignored. An unknown name
    // throws UsageError before anything is downloaded, and a repeated name does no harm.
    for (const std::string& name : a.Positional()) {
      auto it = std::find_if(sites.begin(), sites.end(), [&](TRegSite* s) { return IEquals(s->Name, name); });
      if (it == sites.end()) throw UsageError("no registered site named " + name);
      (*it)->Download = true;
    }
  }
  if (a.Flag("force-site-files"))
    for (TRegSite* site : sites)
      if (site->Download) SetVersion(*site, -1);
  // With no DownloadHosts configured the command stops before any client or log is created.
  if (DownloadHosts(ctx.Section("Settings")).empty()) {
    std::fprintf(stderr, "smtool: %s\n", kNoDownloadServerMessage);
    return 1;
  }
  auto http = CreateHttpClient(ctx);
  TSecure secure(ctx, false);
  DownloadLog log(ctx);
  ConsoleDownloadView view;
  std::unique_ptr<DialUpService> dial_up_service = CreateDialUpService();
  TMNRas ras(*dial_up_service, ctx.ui, ctx.clock);
  ConfigureDialUp(ras, ctx.Section("Settings"));
  TDownloadRun run(ctx, *http, log, view, sites, secure, &ras);
  // Dial-up state changes are shown as status lines through the run's progress.
  ras.OnStateChange = [&](int, int state) { run.ShowProgress(std::nullopt, TMNRas::StateText(state), LogMode::Status); };
  // Worked out before the run from the Download ticks; with nothing ticked, exit 2 can never
  // occur.
  const bool any = std::any_of(sites.begin(), sites.end(), [](const TRegSite* s) { return s->Download; });
  std::string error;
  // A thrown error is caught, so the problems and the server check below are still reported.
  try {
    run.Run();
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!error.empty()) std::fprintf(stderr, "smtool: %s\n", error.c_str());
  for (const std::string& problem : run.Problems()) std::fprintf(stderr, "smtool: not up to date: %s\n", problem.c_str());
  // When any site was ticked and no server was reached, exit 2 takes precedence over exit 1.
  if (any && !run.ServerReached()) {
    std::fprintf(stderr, "smtool: no download server answered\n");
    return kExitNoServer;
  }
  return error.empty() && run.Problems().empty() ? 0 : kExitNotUpToDate;
}

}  // namespace

Command DownloadCommand() {
  return {"download", "bring the registered sites up to date from the download server",
          "[SITE...] [--force-site-files]",
          "Downloads the named registered sites, or those ticked for download, from the\n"
          "servers of the setting DownloadHosts, as the window's \"Download data...\" does:\n"
          "new data files, newer site files, additional data files and the template.\n"
          "--force-site-files fetches the site files again. Progress goes to standard\n"
          "error and the download log smdownload.txt in the Main Logging Directory.\n"
          "Exits with 1 when a site could not be brought up to date (each is named, with\n"
          "why) or the run ended with an error, with 2 when no server answered at all.",
          Run};
}

}  // namespace sm::tool
