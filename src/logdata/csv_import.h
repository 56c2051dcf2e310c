// Importing a CSV file (our export layout or another, see csv_layout.h)
// into a site folder: site.ini and the site description are created or
// extended, and the records merged into the data files. The file is read
// once, a block at a time: the layout is worked out from its first lines and
// checked on every further one while the records are merged and staged a day
// at a time (see DataFileStage). A file that does not read through so (a bad
// line, or a layout the later lines change) is read again in two passes, one
// for the layout and one for the records, which name the problem. All or
// nothing: a bad line stops the import before anything of the site is changed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logdata/csv_layout.h"
#include "logdata/imported_airspace.h"

namespace sm {

struct CsvImportOptions {
  std::optional<std::string> proc_id;        // default: site.ini's, else the folder's name
  std::optional<double> utc_offset_hours;    // for a new site description; must match an existing one
  std::vector<std::pair<std::string, int>> kinds;  // LDT bytes of series the import adds
  // The file's times are the logger's local time (UTC + the description's
  // offset), as the library delivers them when UseLogTime is on; otherwise UTC.
  bool local_times = false;
  CsvLayoutOptions layout;
};

struct CsvImportResult {
  std::string proc_id;
  size_t records = 0;
  size_t new_series = 0;
  size_t files_written = 0;
  std::string layout;  // the detection line, CsvLayoutInfo::Describe
  bool export_layout = false;  // our own export: nothing was left to detection
  ImportedAirspaceChange airspace;  // what the site's generated airspace gained
};

// Told how far an import has come, in percent, rising to 100 at the end.
using ImportProgress = std::function<void(int percent)>;

// Throws std::runtime_error: "<csv path>:<line>: <what>" for a bad line,
// other texts for a site that cannot take the data.
CsvImportResult ImportCsvFile(const std::string& csv_path, const std::string& site_folder,
                              const CsvImportOptions& options, const ImportProgress& progress = {});

}  // namespace sm
