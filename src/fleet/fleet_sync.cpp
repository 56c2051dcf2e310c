/*
 * Turns settings and site names into a sync request and runs it. PrepareFleetSync resolves each
 * site to its folder on the caller's thread. SyncFleet connects once, ensures the schema, reads
 * the existing record partitions, and hands each site to SyncSite in request order. A failing site
 * is reported through done and the loop goes on to the next.
 */
#include "fleet/fleet_sync.h"

#include <algorithm>

#include "core/files.h"
#include "core/text.h"
#include "fleet/fleet_schema.h"

namespace sm {

std::string FleetConnInfo(const AppContext& ctx, const std::optional<std::string>& given) {
  // A given string wins even when it is empty; only when none is given does the setting apply.
  if (given) return *given;
  return Trim(ctx.Section("Settings").ReadString("DatabaseURL", ""));
}

void CheckDatabaseUrlSetting(const std::string& conninfo) {
  if (ConnInfoHasPassword(conninfo))
    throw FleetError("the database password is not kept in the settings: put it into ~/.pgpass (or PGPASSWORD) "
                     "and leave it out of the connection string");
}

FleetSyncRequest PrepareFleetSync(const AppContext& ctx, const std::optional<std::string>& conninfo,
                                  const std::vector<std::string>& names) {
  FleetSyncRequest request;
  request.conninfo = FleetConnInfo(ctx, conninfo);
  request.registered = ctx.Section("Sites").KeyNames();
  const auto& registered = request.registered;
  auto site_of = [&](const std::string& name) {
    std::string path = WithTrailingSlash(ToNativePath(ctx.Section("Sites\\" + name).ReadString("Path", "")));
    // The site folder is its Path setting as a native path with a trailing slash, followed by the
    // site name, made absolute.
    return SiteToSync{name, AbsoluteFolder(path + name)};
  };
  if (names.empty())
    for (const std::string& name : registered) request.sites.push_back(site_of(name));
  for (const std::string& wanted : names) {
    auto it = std::find_if(registered.begin(), registered.end(), [&](const std::string& n) { return IEquals(n, wanted); });
    if (it == registered.end()) throw FleetError("no registered site is called " + wanted);
    // The registry's spelling is kept, whatever letter case was typed.
    request.sites.push_back(site_of(*it));
  }
  return request;
}

void SyncFleet(AppContext& ctx, const FleetSyncRequest& request, const std::function<bool()>& cancelled,
               const std::function<void(const SiteSyncOutcome&)>& done) {
  PgConnection conn(request.conninfo);
  EnsureFleetSchema(conn);
  std::set<int64_t> partitions = RecordPartitions(conn);
  SiteSyncEnv env{conn, ctx, partitions, request.registered, cancelled};
  for (const SiteToSync& site : request.sites) {
    // Cancellation is checked only between sites, so a site already started runs until it ends or
    // fails.
    if (cancelled && cancelled()) break;
    SiteSyncOutcome outcome;
    outcome.site = site.name;
    try {
      if (!DirectoryExists(site.folder)) throw FleetError("its folder " + site.folder + " is missing");
      outcome.result = SyncSite(env, site);
    } catch (const std::exception& e) {
      outcome.failure = e.what();
      // A partition made in the rolled-back transaction is gone again.
      partitions.clear();
    }
    // done hears about every site attempted, whether it failed or not.
    done(outcome);
  }
}

std::string TestFleetConnection(const std::string& conninfo) {
  PgConnection conn(conninfo);
  // The transaction is never committed: its destructor rolls it back, since the check only reads.
  PgTransaction look(conn);
  const bool made = FleetSchemaPresent(conn);
  return "connected to " + conn.Target() + (made ? ", the fleet tables are there" : ", the first sync makes the fleet tables");
}

}  // namespace sm
