#include "logdata/csv_import.h"
#include "logdata/imported_airspace.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <array>
#include <unordered_map>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/files.h"
#include "core/formats.h"
#include "core/folder_lock.h"
#include "core/ordered_worker.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "logdata/csv_data.h"
#include "logdata/csv_day_records.h"
#include "logdata/csv_file_lines.h"
#include "logdata/csv_record_reader.h"
#include "logdata/csv_seen_times.h"
#include "logdata/data_stage.h"
#include "logdata/data_writer.h"
#include "logdata/local_time_zone.h"
#include "logdata/repeated_hour.h"
#include "logdata/site_description.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

// Shares of the whole import: reading the file (in two passes, the first
// one finds the layout), and staging the records; the commit takes the rest.
constexpr int kLayoutFoundPercent = 30;
constexpr int kStagedPercent = 95;
// The lines the one-pass reading looks at for the layout before it trusts it.
constexpr size_t kGuessLines = 1000;

class ProgressReport {
 public:
  ProgressReport(const ImportProgress& told, const std::function<bool()>& cancelled)
      : told_(told), cancelled_(cancelled) {}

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
      if (cancelled_ && cancelled_()) throw ImportCancelled();
      To(from + static_cast<int>((to - from) * std::min(read, size) / size));
    });
  }

 private:
  const ImportProgress& told_;
  const std::function<bool()>& cancelled_;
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

// Lines after those a one-pass reading guessed the layout from told the layout otherwise.
struct LayoutChanged {};

// Lines in an hour a zone repeats that wait for their run to end, at most:
// an hour and more of records a second apart.
constexpr size_t kMaxRepeatedRunLines = 10000;
// Lines not placed that a note names one by one, at most.
constexpr size_t kUnplacedNamed = 10;

// How the times of a file's lines become UTC: a line with an offset of its
// own keeps it; the others by a zone, or less a fixed offset (0 for UTC).
// Lines in an hour the zone repeats wait until their run ends and are then
// placed together (see repeated_hour.h); those the lines around cannot place
// are left out and told.
class TimesToUtc {
 public:
  using Take = std::function<void(LogMillis utc, size_t line, const std::vector<double>& values,
                                  const std::vector<uint8_t>& present)>;

  TimesToUtc(std::optional<LocalTimeZone> zone, LogMillis fixed_offset)
      : zone_(std::move(zone)), fixed_offset_(fixed_offset) {}

  void Add(const CsvRecordReader& reader, const Take& take) {
    LocalTimeZone::Readings readings{reader.time() - fixed_offset_, reader.time() - fixed_offset_, false, 0};
    if (reader.has_offset()) readings.first = readings.second = reader.time();
    else if (zone_) readings = zone_->ToUtc(reader.time(), reader.line());
    if (!readings.repeated) {
      Place(readings.first, take);
      Release(readings.first, reader.line(), reader.values(), reader.present(), take);
      return;
    }
    if (!run_.empty() && run_change_ != readings.change) Place(std::nullopt, take);
    if (run_.size() >= kMaxRepeatedRunLines)
      throw CsvError(reader.line(), "more than " + std::to_string(kMaxRepeatedRunLines) +
                                        " lines in a row in the hour " + zone_->name() + " repeats");
    run_change_ = readings.change;
    run_.push_back({{readings.first, readings.second}, reader.time(), reader.line(), reader.values(), reader.present()});
  }

  // The end of the file: a run still waiting is placed.
  void Finish(const Take& take) { Place(std::nullopt, take); }

  // One note for the lines left out, if any.
  std::vector<std::string> Notes() const {
    if (unplaced_.empty()) return {};
    std::string lines;
    for (size_t i = 0; i < unplaced_.size() && i < kUnplacedNamed; ++i)
      lines += (i ? ", " : "") + std::to_string(unplaced_[i].first) + " (" + unplaced_[i].second + ")";
    if (unplaced_.size() > kUnplacedNamed) lines += " and " + std::to_string(unplaced_.size() - kUnplacedNamed) + " more";
    return {std::to_string(unplaced_.size()) + (unplaced_.size() == 1 ? " line" : " lines") + " left out: " +
            (unplaced_.size() == 1 ? "its time lies" : "their times lie") + " in the hour " + zone_->name() +
            " repeats, and the lines around do not tell which time is meant: line " + lines};
  }

