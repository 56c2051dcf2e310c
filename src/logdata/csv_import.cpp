#include "logdata/csv_import.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "logdata/csv_data.h"
#include "logdata/csv_day_records.h"
#include "logdata/csv_file_lines.h"
#include "logdata/csv_layout.h"
#include "logdata/data_stage.h"
#include "logdata/data_writer.h"
#include "logdata/site_description.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

// Shares of the whole import: the pass that finds the layout, then the pass
// that reads and stages the records; the commit takes the rest.
constexpr int kLayoutFoundPercent = 30;
constexpr int kStagedPercent = 95;

class ProgressReport {
 public:
  explicit ProgressReport(const ImportProgress& told) : told_(told) {}

  void To(int percent) {
    if (!told_ || percent <= last_) return;
    last_ = percent;
    told_(percent);
  }
  // A pass over the file, going from `from` to `to` percent as it is read.
  void Follow(CsvFileLines& lines, int from, int to) {
    const uint64_t size = lines.size();
    if (size == 0) return;
    lines.OnBlockRead([this, from, to, size](uint64_t read) {
      To(from + static_cast<int>((to - from) * std::min(read, size) / size));
    });
  }

 private:
  const ImportProgress& told_;
  int last_ = -1;
};

std::runtime_error AtLine(const std::string& path, size_t line, const std::string& what) {
  return std::runtime_error(path + (line ? ":" + std::to_string(line) : "") + ": " + what);
}

CsvLayoutInfo DetectLayout(const std::string& path, const CsvLayoutOptions& options, ProgressReport& progress) {
  CsvFileLines lines(path);
  progress.Follow(lines, 0, kLayoutFoundPercent);
  try {
    return DetectCsvLayout(lines, options);
  } catch (const CsvError& e) {
    throw AtLine(path, e.line(), e.what());
  }
}

// The file's records, read a second time in the layout found, staged day by
// day. Times without an offset of their own are the logger's local time when
// `local_to_utc` is not 0. Returns the number of records.
size_t StageRecords(const std::string& path, const CsvLayoutInfo& layout, const std::vector<std::string>& ids,
                    LogMillis local_to_utc, DataFileStage& stage, ProgressReport& progress) {
  CsvFileLines lines(path);
  progress.Follow(lines, kLayoutFoundPercent, kStagedPercent);
  CsvDayRecords day(ids);
  size_t records = 0;
  auto stage_day = [&] {
    const DataRecords& r = day.Records();
    try {
      stage.AddDay(r);
    } catch (const RecordError& e) {
      throw AtLine(path, day.LineOf(e.time()), e.what());
    }
    records += r.RecordCount();
    day.Clear();
  };
  try {
    CsvRecordReader reader(lines, layout);
    while (reader.Next()) {
      const int64_t t = MillisToUnixSeconds(reader.time() - (reader.has_offset() ? 0 : local_to_utc));
      if (!IsRecordTime(t)) throw CsvError(reader.line(), "record time out of range");
      if (!day.empty() && UtcDayOf(t) != day.day()) stage_day();
      day.Add(t, reader.line(), reader.values(), reader.present());
    }
  } catch (const CsvError& e) {
    throw AtLine(path, e.line(), e.what());
  }
  if (!day.empty()) stage_day();
  return records;
}

// The folders an import makes for a new site, taken away again (with the
// lock file, and only while empty) unless the import succeeds.
class NewFolders {
 public:
  explicit NewFolders(const std::string& folder) {
    for (std::string f = folder; !f.empty() && !DirectoryExists(f); f = ParentOf(f)) made_.push_back(f);
  }
  ~NewFolders() {
    if (kept_ || made_.empty()) return;
    DeleteFile(JoinPath(made_.front(), kFolderLockName));
    for (const std::string& f : made_)
      if (!RemoveEmptyFolder(f)) break;
  }
  NewFolders(const NewFolders&) = delete;
  NewFolders& operator=(const NewFolders&) = delete;
  void Keep() { kept_ = true; }

 private:
  static std::string ParentOf(std::string f) {
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    size_t slash = f.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : f.substr(0, slash);
  }
  std::vector<std::string> made_;  // the folder first, then its new parents
  bool kept_ = false;
};

void CheckKinds(const std::string& csv_path, const std::vector<std::string>& names,
                const CsvImportOptions& options) {
  for (const auto& [name, ldt] : options.kinds) {
    if (std::find(names.begin(), names.end(), name) == names.end())
      throw std::runtime_error("--kind names " + name + ", which is not a series of " + csv_path);
    if (ldt < 0 || ldt > 255) throw std::runtime_error("LDT byte of " + name + " must be 0 to 255");
  }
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
std::vector<std::string> ColumnIds(const std::string& path, const std::vector<std::string>& names,
                                   SiteDescriptionFile& d, const CsvImportOptions& options,
                                   std::vector<SeriesDescription>& added) {
  const std::string header = path + ":1: ";
  std::vector<std::string> ids;
  for (const std::string& name : names) {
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
        throw std::runtime_error(header + "columns " + names[a] + " and " + names[b] +
                                 " are the same series");
  return ids;
}

// The site description with the series the import adds; nothing when it
// stays as it is.
std::optional<std::string> NewDescription(const SiteDescriptionFile& d, const std::vector<SeriesDescription>& added) {
  if (!d.exists) return FormatSiteDescription(d.site);
  if (added.empty()) return std::nullopt;
  std::string text = d.text;
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  for (const SeriesDescription& s : added) text += FormatSeriesLine(s) + "\r\n";
  return text;
}

}  // namespace

CsvImportResult ImportCsvFile(const std::string& csv_path, const std::string& site_folder,
                              const CsvImportOptions& options, const ImportProgress& told) {
  ProgressReport progress(told);
  const CsvLayoutInfo layout = DetectLayout(csv_path, options.layout, progress);
  CheckKinds(csv_path, layout.series_names, options);
  if (options.proc_id) CheckProcId(*options.proc_id, "the ProcID");

  const std::string folder = WithTrailingSlash(site_folder);
  NewFolders new_folders(folder);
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
  const std::vector<std::string> ids = ColumnIds(csv_path, layout.series_names, d, options, added);

  // Every line is read and every day staged before the site changes at all.
  DataFileStage stage(folder, result.proc_id);
  const LogMillis local_to_utc = options.local_times ? HoursToMillis(d.site.utc_offset_hours) : 0;
  result.records = StageRecords(csv_path, layout, ids, local_to_utc, stage, progress);
  if (site_ini_changed) stage.AddFile(FileNameOf(site_ini.Path()), site_ini.ToText());
  if (auto text = NewDescription(d, added)) stage.AddFile(FileNameOf(d.path), *text);
  stage.Commit();
  new_folders.Keep();
  progress.To(100);

  result.layout = layout.Describe();
  result.export_layout = layout.export_layout;
  result.new_series = added.size();
  result.files_written = stage.FileCount();
  return result;
}

}  // namespace sm
