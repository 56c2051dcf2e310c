/*
 * Keeps groups of opened log sources under integer handles and answers the log manager's calls on
 * them. Each group owns its sources in the order they were opened, plus a flat series list that
 * maps a group-wide index to a source and that source's own index. Because NewSource appends to
 * both lists in step, group index i always matches the first_index counting in InitExpansion.
 * NextRow and RecordBefore work only after InitExpansion; Cleanup drops the expansion but keeps
 * the sources, and Close drops the whole group.
 */
#include "logdata/log_library.h"

#include <stdexcept>

#include "core/text.h"
#include "logdata/csv_source.h"
#include "logdata/expansion.h"
#include "logdata/smd_source.h"

namespace sm {

struct LogLibrary::Group {
  std::vector<std::unique_ptr<LogSource>> sources;
  // `source` points into `sources`; the unique_ptr keeps each source at one address even when the
  // vector grows.
  struct Entry {
    const LogSource* source;
    size_t local;
  };
  std::vector<Entry> series;
  std::unique_ptr<Expansion> expansion;

  // Out-of-range or negative indices answer nullptr, which the Series* getters turn into empty
  // values.
  const SourceSeries* At(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= series.size()) return nullptr;
    return &series[index].source->Series()[series[index].local];
  }
};

LogLibrary::LogLibrary(ProblemLog::Sink problems) : problems_(std::move(problems)) {}
LogLibrary::~LogLibrary() = default;

// Always answers 0, as the call protocol expects.
int LogLibrary::SetOptions(int options) {
  options_ = options;
  return 0;
}

int LogLibrary::AddAllLogs(bool flag) {
  add_all_logs_ = flag;
  return 0;
}

LogLibrary::Group* LogLibrary::Find(int handle) const {
  auto it = groups_.find(handle);
  return it == groups_.end() ? nullptr : it->second.get();
}

std::vector<std::string> LogLibrary::MasksFor(const std::string& mask) const {
  std::vector<std::string> masks{mask};
  if (add_all_logs_) {
    size_t dot = mask.rfind('.');
    // The mask's extension is replaced by "log": "*.smd" adds "*.log", and "data" (no dot) adds
    // "data.log". A mask already ending in ".log" (any case) is not repeated.
    std::string twin = (dot == std::string::npos ? mask : mask.substr(0, dot)) + ".log";
    if (!IEquals(twin, mask)) masks.push_back(twin);
  }
  return masks;
}

int LogLibrary::NewSource(int handle, const std::string& folder, const std::string& mask,
                          const std::string& site_file, const std::string& kind) {
  // A nonzero handle must name an existing group; otherwise nothing is opened.
  if (handle != 0 && !Find(handle)) return 0;
  if (mask.empty()) return 0;
  const std::string site = Trim(site_file);
  std::unique_ptr<LogSource> source;
  // The kind is compared without regard to case. Any other kind leaves `source` empty and answers
  // 0.
  if (IEquals(kind, "STE")) source = SmdSource::Open(folder, MasksFor(mask), site, latest_time_, problems_);
  else if (IEquals(kind, "CSV")) source = CsvSource::Open(folder, MasksFor(mask), problems_);
  if (!source) return 0;

  // A group is created only once a source has opened, so a failed open never leaves an empty group
  // behind.
  if (handle == 0) {
    handle = next_handle_++;
    groups_.emplace(handle, std::make_unique<Group>());
  }
  Group& g = *Find(handle);
  // The entries take the raw pointer before ownership moves into `sources`; the move keeps the
  // object where it is, so the pointers stay valid.
  for (size_t i = 0; i < source->Series().size(); ++i) g.series.push_back({source.get(), i});
  g.sources.push_back(std::move(source));
  return handle;
}

int LogLibrary::Width(int handle) const {
  const Group* g = Find(handle);
  return g ? static_cast<int>(g->series.size()) : 0;
}

