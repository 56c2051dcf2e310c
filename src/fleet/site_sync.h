// Bringing one registered site's mirror up to date in the fleet database:
// the records of its new or grown day files and the day values those days
// change, all in one transaction, so a kill or a dropped connection leaves
// the database as it was before the site.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/app_context.h"
#include "fleet/pg_connection.h"

namespace sm {

struct SiteToSync {
  std::string name;    // the registered site name, as the registry writes it
  std::string folder;  // absolute, no trailing "/"
};

struct SiteSyncResult {
  size_t files = 0;       // day files new or grown since the last sync
  size_t records = 0;     // records sent
  size_t day_values = 0;  // day values sent
  std::vector<std::string> problems;  // files left out, each with its reason
};

struct SiteSyncEnv {
  PgConnection& conn;
  AppContext& ctx;  // opens the site for its day values, on the calling thread
  std::set<int64_t>& partitions;  // record partitions known to exist
  // Registered site names: a site synced before under a name no longer
  // registered, from the same folder, was renamed.
  const std::vector<std::string>& registered;
  std::function<bool()> cancelled;
};

// Throws FleetError (or what opening the site throws) and leaves the
// database as it was before.
SiteSyncResult SyncSite(SiteSyncEnv& env, const SiteToSync& site);

}  // namespace sm
