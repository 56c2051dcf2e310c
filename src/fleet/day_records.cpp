/*
 * Reads the data files of one UTC day of a site into flat series, time and value rows, and writes
 * those rows as tab-separated lines in PostgreSQL's COPY text form. ReadDayRecords reads each file
 * through ReadFile, which keeps a file's rows only when every series in it decodes. When more than
 * one file was read, it sorts the rows and merges duplicate keys so that the later file's value
 * stays. The Append helpers build the date, clock and number text that AppendRecordLines,
 * UtcTimeText and DayText write.
 */
#include "fleet/day_records.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/datetime.h"
#include "core/files.h"
#include "logdata/data_file.h"

namespace sm {
namespace {

// Writes n as two digits, so n must lie in 0–99.
void AppendTwo(std::string& out, int n) {
  out += static_cast<char>('0' + n / 10);
  out += static_cast<char>('0' + n % 10);
}

void AppendDay(std::string& out, int64_t unix_day) {
  // Shifts the day count from 1970-01-01 back to 1899-12-30, 25569 days earlier, which is the
  // count DecodeDate takes.
  CivilDate d = DecodeDate(static_cast<double>(unix_day + 25569));
  char year[8];
  auto [end, ec] = std::to_chars(year, year + sizeof year, d.year);
  (void)ec;
  // Years under 1000 are padded with zeros to four digits: 987 gives "0987".
  for (ptrdiff_t pad = 4 - (end - year); pad > 0; --pad) out += '0';
  out.append(year, end);
  out += '-';
  AppendTwo(out, d.month);
  out += '-';
  AppendTwo(out, d.day);
}

// "HH:MM:SS+00" of a second of the day.
void AppendClock(std::string& out, int64_t second) {
  // second must lie in 0–86399 so that the hour stays two digits.
  AppendTwo(out, static_cast<int>(second / 3600));
  out += ':';
  AppendTwo(out, static_cast<int>(second / 60 % 60));
  out += ':';
  AppendTwo(out, static_cast<int>(second % 60));
  out += "+00";
}

void AppendInt(std::string& out, int64_t n) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

void ReadFile(const DayFile& file, const std::unordered_map<std::string, int32_t>& ids, std::string& bytes,
              std::vector<RecordRow>& rows) {
  // bytes is the caller's buffer, reused from file to file; it holds the data the reader parses.
  bytes = ReadFileBytes(file.path);
  DataFileReader reader(bytes);
  if (UtcDayOf(reader.FirstTime()) != file.day) throw DataFileError("its records lie on another day than its name");
  const std::vector<int64_t> times = reader.DecodeTimes();
  std::vector<double> values;
  std::vector<uint8_t> present;
  // Decode every series before a row is kept: a file is read whole or not.
  std::vector<RecordRow> taken;
  for (size_t s = 0; s < reader.SeriesCount(); ++s) {
    auto id = ids.find(reader.SeriesId(s));
    // Each series is decoded before its id is looked up, so a damaged series that the site does
    // not list still rejects the whole file.
    reader.DecodeSeries(s, values, present);
    if (id == ids.end()) continue;
    for (size_t i = 0; i < times.size(); ++i)
      if (present[i]) taken.push_back({id->second, times[i], values[i]});
  }
  // This line is reached only when nothing above threw, so a failing file adds no rows.
  rows.insert(rows.end(), taken.begin(), taken.end());
}

}  // namespace

std::vector<RecordRow> ReadDayRecords(std::span<const DayFile> files, const SeriesIds& ids,
                                      std::vector<std::string>& problems, std::vector<bool>& unread) {
  std::vector<RecordRow> rows;
  unread.assign(files.size(), false);
  std::string bytes;
  size_t files_read = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    try {
      // Tested on the listed size, before any byte is read.
      if (files[i].size > static_cast<int64_t>(kMaxDataFileBytes)) throw DataFileError("larger than a data file can be");
      // ids.at throws for a source index it lacks, and that lands in the catch like any reading
      // error.
      ReadFile(files[i], ids.at(files[i].source), bytes, rows);
      ++files_read;
    } catch (const std::exception& e) {
      problems.push_back(files[i].path + ": " + e.what());
      unread[i] = true;
    }
  }
  // With at most one file read, the rows are left in that file's order, unsorted.
  if (files_read > 1) {
    // Later files win: keep the last row of each series and time.
    std::stable_sort(rows.begin(), rows.end(), [](const RecordRow& a, const RecordRow& b) {
      return a.series != b.series ? a.series < b.series : a.time < b.time;
    });
    std::vector<RecordRow> unique;
    unique.reserve(rows.size());
    for (const RecordRow& r : rows) {
      if (!unique.empty() && unique.back().series == r.series && unique.back().time == r.time)
        unique.back() = r;
      else
        unique.push_back(r);
    }
    rows.swap(unique);
  }
  return rows;
}

std::string DayText(int64_t unix_day) {
  std::string out;
  AppendDay(out, unix_day);
  return out;
}

std::string UtcTimeText(int64_t unix_seconds) {
  const int64_t day = UtcDayOf(unix_seconds);
  // Example: 90061 seconds is day 1 and second 3661, written "1970-01-02 01:01:01+00".
  const int64_t second = unix_seconds - day * 86400;
  std::string out;
  AppendDay(out, day);
  out += ' ';
  AppendClock(out, second);
  return out;
}

void AppendDouble(std::string& out, double value) {
  if (std::isnan(value)) {
    // NaN, Infinity and -Infinity are PostgreSQL's text for those double precision values.
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
  } else {
    char buf[32];
    // to_chars without a format writes the shortest text that reads back as the same double.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, end);
  }
}

void AppendRecordLines(std::string& out, int32_t site_id, const std::vector<RecordRow>& rows) {
  std::string site;
  AppendInt(site, site_id);
  site += '\t';
  // Rows of one day share the date; the time of day is written by hand.
  int64_t day = INT64_MIN;
  // day starts at INT64_MIN, which matches no real day, so the first row always builds the date
  // text.
  std::string date;
  for (const RecordRow& r : rows) {
    const int64_t d = UtcDayOf(r.time);
    // The date text is rebuilt only when the day changes between consecutive rows.
    if (d != day) {
      day = d;
      date.clear();
      AppendDay(date, d);
      date += ' ';
    }
    const int64_t second = r.time - d * 86400;
    out += site;
    AppendInt(out, r.series);
    out += '\t';
    out += date;
    AppendClock(out, second);
    out += '\t';
    AppendDouble(out, r.value);
    out += '\n';
  }
}

}  // namespace sm
