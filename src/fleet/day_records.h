// The records of one UTC day of a site, read from its day files and put in
// COPY's text form for sm_record_data. One day at a time, so a site of any
// size costs the memory of a day.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "fleet/site_files.h"

namespace sm {

struct RecordRow {
  int32_t series = 0;
  int64_t time = 0;  // seconds since 1970, UTC
  double value = 0;
};

// Per source: the series id in the database of each identifier its
// description lists. Identifiers a source does not list are not its series.
using SeriesIds = std::vector<std::unordered_map<std::string, int32_t>>;

// The records of `files` (one day's, in order); where two files hold the
// same series at the same time the later file wins, as in every reading of
// the site. A file that cannot be read is left out, named in `problems`,
// and marked in `unread` (one flag per file).
std::vector<RecordRow> ReadDayRecords(std::span<const DayFile> files, const SeriesIds& ids,
                                      std::vector<std::string>& problems, std::vector<bool>& unread);

// Appends "site_id \t series_id \t time \t value \n" per row.
void AppendRecordLines(std::string& out, int32_t site_id, const std::vector<RecordRow>& rows);

// "YYYY-MM-DD HH:MM:SS+00" and "YYYY-MM-DD".
std::string UtcTimeText(int64_t unix_seconds);
std::string DayText(int64_t unix_day);
// The shortest text that reads back as the same double; NaN and the
// infinities as the database writes them.
void AppendDouble(std::string& out, double value);

}  // namespace sm
