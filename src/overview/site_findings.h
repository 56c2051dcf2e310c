// What one registered site has to say.
#pragma once

#include <functional>
#include <string>

#include "core/app_context.h"
#include "overview/finding.h"
#include "site/site_list.h"

namespace sm {

// Opens the site in `ctx` and gives `found` its findings (site left empty):
// its unreadable or stale line, its silent series, then per airspace its
// report columns outside the band in view `view`. The site is closed again
// before this returns.
void SiteFindings(AppContext& ctx, const TRegSite& reg, const std::string& view, TDateTime stale_before,
                  const std::function<void(Finding)>& found);

}  // namespace sm
