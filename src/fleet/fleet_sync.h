// `smtool sync` and the window's sync after a download: every named
// registered site mirrored into the fleet database, each in a transaction
// of its own, through one connection.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "fleet/site_sync.h"

namespace sm {

struct SiteSyncOutcome {
  std::string site;
  std::string failure;  // empty when the site is in step
  SiteSyncResult result;
};

// The connection string: the one given, else the setting DatabaseURL, else
// empty (libpq's PG* environment and ~/.pgpass).
std::string FleetConnInfo(const AppContext& ctx, const std::optional<std::string>& given);

// Refuses a DatabaseURL that names a password: the settings file is no
// place for one (libpq reads PGPASSWORD and ~/.pgpass).
void CheckDatabaseUrlSetting(const std::string& conninfo);

// What a sync needs of the program's settings, taken on its thread so the
// sync itself may run on another.
struct FleetSyncRequest {
  std::string conninfo;
  std::vector<SiteToSync> sites;        // in the order they are synced
  std::vector<std::string> registered;  // every registered site name
};

// The registered sites named (letter case ignored), or all in registry
// order when none is named; the connection string as FleetConnInfo. Throws
// FleetError naming a site that is not registered (removed or renamed).
FleetSyncRequest PrepareFleetSync(const AppContext& ctx, const std::optional<std::string>& conninfo,
                                  const std::vector<std::string>& names);

// Connects, makes or checks the schema, then syncs the sites in order on
// the calling thread, telling `done` each outcome; `ctx` opens the sites
// for their day values (a worker's context off the program's thread). A
// site that fails is rolled back and the next one goes on. Throws
// FleetError when the database cannot be used at all.
void SyncFleet(AppContext& ctx, const FleetSyncRequest& request, const std::function<bool()>& cancelled,
               const std::function<void(const SiteSyncOutcome&)>& done);

// Connects and checks that the schema is ours or can be made; answers what
// was reached. Throws FleetError with the reason.
std::string TestFleetConnection(const std::string& conninfo);

}  // namespace sm
