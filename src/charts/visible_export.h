// What a chart view shows, as comma-separated text in the export layout:
// "DATE,TIME,<series title>..." and one line per point, the numbers the
// panes draw, an empty field for a gap; CR LF line ends.
#pragma once

#include <string>

#include "core/formats.h"

namespace sm {

class TGraphObject;

// The points [first, end) of every series of the view, pane by pane. Dates
// and times in `formats`' short date and long time; numbers with a point.
std::string VisibleRangeCsv(const TGraphObject& graph, int first, int end, const FormatSettings& formats);

}  // namespace sm
