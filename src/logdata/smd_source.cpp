/*
 * Serves a site's series from a folder of data files, each read only when its day is needed. Open
 * parses the site description, and IndexFiles lists the files, dates each one by its name (or,
 * failing that, by reading it) and sorts them by day. Each load's Feed creates an SmdFeed, which
 * walks the sorted files forward, appends the wanted series to the caller's buffers and merges a
 * day's files by time. ReadChecked validates a file once, marks it Good or Damaged and keeps its
 * whole decode in decoded_. KeptRecords serves that copy while the file's identity, looked at
 * again once per load_, is unchanged.
 */
#include "logdata/smd_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "core/files.h"
#include "core/text.h"
#include "logdata/data_file.h"
#include "logdata/data_file_name.h"
#include "logdata/site_description.h"

namespace sm {
namespace {

// Problems reported per file at the most: a damaged file of a million lines
// must not bury the log or take minutes to report.
constexpr size_t kMaxProblemsPerFile = 20;

void ReportLineProblems(ProblemLog& log, const std::string& path, const std::vector<LineProblem>& problems,
                        size_t more) {
  for (const LineProblem& p : problems)
    log.Report(path + ":" + std::to_string(p.line) + ": " + EscapeControls(p.what));
  if (more > 0) log.Report(path + ": ... and " + std::to_string(more) + " more");
}

// Rounds down for negative times too, because C++'s % keeps the sign: 125 gives 120, and -61 gives
// -61 - 59 = -120.
int64_t FloorToMinute(int64_t seconds) { return seconds - ((seconds % 60) + 60) % 60; }

// Reads a file of at most `limit` bytes into `bytes`; an error text
// instead when it cannot be read. A larger file is read only as far as the
// limit, which the reader then refuses.
// `identity` is the file's as it was opened.
bool ReadAtMost(const std::string& path, size_t limit, std::string& bytes, std::string& error,
                std::optional<FileIdentity>& identity) {
  identity.reset();
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st;
  size_t want = limit;
  if (::fstat(fd, &st) == 0) {
    identity = IdentityOf(st);
    // When fstat fails, or the file is at least `limit` long, `limit` bytes are asked for instead.
    if (st.st_size >= 0 && static_cast<size_t>(st.st_size) < limit)
      want = static_cast<size_t>(st.st_size) + 1;  // one more to see a file that grew
  }
  bytes.resize(want);
  size_t have = 0;
  while (have < want) {
    ssize_t n = ::read(fd, bytes.data() + have, want - have);
    // An interrupted read is retried. Zero means end of file, and `bytes` is then shrunk to what
    // arrived.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    have += static_cast<size_t>(n);
  }
  ::close(fd);
  bytes.resize(have);
  return true;
}

// Feeds one load. Each FillThrough appends whole days up to `until`, starting from next_, so
// successive calls with a rising `until` continue where the last one stopped.
class SmdFeed : public SourceFeed {
 public:
  SmdFeed(SmdSource& source, const std::vector<size_t>& series, const std::vector<SampleBuffer*>& buffers,
          LogMillis after)
      : source_(source), buffers_(buffers), day_runs_(buffers.size()), file_marks_(buffers.size()) {
    // wanted_ maps a series id to the index of its buffer; the series indices are positions in
    // source.Series().
    for (size_t k = 0; k < series.size(); ++k) wanted_.emplace(source.Series()[series[k]].id, k);
    int64_t first_day = UtcDayOf(MillisToUnixSeconds(after));
    auto& files = source_.Files();
    // next_ starts at the first file whose day is not before the day of `after`. Samples of that
    // day earlier than `after` are still appended.
    next_ = static_cast<size_t>(std::lower_bound(files.begin(), files.end(), first_day,
                                                 [](const SmdSource::FileEntry& f, int64_t d) { return f.day < d; }) -
                                files.begin());
  }

