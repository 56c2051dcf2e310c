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

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/datetime.h"
#include "logdata/csv_data.h"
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
  // The zone of the file's local times (an IANA name): they are taken to
  // UTC with the system's zone data. Times with an offset of their own keep it.
  std::optional<std::string> time_zone;
  CsvLayoutOptions layout;
  // Records after this time (UTC seconds; the callers give the clock plus a
  // day) are refused, naming the line; none: no bound but the format's.
  std::optional<int64_t> latest_time;
  // Runs after each file the commit renames into the site; tests throw from
  // it to stop a commit half-way.
  std::function<void()> after_commit_rename{};
  // Asked after each block read (from the importing thread): true stops the
  // import with ImportCancelled before anything of the site has changed.
  // Once the commit has begun the import finishes.
  std::function<bool()> cancelled{};
};

// What an import stopped by CsvImportOptions::cancelled throws.
class ImportCancelled : public std::runtime_error {
 public:
  ImportCancelled() : std::runtime_error("Import cancelled") {}
};

struct CsvImportResult {
  std::string proc_id;
  size_t records = 0;          // record times (the lines, less those merged)
  size_t lines = 0;            // data lines read
  size_t series = 0;           // series of the file
  size_t new_series = 0;       // ... new to the site
  size_t files_written = 0;
  std::optional<int64_t> first_time, last_time;  // of the records, UTC seconds
  std::string time_zone;       // the zone the local times were in; empty: none
  std::string layout;  // the detection line, CsvLayoutInfo::Describe
  bool export_layout = false;  // our own export: nothing was left to detection
  ImportedAirspaceChange airspace;  // what the site's generated airspace gained
  std::vector<std::string> empty_columns;  // left out: no values
  std::vector<std::string> unplaced;  // a note on lines left out: their local time could be either occurrence
  std::array<size_t, kNoValueKinds> no_value_cells{};  // series fields that gave no value, by kind (NoValueKind)
  size_t lines_without_values = 0;                       // lines that gave no value at all: no record
  std::optional<std::string> finished_commit;  // an earlier import's commit, interrupted and finished now

  // Lines whose time another line had (merged into one record, the later line's values winning).
  size_t duplicates() const { return lines - records; }
  // What was added: "576 records of 2 series (2 new), 2024-10-26 00:00:00
  // to 2024-10-27 23:30:00 UTC; 0 duplicate timestamps merged", then the
  // fields without a value by kind ("; 3 cells without a value skipped (2
  // empty, 1 NA)") and the lines without any, when there are some.
  std::string Summary() const;
  // The detection line, then the summary, in one line.
  std::string Report() const;
  // Lines to heed: one per column left out for having no values, and a
  // warning when more than 1 % of the lines repeat a time.
  std::vector<std::string> Notes() const;
};

// The latest record time an import takes from a computer whose clock reads
// `now`: a day later (UTC seconds), for CsvImportOptions::latest_time.
int64_t LatestImportTime(TDateTime now);

// Told how far an import has come, in percent, rising to 100 at the end.
using ImportProgress = std::function<void(int percent)>;

// Throws std::runtime_error: "<csv path>:<line>: <what>" for a bad line,
// other texts for a site that cannot take the data.
CsvImportResult ImportCsvFile(const std::string& csv_path, const std::string& site_folder,
                              const CsvImportOptions& options, const ImportProgress& progress = {});

}  // namespace sm