 private:
  struct Waiting {
    RepeatedTime times;
    LogMillis local;
    size_t line;
    std::vector<double> values;
    std::vector<uint8_t> present;
  };

  void Release(LogMillis utc, size_t line, const std::vector<double>& values, const std::vector<uint8_t>& present,
               const Take& take) {
    take(utc, line, values, present);
    steps_.Add(utc);
  }

  // Places the waiting run, before the line at `after` (UTC) when one follows.
  void Place(std::optional<LogMillis> after, const Take& take) {
    if (run_.empty()) return;
    std::vector<RepeatedTime> times;
    for (const Waiting& w : run_) times.push_back(w.times);
    const std::vector<std::optional<LogMillis>> placed =
        PlaceRepeatedRun(times, {steps_.Last(), after, steps_.Direction(), steps_.Spacing()});
    std::vector<Waiting> run = std::move(run_);
    run_.clear();
    for (size_t i = 0; i < run.size(); ++i) {
      if (placed[i]) Release(*placed[i], run[i].line, run[i].values, run[i].present, take);
      else unplaced_.emplace_back(run[i].line, LocalText(run[i].local));
    }
  }

  static std::string LocalText(LogMillis local) {
    return FormatDateTime("yyyy-mm-dd hh:nn:ss", FromLogMillis(local), FixedFormats());
  }

  std::optional<LocalTimeZone> zone_;
  LogMillis fixed_offset_;
  StepTracker steps_;
  std::vector<Waiting> run_;
  int64_t run_change_ = 0;
  std::vector<std::pair<size_t, std::string>> unplaced_;  // line and local time
};

// What the staging of a file's records found.
struct Staged {
  size_t records = 0;  // record times, each counted once however often it comes
  size_t lines = 0;
  std::vector<std::string> notes;  // lines left out, told
  std::array<size_t, kNoValueKinds> no_value_cells{};
  size_t lines_without_values = 0;
  std::optional<int64_t> first, last;  // UTC seconds
};

std::string UtcText(int64_t seconds) {
  return FormatDateTime("yyyy-mm-dd hh:nn:ss", FromLogMillis(UnixSecondsToMillis(seconds)), FixedFormats());
}

