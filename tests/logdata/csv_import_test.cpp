/*
 * Tests ImportCsvFile end to end against a site folder inside the fixture's temporary directory.
 * Each test writes a CSV file, imports it into the "Farm" site or a fresh folder, and checks the
 * resulting site.ini, the .ste description, the .smd day files and the values read back through
 * Stored. Snapshot records every file's bytes so a test can show that a failed or repeated import
 * left the folder as it was. HourlyCsv builds many-day files and can replace one line of them.
 * Error cases compare the whole exception text, which is the CSV path followed by ":<line>:
 * <reason>", and then check the folder against the snapshot taken before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "core/files.h"
#include "logdata/csv_date_time.h"
#include "logdata/csv_import.h"
#include "logdata/data_file.h"
#include "logdata/data_writer.h"
#include "logdata/log_library.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::Stored;
using test::Utc;

// Every file of a folder with its bytes, and its subfolders ("name/").
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // A std::map keeps the names sorted, so two snapshots compare equal whatever order the directory
  // iteration yields.
  std::map<std::string, std::string> files;
  // The walk is not recursive: a subfolder appears only as "name/" with empty contents, so an
  // added or removed folder shows up but the files inside it are not compared.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory()) files[name + "/"] = "";
    else files[name] = ReadFileBytes(JoinPath(folder, name));
  }
  return files;
}

// Lines "<date>T<hh>:00:00,<hour>" for each hour of `days` days from
// 2024-03-01, one line replaced by `bad` when `bad_line` (its 1-based line
// number, the header being line 1) is given.
std::string HourlyCsv(int days, size_t bad_line = 0, const std::string& bad = "") {
  std::string text = "date,Temp\n";
  size_t line = 1;
  for (int day = 1; day <= days; ++day)
    for (int hour = 0; hour < 24; ++hour) {
      char buf[64];
      // The value written is the hour itself, so each day holds 0 to 23 for Temp.
      std::snprintf(buf, sizeof buf, "2024-03-%02dT%02d:00:00,%d\n", day, hour, hour);
      // The pre-increment gives the first record line number 2. Because line starts at 1 and only
      // grows, the default bad_line 0 never matches. Example: HourlyCsv(1, 3, "x") puts "x" where
      // the 01:00 line would be.
      text += ++line == bad_line ? bad + "\n" : std::string(buf);
    }
  return text;
}

class CsvImportTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // The first test expects the result's proc_id to be "Farm" for this folder.
  std::string site = dir / "Farm";
};

TEST_F(CsvImportTest, CreatesTheSiteAndTheSameImportTwiceLeavesTheSameFiles) {
  // The file mixes CRLF line ends, times with and without seconds, an empty Temp field and an
  // empty Fan field.
  std::string csv = dir.Write("in.csv",
                              "DATE,TIME,Temp,Fan\r\n"
                              "2024-03-01,23:30,21.3,\r\n"
                              "2024-03-02,00:15:00,21.4,1\r\n"
                              "2024-03-02,00:30:00,,0\r\n");
  CsvImportOptions options;
  // Only Temp is given a kind. The .ste lines below show Fan written with 0x00.
  options.kinds = {{"Temp", 0x30}};
  CsvImportResult result = ImportCsvFile(csv, site, options);
  EXPECT_EQ(result.proc_id, "Farm");
  EXPECT_EQ(result.records, 3u);
  EXPECT_EQ(result.new_series, 2u);
  // The new site gets an airspace showing both series, each on a pane of
  // its own: a file tells no units, and two series of unknown scales are
  // not put side by side.
  EXPECT_EQ(ReadLines(site + "/site.ini"),
            (std::vector<std::string>{"[Site]", "ProcID=Farm", "[Airspaces]", "A1=Farm", "[Farm]", "Generated=1",
                                      "ReportCols=Temp,Fan", "Charts=Chart 1", "[Report Columns]",
                                      "Temp=@AVE(Temp)[1,,Daily mean of Temp]", "Fan=@AVE(Fan)[1,,Daily mean of Fan]",
                                      "[Chart Series]", "Temp=Temp[0,1,Left,14]", "Fan=Fan[0,1,Left,14]", "[Chart 1]",
                                      "Pane1=Temp,,NoTitle,,50(Temp)", "Pane2=Fan,,NoTitle,,50(Fan)"}));
  // Only the last four lines of the description are checked.
  auto ste = ReadLines(site + "/Farm.ste");
  EXPECT_EQ(std::vector<std::string>(ste.end() - 4, ste.end()),
            (std::vector<std::string>{"Logger,Farm", "UTCOffset,0", "Series,Temp,Temp,0x30,", "Series,Fan,Fan,0x00,"}));
  auto before = Snapshot(site);
  // The three records fall on two UTC days, so there are two day files, each named after the
  // minute of its first record: 23:30 and 00:15.
  EXPECT_EQ(before.count("Farm-2024-03-01-2330.smd"), 1u);
  EXPECT_EQ(before.count("Farm-2024-03-02-0015.smd"), 1u);
  auto stored = Stored(site);
  EXPECT_EQ(stored["Temp"][Utc(2024, 3, 1, 23, 30)], 21.3);
  // Fan has two values because its 23:30 field is empty.
  EXPECT_EQ(stored["Fan"].size(), 2u);

  // Importing the same file again must leave every file byte for byte as it was, site.ini
  // included.
  ImportCsvFile(csv, site, options);
  EXPECT_EQ(Snapshot(site), before);
}

TEST_F(CsvImportTest, NewRecordsWinAndOtherSeriesAndDescriptionLinesStay) {
  // Both records are at 10:00 and 11:00 on one day, so this first import writes one day file.
  ImportCsvFile(dir.Write("a.csv", "DATE,TIME,Temp,Fan\n2024-03-01,10:00,1,5\n2024-03-01,11:00,2,6\n"), site, {});
  // A hand-written line is appended to show that later imports keep description lines they did not
  // write.
  WriteFileAtomically(site + "/Farm.ste", ReadFileBytes(site + "/Farm.ste") + "; kept by hand\r\n");
  // The header "temp" is lowercase, yet its values land in the existing Temp series, as the checks
  // below show. Hum is new, and the 09:00 line has an empty Hum field.
  ImportCsvFile(dir.Write("b.csv", "DATE,TIME,temp,Hum\n2024-03-01,11:00,20,50\n2024-03-01,09:00,0.5,\n"), site,
                {});
  auto stored = Stored(site);
  // 11:00 holds 20 from the second file in place of 2. The 09:00 value joins the day, and 10:00
  // keeps 1.
  EXPECT_EQ(stored["Temp"], (std::map<int64_t, double>{{Utc(2024, 3, 1, 9), 0.5},
                                                       {Utc(2024, 3, 1, 10), 1},
                                                       {Utc(2024, 3, 1, 11), 20}}));
  // Fan keeps both of its values although b.csv has no Fan column.
  EXPECT_EQ(stored["Fan"].size(), 2u);
  EXPECT_EQ(stored["Hum"].size(), 1u);
  // The day was rewritten as one file named after its new first record.
  EXPECT_EQ(ListFiles(site, "*.smd"), std::vector<std::string>{"Farm-2024-03-01-0900.smd"});
  auto ste = ReadLines(site + "/Farm.ste");
  // The new Hum line is appended after the hand-written one, which is why that line is now second
  // to last.
  EXPECT_EQ(ste[ste.size() - 2], "; kept by hand");
  EXPECT_EQ(ste.back(), "Series,Hum,Hum,0x00,");
}

TEST_F(CsvImportTest, ABadLineStopsTheImportBeforeAnythingIsWritten) {
  ImportCsvFile(dir.Write("a.csv", "DATE,TIME,Temp\n2024-03-01,10:00,1\n"), site, {});
  auto before = Snapshot(site);
  // Each case fails at a different step: field count, calendar date, number, and finding a date
  // column at all.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"DATE,TIME,Temp\n2024-03-02,10:00,1\n2024-03-02,10:05,1,2\n", ":3: expected 3 fields, found 4"},
      {"DATE,TIME,Temp\n2024-03-02,10:00,1\n2024-02-30,10:05,1\n", ":3: bad date \"2024-02-30\" (yyyy-mm-dd)"},
      {"DATE,TIME,Temp\n2024-03-02,10:00,one\n", ":2: bad number \"one\" in column \"Temp\""},
      {"Time,Temp\n10:00,1\n", ":1: no column holds dates; name it with --time-column"},
  };
  // The same bad.csv is overwritten for each case, so the expected message is built from its path.
  for (const Case& c : cases) {
    std::string csv = dir.Write("bad.csv", c.text);
    try {
      ImportCsvFile(csv, site, {});
      // Reaching here means the import returned instead of throwing.
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), csv + c.message);
    }
    // Each failed case leaves every file of the site as it was before the case.
    EXPECT_EQ(Snapshot(site), before);
  }
  try {
    // A failing import into a folder that does not exist yet must not create it.
    ImportCsvFile(dir.Write("new.csv", "DATE,TIME,Temp\n2024-03-02,10:00,x\n"), dir / "Fresh", {});
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(DirectoryExists(dir / "Fresh"));
}

// The records are staged day by day while the file is read: a bad line in
// the last day, after earlier days were merged with the site's files, still
// leaves the site (files and folders) exactly as it was, or no new site.
TEST_F(CsvImportTest, ABadLineLateInAManyDayFileLeavesEveryFileAsItWas) {
  // Four days of hourly Temp. The Hum record then adds a second import's data to 2024-03-02.
  ImportCsvFile(dir.Write("old.csv", HourlyCsv(4)), site, {});
  ImportCsvFile(dir.Write("more.csv", "date,Hum\n2024-03-02T12:30:00,60\n"), site, {});
  const auto before = Snapshot(site);
  // The snapshot is taken with the last day's file present, so the bad line falls in a day the
  // site already has.
  ASSERT_EQ(before.count("Farm-2024-03-04-0000.smd"), 1u);
  // 1 header line plus 96 records: the bad line is the last one, 2024-03-04 23:00.
  const size_t last = 1 + 4 * 24;
  struct Case {
    std::string bad, message;
  } cases[] = {
      {"2024-03-04T23:00:00,hot", ":97: bad number \"hot\" in column \"Temp\""},
      {"2024-03-04T24:00:00,1", ":97: bad date \"2024-03-04T24:00:00\" (yyyy-mm-dd)"},
      {"2024-03-04T23:00:00,1,2", ":97: expected 2 fields, found 3"},
  };
  for (const Case& c : cases) {
    const std::string csv = dir.Write("late.csv", HourlyCsv(4, last, c.bad));
    // Each bad file is tried against the existing site and against a "New" folder that must never
    // appear.
    for (const std::string& target : {site, dir / "New"}) {
      try {
        ImportCsvFile(csv, target, {});
        ADD_FAILURE() << c.bad;
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), csv + c.message);
      }
    }
    EXPECT_EQ(Snapshot(site), before) << c.bad;
    EXPECT_FALSE(PathExists(dir / "New")) << c.bad;
  }
}

// Lines of a day that come back after other days are merged with what was
// staged for it; of two lines at one time the later still wins.
TEST_F(CsvImportTest, DaysMayComeInAnyOrder) {
  // The 2024-03-01 10:00 line comes twice, first with 2 and then with 4. The 2024-03-02 10:00 line
  // comes first with Temp 1 and no Fan, then with no Temp and Fan 5.
  ImportCsvFile(dir.Write("a.csv",
                          "date,Temp,Fan\n"
                          "2024-03-02T10:00:00,1,1\n"
                          "2024-03-01T10:00:00,2,\n"
                          "2024-03-02T09:00:00,3,\n"
                          "2024-03-01T10:00:00,4,\n"
                          "2024-03-02T10:00:00,,5\n"),
                site, {});
  auto stored = Stored(site);
  // The later 4 wins at 2024-03-01 10:00. The empty Temp field of the repeated 2024-03-02 10:00
  // line keeps 1, while Fan takes 5.
  EXPECT_EQ(stored["Temp"], (std::map<int64_t, double>{{Utc(2024, 3, 1, 10), 4},
                                                       {Utc(2024, 3, 2, 9), 3},
                                                       {Utc(2024, 3, 2, 10), 1}}));
  EXPECT_EQ(stored["Fan"], (std::map<int64_t, double>{{Utc(2024, 3, 2, 10), 5}}));
  // The second day's file is named 0900 because its 09:00 record comes after 10:00 in the file but
  // is the earlier time.
  EXPECT_EQ(ListFiles(site, "*.smd"),
            (std::vector<std::string>{"Farm-2024-03-01-1000.smd", "Farm-2024-03-02-0900.smd"}));
}

TEST_F(CsvImportTest, ProgressRisesToAHundred) {
  std::vector<int> told;
  // The callback receives each percentage the import reports.
  ImportCsvFile(dir.Write("a.csv", HourlyCsv(3)), site, {}, [&](int percent) { told.push_back(percent); });
  ASSERT_FALSE(told.empty());
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  // adjacent_find returns end only when no two neighbours are equal; together with is_sorted this
  // means the values strictly rise.
  EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end());  // each step said once
  EXPECT_EQ(told.back(), 100);
}

// Days are staged while the reading goes on; of a damaged day and a bad
// line the one met first in the file is told.
TEST_F(CsvImportTest, ADamagedDayIsNeverRewrittenFromPartOfItsData) {
  ImportCsvFile(dir.Write("a.csv", "DATE,TIME,Temp\n2024-03-01,10:00,1\n"), site, {});
  const std::string day = site + "/Farm-2024-03-01-1000.smd";
  // The day file is cut to its first 50 bytes, so reading it fails with "truncated".
  WriteFileAtomically(day, ReadFileBytes(day).substr(0, 50));
  auto before = Snapshot(site);
  std::string many_days_then_a_bad_line = "DATE,TIME,Temp\n2024-03-01,11:00,2\n";
  // Days 2 to 9 are one digit, which is why "0" is written before them.
  for (int d = 2; d <= 9; ++d) many_days_then_a_bad_line += "2024-03-0" + std::to_string(d) + ",10:00,1\n";
  many_days_then_a_bad_line += "2024-03-09,11:00,hot\n";
  struct Case {
    std::string csv, message;
  } cases[] = {
      {"DATE,TIME,Temp\n2024-03-01,11:00,2\n", day + ": truncated"},
      {many_days_then_a_bad_line, day + ": truncated"},
      {"DATE,TIME,Temp\n2024-03-01,11:00,2\n2024-03-02,10:00,hot\n", ":3: bad number \"hot\" in column \"Temp\""},
  };
  for (const Case& c : cases) {
    const std::string csv = dir.Write("b.csv", c.csv);
    try {
      ImportCsvFile(csv, site, {});
      ADD_FAILURE() << c.csv;
    } catch (const std::runtime_error& e) {
      // Line errors start with ':' and follow the CSV path; the damaged-day message names the day
      // file instead.
      EXPECT_EQ(std::string(e.what()), c.message[0] == ':' ? csv + c.message : c.message);
    }
    EXPECT_EQ(Snapshot(site), before);
  }
}

TEST_F(CsvImportTest, LocalTimesAreTakenBackToUtcWithTheDescriptionsOffset) {
  CsvImportOptions options;
  options.utc_offset_hours = 2;
  options.local_times = true;
  // With offset 2, 01:00 on 2024-03-01 becomes 23:00 UTC on 2024-02-29, 2024 being a leap year.
  ImportCsvFile(dir.Write("a.csv", "DATE,TIME,Temp\n2024-03-01,01:00,1\n"), site, options);
  EXPECT_EQ(ListFiles(site, "*.smd"), std::vector<std::string>{"Farm-2024-02-29-2300.smd"});
  // Importing into the same site with a different offset, 3, is refused.
  options.utc_offset_hours = 3;
  EXPECT_THROW(ImportCsvFile(dir.Write("b.csv", "DATE,TIME,Temp\n2024-03-01,02:00,1\n"), site, options),
               std::runtime_error);
}

// One set of figures in each layout the import reads: Temp 21.5, 22, -1.25
// and Hum 60, -, 61 at 2010-01-01 01:00 and 13:30 and 2010-01-02 00:00 UTC.
TEST_F(CsvImportTest, EveryLayoutImportsToTheSameFigures) {
  // Each case gets its own site folder named after the case, so no case sees another's data.
  struct Case {
    std::string name, text;
    CsvLayoutOptions options;
    std::string layout;
  } cases[] = {
      {"iso-t", "date,Temp,Hum\n2010-01-01T01:00:00,21.5,60\n2010-01-01T13:30:00,22,\n2010-01-02T00:00:00,-1.25,61\n",
       {}, "time: column date, ISO 8601; delimiter ','; decimal '.'; 2 series"},
      {"iso-blank-crlf", "time,Temp,Hum\r\n2010-01-01 01:00,21.5,60\r\n\r\n2010-01-01 13:30,22,\r\n"
       "2010-01-02 00:00,-1.25,61\r\n", {}, "time: column time, ISO 8601; delimiter ','; decimal '.'; 2 series"},
      {"iso-z", "timestamp,Temp,Hum\n2010-01-01T01:00Z,21.5,60\n2010-01-01T13:30:00Z,22,\n2010-01-02T00:00Z,-1.25,61\n",
       {}, "time: column timestamp, ISO 8601; delimiter ','; decimal '.'; 2 series"},
      {"offset-by-value", "Temp,At,Hum\n21.5,2010-01-01T02:00:00+01:00,60\n22,2010-01-01T14:30+01:00,\n"
       "-1.25,2010-01-01T19:00-05:00,61\n", {}, "time: column At, ISO 8601; delimiter ','; decimal '.'; 2 series"},
      {"separate-dotted",
       "Datum;Zeit;Temp;Hum\n01.01.2010;01:00;21,5;60\n1.1.2010;13:30;22;\n02.01.2010;0:00;-1,25;61\n",
       {}, "time: columns Datum and Zeit, dd.mm.yyyy; delimiter ';'; decimal ','; 2 series"},
      {"controller",
       "Datum;Uhrzeit;Temp;Hum;Zustand\n01.01.2010;01:00;21.5;60;L\xC3\xBCfter an\n01.01.2010;13:30;22;NA;aus\n"
       "02.01.2010;00:00;-1.25;61;\n",
       {}, "time: columns Datum and Uhrzeit, dd.mm.yyyy; delimiter ';'; decimal '.'; 2 series; "
       "1 text column left out: Zustand"},
      {"bom-quoted", "\xEF\xBB\xBF\"Zeit\";\"Temp\";\"Hum\"\r\n\"01.01.2010 01:00\";\"21,5\";60\r\n"
       "\"01.01.2010 13:30:00\";22;\"\"\r\n\"02.01.2010 00:00\";\"-1,25\";\"61\"\r\n", {},
       "time: column Zeit, dd.mm.yyyy; delimiter ';'; decimal ','; 2 series"},
      {"tab-month-first",
       "When\tTemp\tHum\n01/01/2010 01:00\t21.5\t60\n01/01/2010 13:30\t22\t\n01/02/2010 00:00\t-1.25\t61\n",
       {.date_form = kSlashMonthFirst}, "time: column When, mm/dd/yyyy; delimiter tab; decimal '.'; 2 series"},
      {"text-columns", "date,weather,Temp,Place,Hum\n2010-01-01 01:00,\"rain, light\",21.5,Barn 2,60\n"
       "2010-01-01 13:30,sun,22,Barn 2,\n2010-01-02 00:00,,-1.25,Barn 2,61\n", {},
       "time: column date, ISO 8601; delimiter ','; decimal '.'; 2 series; 2 text columns left out: weather, Place"},
      {"export", "DATE,TIME,SITE,Temp,Hum\n2010-01-01,01:00,Farm,21.5,60\n2010-01-01,13:30:00,Farm,22,\n"
       "2010-01-02,00:00,Farm,-1.25,61\n",
       {},
       "time: columns DATE and TIME, ISO 8601; delimiter ','; decimal '.'; 2 series"},
      {"named-and-skipped", "sent,measured,Temp,Fan,Hum\n2011-05-05,2010-01-01 01:00,21.5,3,60\n"
       "2011-05-05,2010-01-01 13:30,22,3,\n2011-05-05,2010-01-02 00:00,-1.25,3,61\n",
       {.time_column = "Measured", .skip = {"fan"}},
       "time: column measured, ISO 8601; delimiter ','; decimal '.'; 2 series; 1 text column left out: sent"},
  };
  // Hum has no 13:30 value in any layout, because that field is empty or "NA".
  const std::map<std::string, std::map<int64_t, double>> expected = {
      {"Temp", {{Utc(2010, 1, 1, 1), 21.5}, {Utc(2010, 1, 1, 13, 30), 22}, {Utc(2010, 1, 2), -1.25}}},
      {"Hum", {{Utc(2010, 1, 1, 1), 60}, {Utc(2010, 1, 2), 61}}}};
  for (const Case& c : cases) {
    CsvImportOptions options;
    options.layout = c.options;
    CsvImportResult result = ImportCsvFile(dir.Write(c.name + ".csv", c.text), dir / c.name, options);
    EXPECT_EQ(result.layout, c.layout) << c.name;
    EXPECT_EQ(Stored(dir / c.name), expected) << c.name;
  }
}

// The layout is taken from the first lines and the file read once; lines
// far down that tell otherwise give the import the whole file's layout, as
// if it had been looked at as a whole first.
TEST_F(CsvImportTest, LinesFarDownThatChangeTheLayoutAreHeeded) {
  // The text is the header, then 3000 copies of one line, then a last line that differs.
  auto with_last = [](const std::string& head, const std::string& line, const std::string& last) {
    std::string text = head;
    for (int k = 0; k < 3000; ++k) text += line;
    return text + last;
  };
  // Text in a column that later holds a number: a series with a bad number.
  const std::string text_then_number = with_last("date,weather,Temp\n", "2010-01-01T01:00,sun,1\n",
                                                 "2010-01-01T02:00,5,2\n");
  try {
    ImportCsvFile(dir.Write("a.csv", text_then_number), site, {});
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), dir / "a.csv" + ":2: bad number \"sun\" in column \"weather\"");
  }
  EXPECT_FALSE(PathExists(site));
  // Slash dates that only the last line tells to be day first.
  const std::string late_day = with_last("date,Temp\n", "01/02/2010 01:00,1\n", "13/02/2010 01:00,2\n");
  CsvImportResult result = ImportCsvFile(dir.Write("b.csv", late_day), site, {});
  EXPECT_EQ(result.layout, "time: column date, dd/mm/yyyy; delimiter ','; decimal '.'; 1 series");
  EXPECT_EQ(Stored(site)["Temp"], (std::map<int64_t, double>{{Utc(2010, 2, 1, 1), 1}, {Utc(2010, 2, 13, 1), 2}}));
}

TEST_F(CsvImportTest, DailyDataTakesMidnight) {
  // With no time part, each record is taken at midnight. The ';' delimiter leaves ',' free as the
  // decimal mark.
  CsvImportResult result = ImportCsvFile(dir.Write("d.csv", "Day;Temp\n2010-01-01;21,5\n2010-01-02;-1,25\n"), site, {});
  EXPECT_EQ(result.layout, "time: column Day, ISO 8601, dates only; delimiter ';'; decimal ','; 1 series");
  EXPECT_EQ(Stored(site)["Temp"], (std::map<int64_t, double>{{Utc(2010, 1, 1), 21.5}, {Utc(2010, 1, 2), -1.25}}));
}

TEST_F(CsvImportTest, ABadLineOfAnyLayoutIsNamedAndNothingIsWritten) {
  struct Case {
    std::string text;
    CsvLayoutOptions options;
    std::string message;
  } cases[] = {
      {"date,Temp\n2010-01-01T01:00,1\n2010-01-01T25:00,2\n", {}, ":3: bad date \"2010-01-01T25:00\" (yyyy-mm-dd)"},
      {"date,Temp\n2010-01-01 01:00,1\n\n13.01.2010 02:00,2\n", {}, ":4: bad date \"13.01.2010 02:00\" (yyyy-mm-dd)"},
      {"Datum;Temp\n01.01.2010;1,5\n02.01.2010;1.5\n", {}, ":3: bad number \"1.5\" in column \"Temp\""},
      {"date;Temp\n2010-01-01;1\n2010-01-02;NA\n2010-01-03;n.a.\n", {}, ":4: bad number \"n.a.\" in column \"Temp\""},
      {"Datum;Zeit;Temp\n01.01.2010;01:00;1\n02.01.2010;1 Uhr;1\n", {}, ":3: bad time \"1 Uhr\" (hh:mm or hh:mm:ss)"},
      {"date,Temp\n01/02/2010,1\n",
       {},
       ":1: every date of column \"date\" reads as dd/mm/yyyy and as mm/dd/yyyy; say which with --date-format"},
      {"date,Temp\n\"2010-01-01,1\n", {}, ":2: unclosed quote"},
      {"date,Temp\n2010-01-01,1\n", {.skip = {"Fan"}}, ":1: no column named \"Fan\""},
      {"date,weather\n2010-01-01,sun\n", {}, ":1: no column holds numbers"},
      {"date,Temp,temp \n2010-01-01,1,2\n", {}, ":1: columns Temp and temp are the same series"},
  };
  for (const Case& c : cases) {
    std::string csv = dir.Write("bad.csv", c.text);
    CsvImportOptions options;
    options.layout = c.options;
    try {
      ImportCsvFile(csv, site, options);
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), csv + c.message);
    }
    // site.ini is never created when an import fails.
    EXPECT_FALSE(FileExists(site + "/site.ini")) << c.text;
  }
}

}  // namespace
}  // namespace sm
