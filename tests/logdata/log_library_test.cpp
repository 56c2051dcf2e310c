/*
 * Tests LogLibrary, which opens data sources by integer handle and expands them into rows at a
 * fixed interval. A source is either a site folder of .smd data files with a .ste description, or
 * one or more CSV files. The fixture collects each reported problem through the library's
 * callback, and its Expand helper calls InitExpansion with buffers and then NextRow once per row.
 * The tests cover which record a row takes, how overlapping files merge, how damaged or misnamed
 * files are reported, which files stay unread, sources grouped under one handle, local time, and
 * records kept between loads until a file changes on disk.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "core/datetime.h"
#include "core/files.h"
#include "logdata/data_file_name.h"
#include "logdata/log_library.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::Describe;
using test::kNone;
using test::MakeSite;
using test::Records;
using test::Utc;

// Builds expected times with the same Unix-seconds-to-TDateTime conversion the library is fed
// through.
TDateTime AtUtc(int64_t unix_seconds) { return FromLogMillis(UnixSecondsToMillis(unix_seconds)); }

// A copy of one expanded row: its time and the status and value of every series.
struct Row {
  TDateTime time;
  std::vector<uint8_t> status;
  std::vector<double> values;
};

class LogLibraryTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::vector<std::string> problems;
  // Problem messages are recorded in the order reported; the kind is ignored.
  LogLibrary lib{[this](const std::string& m, ProblemKind) { problems.push_back(m); }};
  // These buffers are members because InitExpansion receives them once and each later NextRow call
  // fills them, so they must outlive the expansion.
  std::vector<double> values;
  std::vector<uint8_t> status;

  // Expands `rows` rows from `start`, requesting the series whose index is
  // listed (after starting, as range loads do).
  std::vector<Row> Expand(int handle, TDateTime start, int interval, std::vector<int> wanted, int rows) {
    const size_t width = static_cast<size_t>(lib.Width(handle));
    values.assign(width, 99.0);
    status.assign(width, 128);
    lib.InitExpansion(handle, start, interval, values, status);
    // Series are marked as requested only after InitExpansion, by setting their status to 0.
    for (int i : wanted) status[i] = 0;
    std::vector<Row> out;
    for (int r = 0; r < rows; ++r) {
      TDateTime t = lib.NextRow(handle);
      // The buffers are copied into each Row because the next NextRow call overwrites them.
      out.push_back({t, status, values});
    }
    return out;
  }
};

TEST_F(LogLibraryTest, RowsTakeTheLastRecordOfTheirIntervalAndKeepTheValueOtherwise) {
  // Each entry gives a name, an identifier, an LDT byte and units; Skip is never requested and
  // serves only to show that untouched series stay as they were.
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}, {"Fan", "B", 0x21, ""}, {"Skip", "C", 0, ""}}));
  const int64_t d = Utc(2024, 3, 1);
  site.WriteDay(Records({d + 300, d + 600, d + 1200, d + 3000, d + 4500},
                        {{"A", {1, 2, 3, 4, 5}}, {"B", {kNone, 10, kNone, kNone, kNone}}, {"C", {7, 7, 7, 7, 7}}}));
  // The arguments are a group handle (0 starts a new one), the folder, the data file pattern, the
  // description file and the format; handle 0 means the source failed to open.
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  ASSERT_NE(h, 0);
  // With a 900 s interval, rows fall every 15 minutes from d, and each row covers (t−900, t]. For
  // example, the records at d+3000 (00:50) and d+4500 (01:15) land in the rows for minutes 60 and
  // 75. Status 1 means a record fell inside the row's interval; 0 means the value was carried
  // over.
  auto rows = Expand(h, AtUtc(d), 900, {0, 1}, 7);
  struct Expect {
    int minute;
    uint8_t a_status;
    double a;
    uint8_t b_status;
    double b;
  } expect[] = {
      {0, 0, 0, 0, 0},    // (23:45, 00:00]: nothing yet, 0 before the first value
      {15, 1, 2, 1, 10},  // (00:00, 00:15]: 00:05 and 00:10, the last wins
      {30, 1, 3, 0, 10},  // B keeps its value without a record
      {45, 0, 3, 0, 10},
      {60, 1, 4, 0, 10},  // 00:50
      {75, 1, 5, 0, 10},  // 01:15 lies in its own row, (01:00, 01:15]
      {90, 0, 5, 0, 10},
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rows[r].time, AtUtc(d + expect[r].minute * 60));
    EXPECT_EQ(rows[r].status[0], expect[r].a_status);
    EXPECT_EQ(rows[r].values[0], expect[r].a);
    EXPECT_EQ(rows[r].status[1], expect[r].b_status);
    EXPECT_EQ(rows[r].values[1], expect[r].b);
    EXPECT_EQ(rows[r].status[2], 128);  // not requested: untouched
    EXPECT_EQ(rows[r].values[2], 99);
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(LogLibraryTest, TheFileWhoseNameSortsLastWinsAtTheSameTime) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  const int64_t noon = Utc(2024, 3, 1, 12);
  // Both files have a record at noon, and the second file's name sorts later.
  site.WriteFile(DataFileName("P", noon - 3600), EncodeDataFile(Records({noon - 3600, noon}, {{"A", {1, 2}}})));
  site.WriteFile(DataFileName("P", noon), EncodeDataFile(Records({noon, noon + 300}, {{"A", {20, 30}}})));
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  // The rows fall at noon−300, noon and noon+300; the noon row takes 20 from the later file, not
  // 2.
  auto rows = Expand(h, AtUtc(noon - 300), 300, {0}, 3);
  EXPECT_EQ(rows[1].values[0], 20);
  EXPECT_EQ(rows[2].values[0], 30);
  // Start and End span both files, from the first file's earliest record to the second file's
  // latest.
  EXPECT_EQ(lib.Start(h, 2), AtUtc(noon - 3600));
  EXPECT_EQ(lib.End(h, 2), AtUtc(noon + 300));
}

// Files of one day that interleave and share times: every record in time
// order, the file whose name sorts last winning, on the first load (files
// read) and the next (records kept from it).
TEST_F(LogLibraryTest, InterleavedFilesOfADayMergeInTimeOrderOnEveryLoad) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}, {"Fan", "B", 0x21, ""}}));
  const int64_t d = Utc(2024, 3, 1);
  site.WriteFile(DataFileName("P", d), EncodeDataFile(Records({d, d + 120, d + 240, d + 360}, {{"A", {1, 2, 3, 4}}})));
  site.WriteFile(DataFileName("P", d + 60),
                 EncodeDataFile(Records({d + 60, d + 120, d + 300}, {{"A", {10, 20, 30}}, {"B", {5, kNone, 6}}})));
  // Three files share the time d+120; this one's name sorts last, so its 100 wins at minute 2.
  site.WriteFile(DataFileName("P", d + 120), EncodeDataFile(Records({d + 120, d + 420}, {{"A", {100, 200}}})));
  site.WriteFile(DataFileName("P", d + 600), EncodeDataFile(Records({d + 600}, {{"A", {7}}})));
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  // Per minute: 1 and 10 from the first two files, 100 at minute 2 and carried at minute 3, then
  // 3, 30, 4 and 200, which is carried through minutes 8 and 9, and finally 7.
  const std::vector<double> a{1, 10, 100, 100, 3, 30, 4, 200, 200, 200, 7};
  const std::vector<uint8_t> a_status{1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1};
  // The first pass reads the files; the second must give the same rows from the records kept after
  // the first.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    auto rows = Expand(h, AtUtc(d), 60, {0, 1}, 11);
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].values[0], a[r]) << r;
      EXPECT_EQ(rows[r].status[0], a_status[r]) << r;
    }
    EXPECT_EQ(rows[1].values[1], 5);
    EXPECT_EQ(rows[2].status[1], 0) << "the later file has no value for B at 00:02";
    EXPECT_EQ(rows[5].values[1], 6);
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(LogLibraryTest, DamagedFilesAreReportedAndSkippedAndFilesOutsideTheRangeAreNotRead) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  const int64_t d = Utc(2024, 3, 10);
  // Each day has one record, at 00:10.
  for (int day = 0; day < 5; ++day) site.WriteDay(Records({d + day * 86400 + 600}, {{"A", {double(day)}}}));
  // Day 0 and day 4 damaged, day 2 garbled in the middle.
  std::string day0 = site.path + DataFileName("P", d + 600);
  std::string day2 = site.path + DataFileName("P", d + 2 * 86400 + 600);
  std::string day4 = site.path + DataFileName("P", d + 4 * 86400 + 600);
  WriteFileAtomically(day0, "");
  std::string bytes = ReadFileBytes(day2);
  // Flipping one bit near the end breaks the values checksum while keeping the file's length.
  bytes[bytes.size() - 2] ^= 0x40;
  WriteFileAtomically(day2, bytes);
  WriteFileAtomically(day4, ReadFileBytes(day4).substr(0, 30));

  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  ASSERT_NE(h, 0);
  EXPECT_TRUE(problems.empty()) << "opening reads no data file named by the convention";
  // Rows from day 1 00:00 to day 3 12:00: day 0's and day 4's files are never opened.
  auto rows = Expand(h, AtUtc(d + 86400 + 43200), 43200, {0}, 5);
  std::vector<uint8_t> logged;
  std::vector<double> seen;
  for (const Row& r : rows) {
    logged.push_back(r.status[0]);
    seen.push_back(r.values[0]);
  }
  // The rows fall at day 1 12:00, day 2 00:00, day 2 12:00, day 3 00:00 and day 3 12:00. Only the
  // first and last rows contain a record, from day 1 and day 3 at 00:10.
  EXPECT_EQ(logged, (std::vector<uint8_t>{1, 0, 0, 0, 1}));  // day 2's record is lost with its file
  EXPECT_EQ(seen, (std::vector<double>{1, 1, 1, 1, 3}));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], day2 + ": damaged (values checksum)");

  problems.clear();
  // Asking for Start and End opens the boundary files of day 0 and day 4, which reports them, and
  // both fall back to day 1 and day 3. Day 2 is not reported a second time.
  EXPECT_EQ(lib.Start(h, 2), AtUtc(d + 86400 + 600));
  EXPECT_EQ(lib.End(h, 2), AtUtc(d + 3 * 86400 + 600));
  EXPECT_EQ(problems, (std::vector<std::string>{day0 + ": empty file", day4 + ": truncated"}));
}

TEST_F(LogLibraryTest, AFileWhoseFirstRecordDiffersFromItsNameIsRefused) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  const int64_t d = Utc(2024, 3, 10);
  // The name says the next day at 00:00, but the only record is at 00:10 on day d.
  site.WriteFile(DataFileName("P", d + 86400), EncodeDataFile(Records({d + 600}, {{"A", {1}}})));
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  // Start answers 0 when no usable file remains.
  EXPECT_EQ(lib.Start(h, 2), 0);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], site.path + "P-2024-03-11-0000.smd: first record does not match the file name");
}

TEST_F(LogLibraryTest, SourcesOfAGroupFollowOneAnotherAndKeepTheirOwnRecords) {
  auto one = MakeSite(dir, "One", Describe({{"Temp", "A", 0x30, "C"}, {"Fan", "B", 0x10, ""}}));
  auto two = MakeSite(dir, "Two", Describe({{"Temp", "A", 0x31, "C"}}));
  const int64_t d = Utc(2024, 3, 1);
  one.WriteDay(Records({d + 900}, {{"A", {1}}, {"B", {2}}}));
  two.WriteDay(Records({d + 900}, {{"A", {3}}}));
  int h = lib.NewSource(0, one.path, "*.smd", "One.ste", "STE");
  // Passing h adds the second site to h's group and returns the same handle; the format "ste" is
  // accepted in lower case.
  EXPECT_EQ(lib.NewSource(h, two.path, "*.smd", "Two.ste", "ste"), h);
  // The group's series are One's two followed by Two's one, indexed from 0, so index 2 is Two's
  // Temp with LDT 0x31, and index 3 is out of range and has an empty name.
  ASSERT_EQ(lib.Width(h), 3);
  EXPECT_EQ(lib.SeriesName(h, 2), "Temp");
  EXPECT_EQ(lib.SeriesLDT(h, 2), 0x31);
  EXPECT_EQ(lib.SeriesID(h, 1), "B");
  EXPECT_EQ(lib.SeriesName(h, 3), "");
  auto rows = Expand(h, AtUtc(d + 900), 900, {0, 2}, 1);
  // Series 1 is not requested, so it keeps the marker 99.
  EXPECT_EQ(rows[0].values, (std::vector<double>{1, 99, 3}));
}

TEST_F(LogLibraryTest, LocalTimeOptionShiftsByTheDescriptionsOffset) {
  // The description's offset is 2, and the record at 10:00 UTC shows up at 12:00.
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}, 2));
  const int64_t ten = Utc(2024, 3, 1, 10);
  site.WriteDay(Records({ten}, {{"A", {5}}}));
  lib.SetOptions(LogLibrary::kLocalTimeOption);
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  EXPECT_EQ(lib.Start(h, 2), AtUtc(ten + 7200));
  auto rows = Expand(h, AtUtc(ten + 7200 - 3600), 3600, {0}, 2);
  EXPECT_EQ(rows[1].time, AtUtc(ten + 7200));
  EXPECT_EQ(rows[1].status[0], 1);
  EXPECT_EQ(rows[0].status[0], 0);
}

TEST_F(LogLibraryTest, AllLogsAddsTheFormatsLogFiles) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  const int64_t d = Utc(2024, 3, 1);
  site.WriteDay(Records({d + 600}, {{"A", {1}}}));
  // A .log file from the day before, which is not matched by *.smd.
  site.WriteFile("old.log", EncodeDataFile(Records({d - 86400 + 600}, {{"A", {0.5}}})));
  int plain = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  EXPECT_EQ(lib.Start(plain, 2), AtUtc(d + 600));
  // The setting applies to sources created afterwards; the source already opened keeps its start.
  lib.AddAllLogs(true);
  int with_logs = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  EXPECT_EQ(lib.Start(with_logs, 2), AtUtc(d - 86400 + 600));
  auto rows = Expand(with_logs, AtUtc(d - 86400), 86400, {0}, 2);
  EXPECT_EQ(rows[1].values[0], 0.5);
}

TEST_F(LogLibraryTest, CsvSourcesReadModelFilesAndExports) {
  test::TempDir data;
  data.Write("m.mdl", "Date,Weight,WeightHigh\r\n2024-01-10,40,44\r\n2024-01-11,41.5,\r\n2024-01-12,43,47\r\n");
  data.Write("x.csv",
             "DATE,TIME,SITE,Temp\r\n2024-01-10,00:15:00,F,21.3\r\n2024-01-10,00:30:00,F,\r\n"
             "2024-01-10,00:45:00,F,22\r\n");
  // A model file is named directly by the pattern, with " " as the description. Its columns after
  // Date become the two series.
  int model = lib.NewSource(0, data.path() + "/", "m.mdl", " ", "CSV");
  ASSERT_NE(model, 0);
  ASSERT_EQ(lib.Width(model), 2);
  EXPECT_EQ(lib.SeriesName(model, 1), "WeightHigh");
  EXPECT_EQ(lib.Start(model, 2), EncodeDate(2024, 1, 10));
  auto days = Expand(model, EncodeDate(2024, 1, 10), 86400, {0, 1}, 3);
  // WeightHigh is empty on 11 January, so it carries 44 with status 0.
  EXPECT_EQ(days[1].values, (std::vector<double>{41.5, 44}));
  EXPECT_EQ(days[1].status, (std::vector<uint8_t>{1, 0}));

  // In the export, only Temp becomes a series; DATE, TIME and SITE do not.
  int exported = lib.NewSource(0, data.path(), "*.csv", "", "csv");
  ASSERT_EQ(lib.Width(exported), 1);
  auto rows = Expand(exported, EncodeDate(2024, 1, 10) + EncodeTime(0, 15, 0), 900, {0}, 3);
  EXPECT_EQ(rows[0].values[0], 21.3);
  // An empty cell gives status 0 for that row.
  EXPECT_EQ(rows[1].status[0], 0);
  EXPECT_EQ(rows[2].values[0], 22);
}

TEST_F(LogLibraryTest, AFileWithOneDamagedSeriesIsSkippedForEverySeries) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}, {"Fan", "B", 0x21, ""}}));
  const int64_t d = Utc(2024, 3, 10);
  for (int day = 0; day < 2; ++day)
    site.WriteDay(Records({d + day * 86400 + 600}, {{"A", {double(day + 1)}}, {"B", {double(day + 10)}}}));
  // The last block is B's values: A's block stays sound.
  std::string day1 = site.path + DataFileName("P", d + 86400 + 600);
  std::string bytes = ReadFileBytes(day1);
  bytes[bytes.size() - 2] ^= 0x40;
  WriteFileAtomically(day1, bytes);

  // Asked for A alone, and then for both: day 1 is skipped each time.
  for (std::vector<int> wanted : {std::vector<int>{0}, std::vector<int>{0, 1}}) {
    int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
    // Rows fall at day 0 12:00 and day 1 12:00, each covering the 24 hours before it.
    auto rows = Expand(h, AtUtc(d + 43200), 86400, wanted, 2);
    EXPECT_EQ(rows[0].status[0], 1);
    EXPECT_EQ(rows[0].values[0], 1);
    EXPECT_EQ(rows[1].status[0], 0) << "A's values of a damaged file are not delivered";
    EXPECT_EQ(rows[1].values[0], 1);
  }
  // Across both sources the damage is reported only once.
  EXPECT_EQ(problems, (std::vector<std::string>{day1 + ": damaged (values checksum)"}));
}

// A later load over the same days takes the records the first one decoded,
// every series of them, until the file is replaced on disk.
TEST_F(LogLibraryTest, LoadsAgainOverTheSameDaysSeeEverySeriesAndAReplacedFile) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}, {"Fan", "B", 0x21, ""}}));
  const int64_t d = Utc(2024, 3, 10);
  site.WriteDay(Records({d + 600, d + 1200}, {{"A", {1, 2}}, {"B", {kNone, 20}}}));
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  // The first load requests A only.
  auto first = Expand(h, AtUtc(d), 900, {0}, 2);
  EXPECT_EQ(first[1].values[0], 1);
  auto again = Expand(h, AtUtc(d), 900, {0, 1}, 3);
  // The second load requests B as well and gets it from the kept records, even though the first
  // load never asked for B. Row 1 covers 00:10, where B has no value.
  EXPECT_EQ(again[1].status, (std::vector<uint8_t>{1, 0}));
  EXPECT_EQ(again[2].values, (std::vector<double>{2, 20}));

  // Rewriting the day's file makes the next load read the new values instead of the kept records.
  site.WriteDay(Records({d + 600, d + 1200}, {{"A", {5, 6}}, {"B", {kNone, 60}}}));
  auto replaced = Expand(h, AtUtc(d), 900, {0, 1}, 3);
  EXPECT_EQ(replaced[1].values[0], 5);
  EXPECT_EQ(replaced[2].values, (std::vector<double>{6, 60}));
  EXPECT_TRUE(problems.empty());
}

// A file written over in place (same inode, same size) between two loads
// is read again by the second, whether a load had decoded it whole or not.
TEST_F(LogLibraryTest, AFileWrittenOverInPlaceIsReadAgainByTheNextLoad) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  const int64_t d = Utc(2024, 3, 10);
  const std::string name = site.WriteDay(Records({d + 600, d + 1200}, {{"A", {1, 2}}})).at(0);
  const std::string replacement = EncodeDataFile(Records({d + 600, d + 1200}, {{"A", {3, 4}}}));
  // The replacement has the same size, so the file's size alone cannot show the change.
  ASSERT_EQ(replacement.size(), ReadFileBytes(site.path + name).size());
  // Written a while ago, as a file of the past is: the overwrite's time differs.
  const timespec earlier[2] = {{1700000000, 0}, {1700000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (site.path + name).c_str(), earlier, 0), 0);
  int h = lib.NewSource(0, site.path, "*.smd", "P.ste", "STE");
  // The first load decodes the file and the second uses what was kept; both see the old value 1.
  for (int load = 0; load < 2; ++load) EXPECT_EQ(Expand(h, AtUtc(d), 900, {0}, 2)[1].values[0], 1);
  {
    // Truncating and writing in place keeps the same inode.
    std::ofstream out(site.path + name, std::ios::binary | std::ios::trunc);
    out << replacement;
  }
  EXPECT_EQ(Expand(h, AtUtc(d), 900, {0}, 3)[2].values[0], 4);
  EXPECT_TRUE(problems.empty());
}

TEST_F(LogLibraryTest, ADescriptionReportsTwentyProblemsAndCountsTheRest) {
  test::TempDir folder;
  std::string text = "Series,Temp,A,0x30,C\r\n";
  // After the first valid line come 25 duplicates, so 25 problems are reported: twenty appear in
  // full and one summary line counts the other five.
  for (int i = 0; i < 25; ++i) text += "Series,Temp,A,0x30,C\r\n";
  folder.Write("P.ste", text);
  int h = lib.NewSource(0, folder.path() + "/", "*.smd", "P.ste", "STE");
  ASSERT_NE(h, 0);
  // The duplicate lines add no series.
  EXPECT_EQ(lib.Width(h), 1);
  ASSERT_EQ(problems.size(), 21u);
  EXPECT_EQ(problems[19], folder.path() + "/P.ste:21: identifier \"A\" already used on line 1");
  EXPECT_EQ(problems[20], folder.path() + "/P.ste: ... and 5 more");
}

TEST_F(LogLibraryTest, SourcesThatCannotOpenAnswerHandleZero) {
  auto site = MakeSite(dir, "P", Describe({{"Temp", "A", 0x30, "C"}}));
  // Unknown format.
  EXPECT_EQ(lib.NewSource(0, site.path, "*.smd", "P.ste", "XYZ"), 0);
  // The STE format needs a description file, so " " fails.
  EXPECT_EQ(lib.NewSource(0, site.path, "*.smd", " ", "STE"), 0);
  EXPECT_EQ(lib.NewSource(0, site.path + "missing/", "*.smd", "P.ste", "STE"), 0);
  // Handle 7 names no existing group. Width and NextRow then answer 0 for it.
  EXPECT_EQ(lib.NewSource(7, site.path, "*.smd", "P.ste", "STE"), 0);
  EXPECT_EQ(lib.Width(7), 0);
  EXPECT_EQ(lib.NextRow(7), 0);
}

TEST_F(LogLibraryTest, BrokenDescriptionLinesAreReportedWithTheFileAndLine) {
  test::TempDir folder;
  // The second Series line has only a name, so it is reported and skipped; the valid first line
  // still gives one series.
  folder.Write("P.ste", "Series,Temp,A,0x30,C\r\nSeries,Fan\r\n");
  int h = lib.NewSource(0, folder.path() + "/", "*.smd", "P.ste", "STE");
  ASSERT_NE(h, 0);
  EXPECT_EQ(lib.Width(h), 1);
  EXPECT_EQ(problems,
            (std::vector<std::string>{folder.path() + "/P.ste:2: Series takes a name, an identifier, an LDT byte and units"}));
}

}  // namespace
}  // namespace sm