// The file's records in `layout`, read from the start of `lines`, staged day
// by day on a second thread while the reading goes on; a line without a
// value is no record. Times without an offset of their own are taken to UTC
// by `to_utc`. When the layout is a guess from the first lines, `scan` holds
// what they told; the further lines are added to it, and LayoutChanged is
// thrown when the guess does not hold at the end. The first error is the one a
// reading that staged each day before reading on would meet.
Staged StageRecords(const std::string& path, CsvLines& lines, const CsvLayoutInfo& layout,
                    const std::vector<std::string>& ids, TimesToUtc to_utc, std::optional<int64_t> latest,
                    DataFileStage& stage, CsvLayoutScan* scan) {
  // One day waits while the one before is packed. A large day (records
  // seconds apart, say) is staged by the reading thread itself once the
  // stager is free, so that only one large day is held at a time.
  constexpr size_t kDaysWaiting = 1;
  constexpr size_t kLargeDayValues = size_t{1} << 20;
  Staged staged;  // records and lines: the stager's until Finish
  CsvSeenTimes seen;  // likewise
  auto stage_day = [&](CsvDayRecords& day) {
    const DataRecords& r = day.Records();
    try {
      stage.AddDay(r);
    } catch (const RecordError& e) {
      throw AtLine(path, day.LineOf(e.time()), e.what());
    }
    staged.records += r.RecordCount() - seen.Add(day.day(), r.times);
    staged.lines += day.line_count();
    day.Clear();
  };
  OrderedWorker<CsvDayRecords> stager(stage_day, kDaysWaiting);
  CsvDayRecords day(ids);
  const TimesToUtc::Take take = [&](LogMillis utc, size_t line, const std::vector<double>& values,
                                   const std::vector<uint8_t>& present) {
    const int64_t t = MillisToUnixSeconds(utc);
    if (!IsRecordTime(t)) throw CsvError(line, "record time out of range");
    // A logger cannot have logged tomorrow: a wrong clock's record would
    // stretch the site's span over centuries.
    if (latest && t > *latest)
      throw CsvError(line, "record time " + UtcText(t) +
                               " is more than a day past this computer's clock (a logger's clock set wrong?)");
    if (!staged.first || t < *staged.first) staged.first = t;
    if (!staged.last || t > *staged.last) staged.last = t;
    if (!day.empty() && UtcDayOf(t) != day.day()) {
      if (day.value_count() >= kLargeDayValues) {
        stager.Finish();
        stage_day(day);
      } else {
        std::optional<CsvDayRecords> next = stager.Reuse();
        stager.Add(std::exchange(day, next ? std::move(*next) : day.EmptyLike()));
      }
    }
    day.Add(t, line, values, present);
  };
  try {
    try {
      CsvRecordReader reader(lines, layout);
      size_t needed = scan ? scan->NeededFor(layout) : 0;
      while (reader.Next()) {
        if (needed > 0 && reader.line() > scan->last_line()) {
          scan->Add(reader.fields());
          needed = scan->NeededFor(layout);
        }
        const std::vector<uint8_t>& present = reader.present();
        if (std::find(present.begin(), present.end(), uint8_t{1}) == present.end()) {
          ++staged.lines_without_values;  // no value: no record
          continue;
        }
        for (size_t k = 0; k < kNoValueKinds; ++k) staged.no_value_cells[k] += reader.NoValues()[k];
        to_utc.Add(reader, take);
      }
      to_utc.Finish(take);
    } catch (const CsvError& e) {
      throw AtLine(path, e.line(), e.what());
    }
    if (scan && scan->Layout() != layout) throw LayoutChanged();
  } catch (...) {
    stager.Finish();  // a day read before the failure that did not stage failed first
    throw;
  }
  if (!day.empty()) stager.Add(std::move(day));
  stager.Finish();
  staged.notes = to_utc.Notes();
  return staged;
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
// series whose identifier is its name. Errors name the header line. Names
// and identifiers are looked up in hash maps: a header may have tens of
// thousands of columns.
std::vector<std::string> ColumnIds(const std::string& path, const std::vector<std::string>& names,
                                   SiteDescriptionFile& d, const CsvImportOptions& options,
                                   std::vector<SeriesDescription>& added) {
  const std::string header = path + ":1: ";
  std::unordered_map<std::string, size_t> by_name, by_id;  // the first series of each
  for (size_t k = 0; k < d.site.series.size(); ++k) {
    by_name.try_emplace(ToLowerAscii(d.site.series[k].name), k);
    by_id.try_emplace(d.site.series[k].id, k);
  }
  std::vector<std::string> ids;
  std::unordered_map<std::string_view, size_t> column_of_id;
  for (size_t column = 0; column < names.size(); ++column) {
    const std::string& name = names[column];
    if (auto known = by_name.find(ToLowerAscii(name)); known != by_name.end()) {
      ids.push_back(d.site.series[known->second].id);
    } else {
      if (name.size() > kMaxSeriesIdBytes)
        throw std::runtime_error(header + "series name too long for an identifier: " + name);
      if (auto clash = by_id.find(name); clash != by_id.end())
        throw std::runtime_error(header + "new series " + name + " would take the identifier of series " +
                                 d.site.series[clash->second].name);
      SeriesDescription s{name, name, KindFor(options, name), ""};
      by_name.try_emplace(ToLowerAscii(name), d.site.series.size());
      by_id.try_emplace(name, d.site.series.size());
      d.site.series.push_back(s);
      added.push_back(s);
      ids.push_back(name);
    }
  }
  for (size_t column = 0; column < ids.size(); ++column) {
    auto [first, fresh] = column_of_id.try_emplace(ids[column], column);
    if (!fresh)
      throw std::runtime_error(header + "columns " + names[first->second] + " and " + names[column] +
                               " are the same series");
  }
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

std::string CreatedFolder(const std::string& folder) {
  if (!CreateDirectories(folder)) throw std::runtime_error("Cannot create folder " + folder + ": " + std::strerror(errno));
  return folder;
}

// An import into a site folder in a given layout: the site made ready (its
// folder, site.ini and description read or begun, the column identifiers
// worked out), the records staged, then everything committed at once. Until
// Commit the site is as it was; without it, it stays so.
class SiteImport {
 public:
  SiteImport(const std::string& csv_path, const std::string& site_folder, const CsvImportOptions& options,
             const CsvLayoutInfo& layout, const std::optional<LocalTimeZone>& zone)
      : layout_(layout),
        zone_(zone),
        folder_(WithTrailingSlash(site_folder)),
        new_folders_(folder_),
        lock_(CreatedFolder(folder_)),  // read, merge and write under one lock: a second writer would lose data
        site_ini_(folder_ + "site.ini"),
        site_ini_changed_(!site_ini_.Exists()) {
    CheckKinds(csv_path, layout.series_names, options);
    if (zone && layout.export_layout)
      throw std::runtime_error(csv_path + " has the export layout, whose times are the site's own: no time zone applies");
    if (options.proc_id) CheckProcId(*options.proc_id, "the ProcID");
    result_.proc_id = ResolveProcId(folder_, options, site_ini_, site_ini_changed_);
    description_ = ReadDescription(folder_ + result_.proc_id + ".ste");
    SiteDescriptionFile& d = description_;
    if (!d.exists) {
      d.site.logger_name = result_.proc_id;
      d.site.utc_offset_hours = options.utc_offset_hours.value_or(0);
    } else if (options.utc_offset_hours && *options.utc_offset_hours != d.site.utc_offset_hours) {
      throw std::runtime_error(d.path + " gives UTC offset " + FormatOffsetHours(d.site.utc_offset_hours) +
                               ", not " + FormatOffsetHours(*options.utc_offset_hours));
    }
    ids_ = ColumnIds(csv_path, layout.series_names, d, options, added_);
    local_to_utc_ = options.local_times ? HoursToMillis(d.site.utc_offset_hours) : 0;
    stage_.emplace(folder_, result_.proc_id, options.after_commit_rename);
    result_.finished_commit = stage_->Finished();
  }

  const std::vector<std::string>& ids() const { return ids_; }
  std::string SiteName() const { return FileNameOf(folder_.substr(0, folder_.size() - 1)); }
  // For one reading of the file.
  TimesToUtc ToUtc() const { return TimesToUtc(zone_, local_to_utc_); }
  DataFileStage& stage() { return *stage_; }
  const std::optional<std::string>& Finished() const { return result_.finished_commit; }

  // Every line read and every day staged: the site changes.
  CsvImportResult Commit(const Staged& staged) {
    // A site with no airspace gets one that shows what was imported.
    result_.airspace = UpdateImportedAirspace(site_ini_, SiteName(), description_.site.series);
    if (result_.airspace.Changed()) site_ini_changed_ = true;
    if (site_ini_changed_) stage_->AddFile(FileNameOf(site_ini_.Path()), site_ini_.ToText());
    if (auto text = NewDescription(description_, added_)) stage_->AddFile(FileNameOf(description_.path), *text);
    stage_->Commit();
    new_folders_.Keep();
    result_.records = staged.records;
    result_.lines = staged.lines;
    result_.first_time = staged.first;
    result_.last_time = staged.last;
    result_.series = layout_.series_fields.size();
    result_.time_zone = zone_ ? zone_->name() : "";
    result_.empty_columns = layout_.empty_columns;
    result_.unplaced = staged.notes;
    result_.no_value_cells = staged.no_value_cells;
    result_.lines_without_values = staged.lines_without_values;
    result_.layout = layout_.Describe();
    result_.export_layout = layout_.export_layout;
    result_.new_series = added_.size();
    result_.files_written = stage_->FileCount();
    return result_;
  }

 private:
  const CsvLayoutInfo& layout_;
  const std::optional<LocalTimeZone>& zone_;
  const std::string folder_;
  NewFolders new_folders_;
  FolderLock lock_;
  IniFile site_ini_;
  bool site_ini_changed_;
  CsvImportResult result_;
  SiteDescriptionFile description_;
  std::vector<SeriesDescription> added_;
  std::vector<std::string> ids_;
  LogMillis local_to_utc_ = 0;
  std::optional<DataFileStage> stage_;  // last: taken away first
};

// The layout guessed from the first lines (until nothing more could change
// it, or kGuessLines), then every line read once for the records, the guess
// checked on the way. Nothing when the file is not read through in good
// order: a bad line, or a guess that does not hold. The two passes then find
// out what is wrong and say it as they always have; `finished` keeps what
// the attempt said of an earlier commit it finished.
std::optional<CsvImportResult> ImportInOnePass(const std::string& csv_path, const std::string& site_folder,
                                               const CsvImportOptions& options,
                                               const std::optional<LocalTimeZone>& zone, ProgressReport& progress,
                                               std::optional<std::string>& finished) {
  std::optional<CsvLayoutInfo> layout;
  std::optional<SiteImport> site;
  Staged staged;
  try {
    CsvFileLines lines(csv_path);
    progress.Follow(lines, 0, kStagedPercent);
    CsvDataLines first(lines, options.layout.delimiter);
    std::vector<std::string> header = first.Header();
    CsvLayoutScan scan(std::move(header), first.delimiter(), options.layout);
    for (size_t n = 0; n < kGuessLines && scan.needed() > 0 && first.Next(scan.needed()); ++n) scan.Add(first);
    layout = scan.Layout();
    lines.Rewind();
    site.emplace(csv_path, site_folder, options, *layout, zone);
    staged = StageRecords(csv_path, lines, *layout, site->ids(), site->ToUtc(), options.latest_time, site->stage(),
                          &scan);
  } catch (const ImportCancelled&) {
    throw;
  } catch (...) {
    if (site) finished = site->Finished();
    return std::nullopt;
  }
  return site->Commit(staged);
}

// Above this share of the lines, duplicate times are warned of.
constexpr size_t kDuplicatesWarnedPercent = 1;

}  // namespace

std::string CsvImportResult::Summary() const {
  std::string text = std::to_string(records) + (records == 1 ? " record of " : " records of ") +
                     std::to_string(series) + " series (" + std::to_string(new_series) + " new)";
  if (first_time && last_time) {
    text += ", " + UtcText(*first_time) + " to " + UtcText(*last_time) + " UTC";
    if (!time_zone.empty()) text += " (local times of " + time_zone + ")";
  }
  const size_t merged = duplicates();
  text += "; " + std::to_string(merged) + (merged == 1 ? " duplicate timestamp merged" : " duplicate timestamps merged");
  size_t cells = 0;
  std::string kinds;
  for (size_t k = 0; k < kNoValueKinds; ++k) {
    if (no_value_cells[k] == 0) continue;
    cells += no_value_cells[k];
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(no_value_cells[k]) + " " +
             (k == 0 ? std::string(NoValueKindName(k)) : "\"" + std::string(NoValueKindName(k)) + "\"");
  }
  if (cells > 0)
    text += "; " + std::to_string(cells) + (cells == 1 ? " cell" : " cells") + " without a value skipped (" + kinds + ")";
  if (lines_without_values > 0)
    text += "; " + std::to_string(lines_without_values) +
            (lines_without_values == 1 ? " line without any value skipped" : " lines without any value skipped");
  return text;
}

int64_t LatestImportTime(TDateTime now) { return MillisToUnixSeconds(ToLogMillis(now)) + 86400; }

std::string CsvImportResult::Report() const { return layout + "; " + Summary(); }

std::vector<std::string> CsvImportResult::Notes() const {
  std::vector<std::string> notes;
  if (finished_commit) notes.push_back(*finished_commit);
  for (const std::string& name : empty_columns)
    notes.push_back("column \"" + name + "\" left out: it holds no values");
  notes.insert(notes.end(), unplaced.begin(), unplaced.end());
  if (duplicates() * 100 > lines * kDuplicatesWarnedPercent)
    notes.push_back("warning: " + std::to_string(duplicates()) + " of " + std::to_string(lines) +
                    " lines repeat the time of another line and were merged with it, the later values kept");
  return notes;
}

CsvImportResult ImportCsvFile(const std::string& csv_path, const std::string& site_folder,
                              const CsvImportOptions& options, const ImportProgress& told) {
  ProgressReport progress(told, options.cancelled);
  std::optional<LocalTimeZone> zone;
  if (options.time_zone) zone.emplace(*options.time_zone);
  std::optional<std::string> finished;
  std::optional<CsvImportResult> result = ImportInOnePass(csv_path, site_folder, options, zone, progress, finished);
  if (!result) {
    const CsvLayoutInfo layout = DetectLayout(csv_path, options.layout, progress);
    SiteImport site(csv_path, site_folder, options, layout, zone);
    CsvFileLines lines(csv_path);
    progress.Follow(lines, kLayoutFoundPercent, kStagedPercent);
    const Staged staged = StageRecords(csv_path, lines, layout, site.ids(), site.ToUtc(), options.latest_time,
                                       site.stage(), nullptr);
    result = site.Commit(staged);
    if (finished) result->finished_commit = finished;
  }
  progress.To(100);
  return *result;
}

}  // namespace sm
