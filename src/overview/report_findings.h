// The cells of an airspace's report that lie outside the model's band.
#pragma once

#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "overview/finding.h"

namespace sm {

// Loads the site's model data into the airspace: the first model file of
// the model folder by name, none when the folder holds none. Throws for a
// model file that cannot be read.
void LoadSiteModel(TAirspace& airspace);

// One low or high finding per report column whose value in the view of
// that caption lies below or above the model's band, in column order. The
// report must be computed; no view of that caption gives none.
std::vector<Finding> ReportFindings(const TAirspace& airspace, const std::string& view_caption);

}  // namespace sm