std::string LogLibrary::SeriesName(int handle, int index) const {
  const Group* g = Find(handle);
  const SourceSeries* s = g ? g->At(index) : nullptr;
  return s ? s->name : std::string();
}

std::string LogLibrary::SeriesID(int handle, int index) const {
  const Group* g = Find(handle);
  const SourceSeries* s = g ? g->At(index) : nullptr;
  return s ? s->id : std::string();
}

int LogLibrary::SeriesLDT(int handle, int index) const {
  const Group* g = Find(handle);
  const SourceSeries* s = g ? g->At(index) : nullptr;
  return s ? s->ldt : 0;
}

LogMillis LogLibrary::DeliveredOffset(const LogSource& source) const {
  // With the local-time bit set, each source's own offset is added to every time delivered;
  // otherwise times are UTC.
  return (options_ & kLocalTimeOption) ? source.LocalOffset() : 0;
}

// The earliest first record (or the latest last one) of the group's
// sources, in delivered time; 0 without records.
TDateTime LogLibrary::Bound(int handle, bool first) {
  Group* g = Find(handle);
  if (!g) return 0;
  std::optional<LogMillis> bound;
  for (auto& s : g->sources) {
    std::optional<LogMillis> t = first ? s->FirstTime() : s->LastTime();
    if (!t) continue;
    const LogMillis delivered = *t + DeliveredOffset(*s);
    // With records at 10:00 in one source and 09:30 in another, `first` keeps 09:30; sources
    // without records are skipped.
    if (!bound || (first ? delivered < *bound : delivered > *bound)) bound = delivered;
  }
  return bound ? FromLogMillis(*bound) : 0;
}

TDateTime LogLibrary::Start(int handle, int) { return Bound(handle, true); }
TDateTime LogLibrary::End(int handle, int) { return Bound(handle, false); }

int LogLibrary::InitExpansion(int handle, TDateTime start, int interval, std::span<double> values,
                              std::span<uint8_t> status, std::span<double> record_times) {
  Group* g = Find(handle);
  if (!g) return 0;
  // The interval is converted to milliseconds in 64 bits, so 3600 seconds becomes 3,600,000 before
  // the multiplication could overflow an int.
  if (interval < 1) throw std::invalid_argument("The interval must be at least one second");
  std::vector<Expansion::SourcePart> parts;
  size_t first_index = 0;
  for (auto& s : g->sources) {
    parts.push_back({s.get(), first_index, DeliveredOffset(*s)});
    // With sources of three and two series, the second starts at group index 3, the same place
    // NewSource put its entries.
    first_index += s->Series().size();
  }
  // The previous expansion is destroyed before the new one is built, so the two never exist at
  // once.
  g->expansion.reset();
  g->expansion = std::make_unique<Expansion>(std::move(parts), ToLogMillis(start), int64_t{interval} * 1000, values,
                                             status, record_times);
  return 0;
}

TDateTime LogLibrary::NextRow(int handle) {
  Group* g = Find(handle);
  if (!g || !g->expansion) return 0;
  return FromLogMillis(g->expansion->NextRow());
}

bool LogLibrary::RecordBefore(int handle, int index, TDateTime earliest, TDateTime& time, double& value) const {
  const Group* g = Find(handle);
  // The negative index is refused here because it is converted to size_t next.
  if (!g || !g->expansion || index < 0) return false;
  const std::optional<Sample> found = g->expansion->RecordBefore(static_cast<size_t>(index), ToLogMillis(earliest));
  if (!found) return false;
  time = FromLogMillis(found->time);
  value = found->value;
  return true;
}

int LogLibrary::Cleanup(int handle, int) {
  // Only the expansion goes; the sources stay, so the group can start another expansion.
  if (Group* g = Find(handle)) g->expansion.reset();
  return 0;
}

// Erasing an unknown handle does nothing.
void LogLibrary::Close(int handle) { groups_.erase(handle); }

}  // namespace sm