  void FillThrough(LogMillis until) override {
    const int64_t until_day = UtcDayOf(MillisToUnixSeconds(until));
    auto& files = source_.Files();
    while (next_ < files.size() && files[next_].day <= until_day) {
      const int64_t day = files[next_].day;
      for (auto& runs : day_runs_) runs.clear();
      for (; next_ < files.size() && files[next_].day == day; ++next_) {
        // Each buffer records where this file's samples begin. A file that fails leaves its
        // buffers as they were, so its mark is dropped and the merge sees only files that added
        // samples.
        for (size_t k = 0; k < buffers_.size(); ++k) day_runs_[k].push_back(buffers_[k]->size());
        if (!Append(files[next_]))
          for (auto& runs : day_runs_) runs.pop_back();
      }
      // Several files of one day: their samples are merged by time (each
      // file's ascend already) and the later file's sample kept where two
      // share a time.
      for (size_t k = 0; k < buffers_.size(); ++k)
        if (day_runs_[k].size() > 1) MergeRunsByTimeLastWins(*buffers_[k], day_runs_[k]);
    }
  }

 private:
  // Appends the file's samples of the wanted series; all or nothing per file.
  bool Append(SmdSource::FileEntry& file) {
    // A file that is already Good and whose kept decode is still valid is appended from memory,
    // without a read.
    if (file.state == SmdSource::FileEntry::State::Good)
      if (const DataRecords* kept = source_.KeptRecords(file)) return AppendKept(*kept);
    std::optional<DataFileReader> checked;
    const DataRecords* kept = nullptr;
    // Damaged files are skipped without a read; ReadChecked has already reported any new failure.
    if (file.state == SmdSource::FileEntry::State::Damaged || !source_.ReadChecked(file, bytes_, &checked, &kept))
      return false;
    // kept is set only on a file's first good read, when the file was decoded whole.
    if (kept) return AppendKept(*kept);
    // Marks where each buffer stood, so a decode error partway through can truncate back and the
    // file adds nothing.
    for (size_t k = 0; k < buffers_.size(); ++k) file_marks_[k] = buffers_[k]->size();
    try {
      const DataFileReader& reader = *checked;
      const std::vector<int64_t> times = reader.DecodeTimes();
      for (size_t i = 0; i < reader.SeriesCount(); ++i) {
        auto it = wanted_.find(reader.SeriesId(i));
        if (it == wanted_.end()) continue;
        reader.DecodeSeries(i, values_, present_);
        SampleBuffer& out = *buffers_[it->second];
        for (size_t r = 0; r < times.size(); ++r)
          if (present_[r]) out.push_back({UnixSecondsToMillis(times[r]), values_[r]});
      }
    } catch (const DataFileError& e) {
      for (size_t k = 0; k < buffers_.size(); ++k) buffers_[k]->resize(file_marks_[k]);
      source_.ReportDamage(file, e.what());
      return false;
    }
    return true;
  }

  bool AppendKept(const DataRecords& records) {
    for (const DataColumn& column : records.columns) {
      auto it = wanted_.find(column.id);
      if (it == wanted_.end()) continue;
      SampleBuffer& out = *buffers_[it->second];
      for (size_t r = 0; r < records.times.size(); ++r)
        if (column.present[r]) out.push_back({UnixSecondsToMillis(records.times[r]), column.values[r]});
    }
    return true;
  }

