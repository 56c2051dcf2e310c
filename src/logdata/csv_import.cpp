#include "logdata/csv_import.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "logdata/csv_data.h"
#include "logdata/csv_layout.h"
#include "logdata/data_writer.h"
#include "logdata/site_description.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

struct CsvFile {
  CsvTable table;
  std::vector<uint8_t> utc_rows;     // rows whose time carried its own offset
  std::vector<LogMillis> utc_times;  // per row, once the site's offset is known
  std::string layout;                // the detection line
  bool export_layout = false;
};

CsvFile ReadCsv(const std::string& path, const CsvImportOptions& options) {
  const std::string text = ReadFileBytes(path);
  try {
    CsvLayoutInfo layout = DetectCsvLayout(text, options.layout);
    CsvRead read = ReadCsvInLayout(text, layout);
    return {std::move(read.table), std::move(read.utc_rows), {}, layout.Describe(), layout.export_layout};
  } catch (const CsvError& e) {
    throw std::runtime_error(path + ":" + std::to_string(e.line()) + ": " + e.what());
  }
}

// Times without an offset of their own are the logger's local time when
// `local_to_utc` is not 0.
void SetUtcTimes(CsvFile& file, LogMillis local_to_utc) {
  file.utc_times = file.table.times;
  for (size_t r = 0; r < file.utc_times.size(); ++r)
    if (file.utc_rows.empty() || !file.utc_rows[r]) file.utc_times[r] -= local_to_utc;
}

std::string FolderName(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return FileNameOf(f);
}

// site.ini's ProcID, written when the file or the key is missing.
std::string ResolveProcId(const std::string& site_folder, const CsvImportOptions& options, IniFile& site_ini,
                          bool& site_ini_changed) {
  std::string stored = ReadProcId(site_ini);
  if (!stored.empty()) {
    if (options.proc_id && *options.proc_id != stored)
      throw std::runtime_error("site.ini names ProcID " + stored + ", not " + *options.proc_id);
    return stored;
  }
  std::string proc_id = options.proc_id ? *options.proc_id : FolderName(site_folder);
  if (proc_id.empty()) throw std::runtime_error("no ProcID for " + site_folder);
  CheckProcId(proc_id, "the folder name as ProcID");
  site_ini.WriteString("Site", "ProcID", proc_id);
  site_ini_changed = true;
  return proc_id;
}

struct SiteDescriptionFile {
  std::string path;
  std::string text;  // as found; extended by appending lines
  SiteDescription site;
  bool exists = false;
};

SiteDescriptionFile ReadDescription(const std::string& path) {
  SiteDescriptionFile d{path, {}, {}, FileExists(path)};
  if (!d.exists) return d;
  d.text = ReadFileBytes(path);
  std::vector<LineProblem> problems;
  d.site = ParseSiteDescription(d.text, problems);
  if (!problems.empty())
    throw std::runtime_error(path + ":" + std::to_string(problems[0].line) + ": " + problems[0].what);
  return d;
}

int KindFor(const CsvImportOptions& options, const std::string& name) {
  for (const auto& [n, ldt] : options.kinds)
    if (n == name) return ldt;
  return 0;
}

// The identifier of each column: an existing series of that name, or a new
// series whose identifier is its name. Errors name the header line.
std::vector<std::string> ColumnIds(const std::string& path, const CsvTable& table, SiteDescriptionFile& d,
                                   const CsvImportOptions& options, std::vector<SeriesDescription>& added) {
  const std::string header = path + ":1: ";
  std::vector<std::string> ids;
  for (const std::string& name : table.names) {
    auto known = std::find_if(d.site.series.begin(), d.site.series.end(),
                              [&](const SeriesDescription& s) { return IEquals(s.name, name); });
    if (known != d.site.series.end()) {
      ids.push_back(known->id);
      continue;
    }
    if (name.size() > kMaxSeriesIdBytes)
      throw std::runtime_error(header + "series name too long for an identifier: " + name);
    auto clash = std::find_if(d.site.series.begin(), d.site.series.end(),
                              [&](const SeriesDescription& s) { return s.id == name; });
    if (clash != d.site.series.end())
      throw std::runtime_error(header + "new series " + name + " would take the identifier of series " + clash->name);
    SeriesDescription s{name, name, KindFor(options, name), ""};
    d.site.series.push_back(s);
    added.push_back(s);
    ids.push_back(name);
  }
  for (size_t a = 0; a < ids.size(); ++a)
    for (size_t b = a + 1; b < ids.size(); ++b)
      if (ids[a] == ids[b])
        throw std::runtime_error(header + "columns " + table.names[a] + " and " + table.names[b] +
                                 " are the same series");
  return ids;
}

