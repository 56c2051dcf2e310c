// A site made from a generated CSV file: quarter-hourly records, one
// column per series, imported into a folder of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/datetime.h"
#include "support/temp_dir.h"

namespace sm::test {

// Imports records every quarter hour from `first` for `days` days into
// `home`/sites/`name` and returns that folder; `value(series, time)` gives
// each cell, "" for none.
std::string MakeCsvSite(const TempDir& home, const std::string& name, TDateTime first, int days,
                        const std::vector<std::string>& series,
                        const std::function<std::string(const std::string&, TDateTime)>& value);

}  // namespace sm::test