  SmdSource& source_;
  std::vector<SampleBuffer*> buffers_;
  std::vector<std::vector<size_t>> day_runs_;  // per buffer, where each file of the day begins
  std::vector<size_t> file_marks_;
  std::unordered_map<std::string, size_t> wanted_;
  // bytes_, values_ and present_ are reused from file to file so their storage is kept.
  std::string bytes_;
  std::vector<double> values_;
  std::vector<uint8_t> present_;
  size_t next_ = 0;
};

}  // namespace

std::unique_ptr<SmdSource> SmdSource::Open(const std::string& folder, const std::vector<std::string>& masks,
                                           const std::string& site_file, std::optional<int64_t> latest,
                                           ProblemLog& problems) {
  if (!DirectoryExists(folder) || site_file.empty()) return nullptr;
  const std::string ste_path = JoinPath(folder, site_file);
  std::string text;
  try {
    text = ReadFileBytes(ste_path);
  } catch (const std::exception& e) {
    problems.Report(e.what());
    return nullptr;
  }
  std::vector<LineProblem> line_problems;
  size_t more = 0;
  // Description problems are capped per file, and `more` counts those not listed; the source still
  // opens with what parsed.
  SiteDescription site = ParseSiteDescription(text, line_problems, &more, kMaxProblemsPerFile);
  ReportLineProblems(problems, ste_path, line_problems, more);

  std::unique_ptr<SmdSource> source(new SmdSource(folder, problems));
  for (const SeriesDescription& s : site.series) source->series_.push_back({s.name, s.id, s.ldt});
  source->local_offset_ = HoursToMillis(site.utc_offset_hours);
  source->IndexFiles(masks, latest);
  return source;
}

void SmdSource::IndexFiles(const std::vector<std::string>& masks, std::optional<int64_t> latest) {
  // One reading of the folder for every mask; the names alone tell each
  // file's day, so no file is examined until it is read.
  const std::vector<std::string_view> patterns(masks.begin(), masks.end());
  std::vector<std::string> names = ListFiles(folder_, patterns);
  files_.reserve(names.size());
  for (std::string& name : names) {
    FileEntry e;
    e.name = std::move(name);
    // A name that carries a minute dates the file without opening it; that minute is checked
    // against the first record at the file's first read.
    if (auto minute = DataFileNameMinute(e.name)) {
      e.minute = *minute;
      e.day = UtcDayOf(*minute);
    } else {
      // Only files named otherwise are opened now, to learn their day.
      e.from_name = false;
      std::string bytes;
      // from_name is false, so ReadChecked does not compare the name. A file that fails is
      // reported there and left out of the index.
      if (!ReadChecked(e, bytes)) continue;
      e.minute = FloorToMinute(e.first);
      e.day = UtcDayOf(e.first);
    }
    // The comparison uses the claimed first-record minute, which is in UTC seconds like `latest`.
    if (latest && e.minute > *latest) {
      problems_.Report(JoinPath(folder_, e.name) + ": left out: dated more than a day past the computer's clock",
                       ProblemKind::Note);
      continue;
    }
    files_.push_back(std::move(e));
  }
  // Files of one day are ordered by name, and in a day's merge the later of them wins a shared
  // time.
  std::stable_sort(files_.begin(), files_.end(), [](const FileEntry& a, const FileEntry& b) {
    return a.day != b.day ? a.day < b.day : a.name < b.name;
  });
  decoded_.HoldFiles(FilesOfBusiestYear());
}

// A sliding window over the day-sorted files: for each begin, end advances past every file less
// than 366 days later. For days 0, 100, 365 and 366 the windows hold 3, 3, 2 and 1 files, so the
// result is 3.
size_t SmdSource::FilesOfBusiestYear() const {
  constexpr int64_t kDays = 366;
  size_t most = 0;
  for (size_t begin = 0, end = 0; begin < files_.size(); ++begin) {
    while (end < files_.size() && files_[end].day < files_[begin].day + kDays) ++end;
    most = std::max(most, end - begin);
  }
  return most;
}

void SmdSource::ReportDamage(FileEntry& file, const std::string& what) {
  file.state = FileEntry::State::Damaged;
  problems_.Report(JoinPath(folder_, file.name) + ": " + what);
}

bool SmdSource::ReadChecked(FileEntry& file, std::string& bytes, std::optional<DataFileReader>* reader_out,
                            const DataRecords** kept) {
  if (file.state == FileEntry::State::Damaged) return false;
  std::string error;
  std::optional<FileIdentity> identity;
  // The limit is one over kMaxDataFileBytes, so an oversized file arrives one byte too long rather
  // than cut to a size that would pass.
  if (!ReadAtMost(JoinPath(folder_, file.name), kMaxDataFileBytes + 1, bytes, error, identity)) {
    ReportDamage(file, "cannot read: " + error);
    return false;
  }
  file.identity = identity;
  // The identity is stamped with the current load, so KeptRecords does not look at the file again
  // during this load.
  file.identity_load = load_;
  try {
    DataFileReader reader(bytes);
    if (file.from_name && FloorToMinute(reader.FirstTime()) != file.minute)
      throw DataFileError("first record does not match the file name");
    // Checked whole the first time, so a damaged block of one series skips
    // the file for every series, whichever are asked for first; what that
    // decoded is kept for the loads that follow.
    std::optional<DataRecords> whole;
    // Damaged files returned at the top, so a file that is not yet Good is on its first good read
    // and is decoded whole here. A Good file that is read again only gets a reader.
    if (file.state != FileEntry::State::Good) whole = reader.DecodeAll();
    file.first = reader.FirstTime();
    file.last = reader.LastTime();
    file.state = FileEntry::State::Good;
    // Without an identity (fstat failed) nothing is kept, since KeptRecords could not tell whether
    // the file changed.
    if (whole && identity) {
      const DataRecords* records = decoded_.Keep(file.name, *identity, std::move(*whole));
      if (kept) *kept = records;
    }
    if (reader_out) reader_out->emplace(std::move(reader));
  } catch (const DataFileError& e) {
    ReportDamage(file, e.what());
    return false;
  }
  return true;
}

const DataRecords* SmdSource::KeptRecords(FileEntry& file) {
  // The identity is looked up at most once per load. Between loads, a changed or replaced file no
  // longer matches its entry in decoded_ and is read again.
  if (file.identity_load != load_) {
    file.identity = IdentityOf(JoinPath(folder_, file.name));
    file.identity_load = load_;
  }
  return file.identity ? decoded_.Find(file.name, *file.identity) : nullptr;
}

size_t SmdSource::DayEnd(size_t begin) const {
  size_t end = begin;
  while (end < files_.size() && files_[end].day == files_[begin].day) ++end;
  return end;
}

std::optional<int64_t> SmdSource::DayBound(size_t begin, size_t end, bool first) {
  std::string bytes;
  std::optional<int64_t> bound;
  for (size_t i = begin; i < end; ++i) {
    FileEntry& f = files_[i];
    // Unread files are read here to learn their times; files that turn out damaged add no bound.
    if (f.state == FileEntry::State::Unread) ReadChecked(f, bytes);
    if (f.state != FileEntry::State::Good) continue;
    const int64_t t = first ? f.first : f.last;
    if (!bound || (first ? t < *bound : t > *bound)) bound = t;
  }
  return bound;
}

std::optional<LogMillis> SmdSource::FirstTime() {
  // Days are tried from the earliest; a day whose files are all damaged is passed over for the
  // next one.
  for (size_t begin = 0; begin < files_.size(); begin = DayEnd(begin))
    if (auto first = DayBound(begin, DayEnd(begin), true)) return UnixSecondsToMillis(*first);
  return std::nullopt;
}

std::optional<LogMillis> SmdSource::LastTime() {
  for (size_t end = files_.size(); end > 0;) {
    size_t begin = end - 1;
    while (begin > 0 && files_[begin - 1].day == files_[end - 1].day) --begin;
    if (auto last = DayBound(begin, end, false)) return UnixSecondsToMillis(*last);
    end = begin;
  }
  return std::nullopt;
}

std::unique_ptr<SourceFeed> SmdSource::Feed(const std::vector<size_t>& series,
                                            const std::vector<SampleBuffer*>& buffers, LogMillis after) {
  // Bumping load_ makes KeptRecords look at each file's identity again for this load's feeds.
  ++load_;  // a new load looks at the files again
  return std::make_unique<SmdFeed>(*this, series, buffers, after);
}

std::optional<Sample> SmdSource::LastRecordAtOrBefore(size_t series, LogMillis at, LogMillis earliest) {
  if (series >= series_.size() || at < earliest) return std::nullopt;
  const int64_t first_day = UtcDayOf(MillisToUnixSeconds(earliest));
  int64_t day = UtcDayOf(MillisToUnixSeconds(at));
  SampleBuffer samples;
  std::vector<SampleBuffer*> buffers{&samples};
  // Only the days that have files are visited: a long outage costs no more
  // than the files it left.
  while (day >= first_day) {
    // Finds the last file dated on or before `day` and jumps `day` to that file's day, so days
    // without files are never fed.
    auto end = std::upper_bound(files_.begin(), files_.end(), day,
                                [](int64_t d, const FileEntry& f) { return d < f.day; });
    if (end == files_.begin()) break;
    day = std::prev(end)->day;
    if (day < first_day) break;
    samples.clear();
    // A feed of one day merges its files as a load does.
    SmdFeed feed(*this, {series}, buffers, UnixSecondsToMillis(day * 86400));
    feed.FillThrough(UnixSecondsToMillis(day * 86400 + 86399));
    // upper_bound finds the first sample after `at`, so the sample before it is the latest at or
    // before `at`.
    auto after = std::upper_bound(samples.begin(), samples.end(), at,
                                  [](LogMillis t, const Sample& s) { return t < s.time; });
    if (after != samples.begin()) {
      const Sample& last = *std::prev(after);
      // Earlier days hold only earlier samples, so once the day's latest fitting sample is before
      // `earliest`, the search stops.
      if (last.time < earliest) break;
      return last;
    }
    // No sample of this day is at or before `at`, so the search moves to the previous day.
    --day;
  }
  return std::nullopt;
}

}  // namespace sm