// The file's rows as records at UTC times, ascending; of two lines at one
// time the later wins.
DataRecords ToRecords(const std::string& path, const CsvFile& file, const std::vector<std::string>& ids) {
  const CsvTable& table = file.table;
  std::vector<size_t> order(table.RowCount());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return file.utc_times[a] < file.utc_times[b]; });
  DataRecords r;
  const size_t width = ids.size();
  for (const std::string& id : ids) r.columns.push_back({id, {}, {}});
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t row = order[k];
    const int64_t t = MillisToUnixSeconds(file.utc_times[row]);
    if (!IsRecordTime(t))
      throw std::runtime_error(path + ":" + std::to_string(table.lines[row]) + ": record time out of range");
    const bool same_time = !r.times.empty() && r.times.back() == t;
    if (!same_time) {
      r.times.push_back(t);
      for (DataColumn& c : r.columns) {
        c.values.push_back(0);
        c.present.push_back(0);
      }
    }
    for (size_t c = 0; c < width; ++c) {
      if (!table.present[row * width + c]) continue;
      r.columns[c].values.back() = table.values[row * width + c];
      r.columns[c].present.back() = 1;
    }
  }
  return r;
}

}  // namespace

CsvImportResult ImportCsvFile(const std::string& csv_path, const std::string& site_folder,
                              const CsvImportOptions& options) {
  CsvFile file = ReadCsv(csv_path, options);
  const CsvTable& table = file.table;
  for (const auto& [name, ldt] : options.kinds) {
    if (std::find(table.names.begin(), table.names.end(), name) == table.names.end())
      throw std::runtime_error("--kind names " + name + ", which is not a series of " + csv_path);
    if (ldt < 0 || ldt > 255) throw std::runtime_error("LDT byte of " + name + " must be 0 to 255");
  }

  if (options.proc_id) CheckProcId(*options.proc_id, "the ProcID");
  const std::string folder = WithTrailingSlash(site_folder);
  if (!CreateDirectories(folder)) throw std::runtime_error("Cannot create folder " + folder);
  // Read, merge and write under one lock: a second writer would lose data.
  FolderLock lock(folder);
  IniFile site_ini(folder + "site.ini");
  bool site_ini_changed = !site_ini.Exists();
  CsvImportResult result;
  result.proc_id = ResolveProcId(folder, options, site_ini, site_ini_changed);

  SiteDescriptionFile d = ReadDescription(folder + result.proc_id + ".ste");
  if (!d.exists) {
    d.site.logger_name = result.proc_id;
    d.site.utc_offset_hours = options.utc_offset_hours.value_or(0);
  } else if (options.utc_offset_hours && *options.utc_offset_hours != d.site.utc_offset_hours) {
    throw std::runtime_error(d.path + " gives UTC offset " + FormatOffsetHours(d.site.utc_offset_hours) +
                             ", not " + FormatOffsetHours(*options.utc_offset_hours));
  }
  std::vector<SeriesDescription> added;
  std::vector<std::string> ids = ColumnIds(csv_path, table, d, options, added);
  SetUtcTimes(file, options.local_times ? HoursToMillis(d.site.utc_offset_hours) : 0);
  DataRecords records = ToRecords(csv_path, file, ids);
  // "<path>:<line>: " of the first line holding a record of that UTC time.
  auto path_line_of = [&](int64_t time) {
    for (size_t r = 0; r < table.RowCount(); ++r)
      if (MillisToUnixSeconds(file.utc_times[r]) == time)
        return csv_path + ":" + std::to_string(table.lines[r]) + ": ";
    return csv_path + ": ";
  };

  DataWritePlan plan;
  try {
    plan = PlanDataWrite(folder, result.proc_id, records);
  } catch (const RecordError& e) {
    throw std::runtime_error(path_line_of(e.time()) + e.what());
  }

  if (site_ini_changed) site_ini.Save();
  if (!d.exists) {
    WriteFileAtomically(d.path, FormatSiteDescription(d.site));
  } else if (!added.empty()) {
    std::string text = d.text;
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    for (const SeriesDescription& s : added) text += FormatSeriesLine(s) + "\r\n";
    WriteFileAtomically(d.path, text);
  }
  ApplyDataWritePlan(folder, plan);
  result.records = records.RecordCount();
  result.layout = file.layout;
  result.export_layout = file.export_layout;
  result.new_series = added.size();
  result.files_written = plan.writes.size();
  return result;
}

}  // namespace sm
