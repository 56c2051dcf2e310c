// smtool sync: the registered sites' records and day values sent to the
// fleet database.
#include <cstdio>

#include "core/app_context.h"
#include "core/text.h"
#include "fleet/fleet_sync.h"
#include "tools/arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Parses --database and the site names, prepares one request, then lets SyncFleet call back once
// per site. Each callback writes that site's problems and any failure to standard error and one
// CSV row to standard output. The row is flushed so a reader sees it as soon as that site
// finishes. The exit status is 1 when any site reported a failure, else 0.
int Run(const std::vector<std::string>& args) {
  Arguments a(args, {"database"});
  ToolContext tool;
  AppContext& ctx = tool.ctx();
  const FleetSyncRequest request = PrepareFleetSync(ctx, a.Value("database"), a.Positional());
  int failed = 0;
  // The header is flushed before syncing starts so that it comes ahead of the first site's row
  // even when output is piped.
  std::printf("site,files,records,day values,result\n");
  std::fflush(stdout);
  SyncFleet(ctx, request, {}, [&](const SiteSyncOutcome& o) {
    for (const std::string& problem : o.result.problems)
      std::fprintf(stderr, "smtool: %s: %s\n", o.site.c_str(), EscapeControls(problem).c_str());
    if (!o.failure.empty()) {
      ++failed;
      ReportError(ctx, "Sync of " + o.site + " failed: " + o.failure, 100);
      // The failure text is escaped so that control characters in a database message cannot garble
      // the terminal.
      std::fprintf(stderr, "smtool: %s: %s\n", o.site.c_str(), EscapeControls(o.failure).c_str());
    }
    std::printf("%s,%zu,%zu,%zu,%s\n", EscapeControls(o.site).c_str(), o.result.files, o.result.records,
                o.result.day_values, o.failure.empty() ? "in step" : "failed");
    std::fflush(stdout);
  });
  return failed > 0 ? 1 : 0;
}

}  // namespace

// Run is the function main calls with the arguments after "sync".
Command SyncCommand() {
  return {"sync", "send the sites' records and day values to the fleet database", "[--database CONNINFO] [SITE...]",
          "Mirrors each named registered site (every registered site when none is named) into a PostgreSQL\n"
          "database: what is new since its last sync, each site in one transaction. CONNINFO is a libpq\n"
          "connection string or URI (\"host=db dbname=fleet user=sm\", \"postgresql://sm@db/fleet\"); without it\n"
          "the setting DatabaseURL, without that libpq's PG* environment. The password comes from\n"
          "~/.pgpass or PGPASSWORD. Other tools read the views sm_records(time, site, series, value) and\n"
          "sm_day_values(day, site, airspace, item, value, valid); see docs/database.md.\n"
          "Prints site,files,records,day values,result per site; exits 1 when the database cannot be used or\n"
          "a site failed (its reason on standard error); local files are never changed.",
          Run};
}

}  // namespace sm::tool
