// What a chart view shows, as comma-separated text in the export layout:
// "DATE,TIME,<series column>..." and one line per point, the numbers the
// panes draw, an empty field for a gap; CR LF line ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/formats.h"

namespace sm {

class TGraphObject;

// One column name per series, given as (pane name, series title): the
// series title, with its pane's name before it where another series has
// the same title, and a number after that where even that repeats. Commas
// become blanks, since fields are never quoted. Every name differs from the
// others and from DATE and TIME, letter case aside.
std::vector<std::string> UniqueColumnNames(const std::vector<std::pair<std::string, std::string>>& series);

// The points [first, end) of every series of the view, pane by pane. Dates
// and times in `formats`' short date and long time; numbers with a point.
std::string VisibleRangeCsv(const TGraphObject& graph, int first, int end, const FormatSettings& formats);

}  // namespace sm
