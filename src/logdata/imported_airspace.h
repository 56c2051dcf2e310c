// The airspace an import writes into a site that has none, so that a site
// made from a CSV file opens on a report and charts without hand editing:
// one airspace named after the site, a report column per series (the day's
// mean) and chart views that draw every series. Later imports add the series
// they bring to that airspace, never to one the user wrote.
#pragma once

#include <string>
#include <vector>

#include "core/ini_file.h"
#include "logdata/site_description.h"

namespace sm {

inline constexpr const char* kGeneratedKey = "Generated";  // marks the generated airspace's section
inline constexpr size_t kMaxGeneratedColumns = 28;          // the report grid shows no more
inline constexpr size_t kMaxSeriesPerPane = 4;
inline constexpr size_t kMaxPanesPerView = 3;

struct ImportedAirspaceChange {
  std::string airspace;                 // empty: the site has an airspace of the user's; nothing changed
  std::vector<std::string> added;       // series given a column and a chart line
  std::vector<std::string> not_shown;   // series whose names expressions cannot read, or past the column limit
  bool Changed() const { return !added.empty(); }
};

// True when `name` can stand in an expression as a series name: a letter,
// then letters, digits and "_" (and not one of the expression globals).
bool IsExpressionSeriesName(const std::string& name);

// Brings site.ini's generated airspace up to date with the site's series
// (`catalogue`, in the site description's order), creating it when the site
// has no airspace at all. `site_name` names a new airspace. Only keys that
// are missing are written: definitions already there are kept as they are.
ImportedAirspaceChange UpdateImportedAirspace(IniFile& site_ini, const std::string& site_name,
                                              const std::vector<SeriesDescription>& catalogue);

}  // namespace sm
