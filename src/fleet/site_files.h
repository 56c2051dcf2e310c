// What a site folder holds for the fleet database, read without opening the
// site: its day files (the data files of its sources of kind STE) with size
// and stamp, the series identifiers their descriptions list, and a stamp of
// everything the report's day values depend on besides the records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app_context.h"

namespace sm {

struct DayFile {
  std::string key;   // the name, or the path for a file outside the site folder
  std::string path;
  int64_t day = 0;   // UTC day since 1970-01-01 its records lie on
  int64_t size = 0;
  int64_t stamp = 0;  // modification time, nanoseconds since 1970
  size_t source = 0;  // index of its source
};

struct SiteSource {
  std::vector<std::string> ids;  // the series its description lists
};

struct SiteFiles {
  std::vector<SiteSource> sources;
  std::vector<DayFile> files;  // by day, then source, then name
  std::string proc_id;         // site.ini's [Site] ProcID
  std::string definition;      // changes whenever the day values would
  std::vector<std::string> problems;  // sources or files left out, and why
};

// Throws for a folder without site.ini. Files whose day cannot be told (a
// name off the pattern and a header that cannot be read) are left out and
// named in `problems`; at most `max_files` files are taken.
SiteFiles ReadSiteFiles(const AppContext& ctx, const std::string& site_folder, size_t max_files = 1000000);

}  // namespace sm
