// The cells of an airspace's report that lie outside the model's band.
#pragma once

#include <string>
#include <vector>

#include "airspace/airspace.h"
#include "airspace/views.h"
#include "overview/finding.h"

namespace sm {

// Loads the site's model data into the airspace: the first model file of
// the model folder by name, none when the folder holds none. Throws for a
// model file that cannot be read.
void LoadSiteModel(TAirspace& airspace);

// The names of the day views, shortest first: "1", "7", "14", "30".
const std::vector<std::string>& DayViewNames();

// "current" or a caption of the current-batch view ("Current Batch"),
// letter case ignored.
bool IsCurrentViewName(const std::string& name);

// The view a name chooses: a day view by its place (a short live batch
// shortens the captions), the current-batch view by IsCurrentViewName;
// none when the airspace has no such view.
const TView* FindView(const TAirspace& airspace, const std::string& name);

// One low or high finding per report column whose value in the view of
// that name lies below or above the model's band, in column order. The
// report must be computed; an airspace without that view gives none.
std::vector<Finding> ReportFindings(const TAirspace& airspace, const std::string& view_name);

}  // namespace sm
