// Layouts told by the values rather than the header names: a column of
// times of day beside dates, the decimal mark of each column, "no value"
// tokens; local times of a zone; and what an import says it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/formats.h"
#include "logdata/csv_import.h"
#include "logdata/local_time_zone.h"
#include "logdata/log_time.h"
#include "logdata_fixture.h"

namespace sm {
namespace {

using test::Stored;
using test::StoredValues;
using test::Utc;

class CsvContentLayoutTest : public ::testing::Test {
 protected:
  test::TempDir dir;
};

// Half-hourly local times of Europe/Berlin through the night summer time
// ends (2024-10-27: 03:00 CEST becomes 02:00 CET, so 02:00 and 02:30 come
// twice), valued 0, 1, 2...: one line every 30 minutes of real time.
std::string BerlinAutumnNight() {
  const char* times[] = {"26.10.2024;23:00", "26.10.2024;23:30", "27.10.2024;00:00", "27.10.2024;00:30",
                         "27.10.2024;01:00", "27.10.2024;01:30", "27.10.2024;02:00", "27.10.2024;02:30",
                         "27.10.2024;02:00", "27.10.2024;02:30", "27.10.2024;03:00", "27.10.2024;03:30",
                         "27.10.2024;04:00", "27.10.2024;04:30", "27.10.2024;05:00", "27.10.2024;05:30",
                         "27.10.2024;06:00", "27.10.2024;06:30", "27.10.2024;07:00", "27.10.2024;07:30"};
  std::string text = "Datum;Uhrzeit;Temp\n";
  int value = 0;
  for (const char* t : times) text += std::string(t) + ";" + std::to_string(value++) + "\n";
  return text;
}

TEST_F(CsvContentLayoutTest, EachLayoutGivesItsRecords) {
  StoredValues autumn;
  for (int k = 0; k < 20; ++k) autumn["Temp"][Utc(2024, 10, 26, 21) + k * 1800] = k;
  struct Case {
    std::string name, text;
    CsvImportOptions options;
    StoredValues expected;
    std::vector<std::string> empty_columns;
  } cases[] = {
      // A controller's export: ';' with decimal points, the time of day in a
      // column of its own, a text column, tokens for missing values.
      {"controller",
       "Datum;Uhrzeit;Temp;RH;Zustand\n"
       "26.10.2024;23:55;21.5;60;ok\n"
       "26.10.2024;23:56;NA;61;Lüfter an\n"
       "27.10.2024;0:00;-;#N/A;\n"
       "27.10.2024;00:05;22.25;null;ok\n",
       {},
       {{"Temp", {{Utc(2024, 10, 26, 23, 55), 21.5}, {Utc(2024, 10, 27, 0, 5), 22.25}}},
        {"RH", {{Utc(2024, 10, 26, 23, 55), 60}, {Utc(2024, 10, 26, 23, 56), 61}}}},
       {}},
      // Times of day under names no list knows, with seconds and a fraction,
      // and not next to the dates.
      {"clock-anywhere",
       "Date\tT\ttime (UTC)\n2024-03-01\t1.5\t13:00:30.5\n2024-03-01\t2\t7:05\n",
       {},
       {{"T", {{Utc(2024, 3, 1, 13, 0, 30), 1.5}, {Utc(2024, 3, 1, 7, 5), 2}}}},
       {}},
      {"clock-tijd", "datum,tijd,T\n2024-03-01,13:00,1\n2024-03-02,14:00,2\n", {},
       {{"T", {{Utc(2024, 3, 1, 13), 1}, {Utc(2024, 3, 2, 14), 2}}}}, {}},
      // Decimal commas in a tab file, a whole number among them.
      {"tab-decimal-commas",
       "when\tTemp\tHum\n2024-03-01 01:00\t21,5\t60\n2024-03-01 02:00\t22\t60,5\n",
       {},
       {{"Temp", {{Utc(2024, 3, 1, 1), 21.5}, {Utc(2024, 3, 1, 2), 22}}},
        {"Hum", {{Utc(2024, 3, 1, 1), 60}, {Utc(2024, 3, 1, 2), 60.5}}}},
       {}},
      // Each column its own mark; --decimal overrules them all.
      {"mixed-marks", "Datum;Zeit;A;B\n01.03.2024;01:00;1,5;2.5\n01.03.2024;02:00;3;4\n", {},
       {{"A", {{Utc(2024, 3, 1, 1), 1.5}, {Utc(2024, 3, 1, 2), 3}}},
        {"B", {{Utc(2024, 3, 1, 1), 2.5}, {Utc(2024, 3, 1, 2), 4}}}},
       {}},
      {"decimal-given", "date,A\n2024-03-01T01:00,\"1,5\"\n2024-03-01T02:00,3\n", {.layout = {.decimal = ','}},
       {{"A", {{Utc(2024, 3, 1, 1), 1.5}, {Utc(2024, 3, 1, 2), 3}}}}, {}},
      // Every token is no value; a column of nothing else is left out.
      {"tokens",
       "date,T,Gone,Blank\n"
       "2024-03-01T00:00,NA,NA,\n2024-03-01T01:00,N/A,-,\n2024-03-01T02:00,#N/A,--,\n"
       "2024-03-01T03:00,-,null, \n2024-03-01T04:00,--,NULL,\n2024-03-01T05:00,null,NaN,\n"
       "2024-03-01T06:00,NULL,nan,\n2024-03-01T07:00,NaN,n/a,\n2024-03-01T08:00,nan,,\n"
       "2024-03-01T09:00,   ,#N/A,\n2024-03-01T10:00,7,N/A,\n",
       {},
       {{"T", {{Utc(2024, 3, 1, 10), 7}}}},
       {"Gone", "Blank"}},
      // Local times of a zone: the repeated hour of autumn twice, in order.
      {"berlin-autumn", BerlinAutumnNight(), {.time_zone = "Europe/Berlin"}, autumn, {}},
      // Times with an offset keep it; others are the zone's (summer: +2).
      {"berlin-offsets",
       "date,T\n2024-07-01T12:00,1\n2024-07-01T12:00Z,2\n2024-07-01T12:00:00+05:00,3\n",
       {.time_zone = "Europe/Berlin"},
       {{"T", {{Utc(2024, 7, 1, 7), 3}, {Utc(2024, 7, 1, 10), 1}, {Utc(2024, 7, 1, 12), 2}}}},
       {}},
  };
  for (const Case& c : cases) {
    const CsvImportResult result = ImportCsvFile(dir.Write(c.name + ".csv", c.text), dir / c.name, c.options);
    EXPECT_EQ(Stored(dir / c.name), c.expected) << c.name;
    EXPECT_EQ(result.empty_columns, c.empty_columns) << c.name;
    // A line without a value is no record.
    std::set<int64_t> times;
    for (const auto& [series, values] : c.expected)
      for (const auto& [time, value] : values) times.insert(time);
    EXPECT_EQ(result.records, times.size()) << c.name;
    if (c.name == "mixed-marks")  // the line names the columns of the other mark
      EXPECT_EQ(result.layout, "time: columns Datum and Zeit, dd.mm.yyyy; delimiter ';'; decimal ',' ('.' in B); 2 series");
  }
}

TEST_F(CsvContentLayoutTest, TheReportLineTellsWhatWasAdded) {
  const std::string csv = dir.Write("a.csv",
                                    "Datum;Uhrzeit;Temp;RH;Zustand;Wind\n"
                                    "26.10.2024;23:55;21,5;60;ok;NA\n"
                                    "27.10.2024;00:05;22;61;ok;\n"
                                    "27.10.2024;00:05;22,5;;ok;-\n");
  CsvImportResult result = ImportCsvFile(csv, dir / "S", {});
  EXPECT_EQ(result.Report(),
            "time: columns Datum and Uhrzeit, dd.mm.yyyy; delimiter ';'; decimal ','; 2 series; "
            "1 text column left out: Zustand; 2 records of 2 series (2 new), "
            "2024-10-26 23:55:00 to 2024-10-27 00:05:00 UTC; 1 duplicate timestamp merged; "
            "1 cell without a value skipped (1 empty)");
  EXPECT_EQ(result.Notes(),
            (std::vector<std::string>{"column \"Wind\" left out: it holds no values",
                                      "warning: 1 of 3 lines repeat the time of another line and were merged "
                                      "with it, the later values kept"}));
  // The later line wins, value by value.
  EXPECT_EQ(Stored(dir / "S")["RH"][Utc(2024, 10, 27, 0, 5)], 61);
  EXPECT_EQ(Stored(dir / "S")["Temp"][Utc(2024, 10, 27, 0, 5)], 22.5);

  // One duplicate in 101 lines is under 1 %: no warning. A zone is named.
  std::string many = "date,T\n";
  for (int k = 0; k < 100; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "2024-01-01T%02d:%02d,1\n", k * 5 / 60, k * 5 % 60);
    many += line;
  }
  many += "2024-01-01T00:00,2\n";
  result = ImportCsvFile(dir.Write("b.csv", many), dir / "T", {.time_zone = "Europe/Berlin"});
  EXPECT_EQ(result.lines, 101u);
  EXPECT_EQ(result.records, 100u);
  EXPECT_EQ(result.Summary(),
            "100 records of 1 series (1 new), 2023-12-31 23:00:00 to 2024-01-01 07:15:00 UTC "
            "(local times of Europe/Berlin); 1 duplicate timestamp merged");
  EXPECT_TRUE(result.Notes().empty());
}

// Berlin's local time of a UTC time in 2024: +1, +2 from 03-31 01:00 UTC to
// 10-27 01:00 UTC.
std::string BerlinText(int64_t utc) {
  const bool summer = utc >= Utc(2024, 3, 31, 1) && utc < Utc(2024, 10, 27, 1);
  const int64_t local = utc + (summer ? 7200 : 3600);
  return FormatDateTime("dd.mm.yyyy hh:nn", FromLogMillis(UnixSecondsToMillis(local)), FixedFormats());
}

// Records every `step` seconds through both of 2024's changes, as Berlin's
// local times, oldest or newest first: the same records either way, each
// where it belongs, none merged.
TEST_F(CsvContentLayoutTest, LocalTimesAcrossBothChangesDoNotDependOnTheLinesOrder) {
  for (int step : {900, 5400}) {
    std::vector<std::string> lines;
    StoredValues expected;
    for (int64_t from : {Utc(2024, 3, 30, 20), Utc(2024, 10, 26, 20)})
      for (int64_t t = from; t < from + 8 * 3600; t += step) {
        const int value = static_cast<int>((t - Utc(2024, 1, 1)) / 60);
        lines.push_back(BerlinText(t) + ";" + std::to_string(value));
        expected["T"][t] = value;
      }
    for (bool newest_first : {false, true}) {
      std::string text = "Zeit;T\n";
      if (newest_first) std::reverse(lines.begin(), lines.end());
      for (const std::string& line : lines) text += line + "\n";
      const std::string name = std::to_string(step) + (newest_first ? "-desc" : "-asc");
      const CsvImportResult result =
          ImportCsvFile(dir.Write(name + ".csv", text), dir / name, {.time_zone = "Europe/Berlin"});
      EXPECT_EQ(result.records, lines.size()) << name;
      EXPECT_EQ(result.duplicates(), 0u) << name;
      EXPECT_TRUE(result.Notes().empty()) << name;
      EXPECT_EQ(Stored(dir / name), expected) << name;
      if (newest_first) std::reverse(lines.begin(), lines.end());
    }
  }

  // Nothing tells whether 02:30 is 00:30 or 01:30 UTC: the line is left out
  // and named, the others kept.
  const CsvImportResult unsure = ImportCsvFile(
      dir.Write("unsure.csv", "Zeit;T\n27.10.2024 01:30;1\n27.10.2024 02:30;2\n27.10.2024 04:00;3\n"), dir / "U",
      {.time_zone = "Europe/Berlin"});
  EXPECT_EQ(Stored(dir / "U"), (StoredValues{{"T", {{Utc(2024, 10, 26, 23, 30), 1}, {Utc(2024, 10, 27, 3), 3}}}}));
  EXPECT_EQ(unsure.Notes(), (std::vector<std::string>{
                                "1 line left out: its time lies in the hour Europe/Berlin repeats, and the lines "
                                "around do not tell which time is meant: line 3 (2024-10-27 02:30:00)"}));
}

TEST_F(CsvContentLayoutTest, TimeZoneProblemsStopTheImportBeforeAnythingIsWritten) {
  struct Case {
    std::string text, zone, message;
  } cases[] = {
      {"date,T\n2024-03-31T01:30,1\n2024-03-31T02:30,2\n", "Europe/Berlin",
       "<csv>:3: the time 2024-03-31 02:30:00 does not exist in Europe/Berlin (the clocks skip it)"},
      {"date,T\n2024-03-31T01:30,1\n", "Europe/Nowhere",
       "unknown time zone \"Europe/Nowhere\" (an IANA name such as Europe/Berlin)"},
      {"date,T\n2024-03-31T01:30,1\n", "../../etc/passwd",
       "unknown time zone \"../../etc/passwd\" (an IANA name such as Europe/Berlin)"},
      {"DATE,TIME,T\n2024-03-31,01:30,1\n", "Europe/Berlin",
       "<csv> has the export layout, whose times are the site's own: no time zone applies"},
  };
  for (const Case& c : cases) {
    const std::string csv = dir.Write("z.csv", c.text);
    try {
      ImportCsvFile(csv, dir / "Z", {.time_zone = c.zone});
      ADD_FAILURE() << c.zone;
    } catch (const std::runtime_error& e) {
      std::string expected = c.message;
      if (expected.starts_with("<csv>")) expected = csv + expected.substr(5);
      EXPECT_EQ(std::string(e.what()), expected);
    }
    EXPECT_FALSE(PathExists(dir / "Z")) << c.text;
  }
}

// A later line that does not fit what the first lines told is heeded as
// the whole file tells it: whole numbers first, then decimal commas.
TEST_F(CsvContentLayoutTest, ADecimalCommaFarDownIsHeeded) {
  std::string text = "Datum;Zeit;T\n";
  for (int k = 0; k < 1440; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "01.03.2024;%02d:%02d;%d\n", k / 60, k % 60, k % 7);
    text += line;
  }
  text += "02.03.2024;00:00;7,5\n";
  const CsvImportResult result = ImportCsvFile(dir.Write("c.csv", text), dir / "C", {});
  EXPECT_EQ(result.records, 1441u);
  EXPECT_EQ(Stored(dir / "C")["T"][Utc(2024, 3, 2)], 7.5);
  EXPECT_EQ(Stored(dir / "C")["T"][Utc(2024, 3, 1, 0, 13)], 6);
}

TEST(LocalTimeZoneTest, TheComputersZoneAndTheZoneNamesComeFromTheSystem) {
  const std::vector<std::string> names = TimeZoneNames();
  EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "Europe/Berlin"));
  EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "America/Argentina/Buenos_Aires"));
  EXPECT_NO_THROW(LocalTimeZone{ComputerTimeZoneName()});
}

}  // namespace
}  // namespace sm
