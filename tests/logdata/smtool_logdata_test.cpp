/*
 * Runs the smtool executable as a child process against site folders in a private home. The tests
 * cover export and import-csv round trips, catalog and span output, import diagnostics and
 * options, time-zone conversion, and usage errors. Each test checks the exit code, standard output
 * and standard error. Exit 0 means success, 1 a refusal of the data, such as a bad line, a ProcID
 * clash or an unknown name, and 2 refused options.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "core/files.h"
#include "core/text.h"
#include "logdata/data_file_name.h"
#include "logdata_fixture.h"
#include "support/run_tool.h"

namespace sm {
namespace {

using test::Describe;
using test::kNone;
using test::MakeSite;
using test::Records;
using test::Utc;

class SmtoolLogdataTest : public ::testing::Test {
 protected:
  test::TempDir home;
  test::ToolResult Run(const std::vector<std::string>& args) {
    // Every run gets the same private home, so a setting written by one run, such as UseLogTime,
    // reaches the later runs of that test only.
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(home.path()));
  }
  // Two days of 5-minute records with gaps and values of many shapes.
  test::SiteFolder MakeSiteA(double utc_offset = 0) {
    // Kinds 0x30, 0x21 and 0x11 appear in the catalog as A, ST and OO.
    auto site = MakeSite(home, "A", Describe({{"Temp In", "T1", 0x30, "C"}, {"Fan", "F1", 0x21, ""},
                                              {"Water", "W1", 0x11, "l"}},
                                             utc_offset));
    const double shapes[] = {21.3, -0.125, 1e-5, 123456.7, 0, 1e20, 3.14159265358979, -40};
    for (int day = 0; day < 2; ++day) {
      std::vector<int64_t> times;
      std::vector<double> temp, fan, water;
      for (int k = 0; k < 288; ++k) {
        times.push_back(Utc(2024, 3, 1 + day) + k * 300);
        // Temp lacks every seventh record from k = 3 and cycles through the shapes shifted by the
        // day. Fan holds only odd k, and Water starts at k = 100.
        temp.push_back(k % 7 == 3 ? kNone : shapes[(k + day) % 8]);
        fan.push_back(k % 2 ? k : kNone);
        water.push_back(k < 100 ? kNone : 1000 + k / 10.0);
      }
      site.WriteDay(Records(times, {{"T1", temp}, {"F1", fan}, {"W1", water}}));
    }
    return site;
  }
};

TEST_F(SmtoolLogdataTest, ExportImportExportGivesTheSameBytes) {
  MakeSiteA();
  auto first = Run({"export", home / "A", "--from", "2024-02-29", "--to", "2024-03-02", "--out", home / "a.csv"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // The import takes its series from the export's header; stderr reports only the new site's
  // airspace.
  auto import = Run({"import-csv", home / "a.csv", home / "B"});
  ASSERT_EQ(import.exit_code, 0) << import.err;
  // Nothing on how the export was read; only what the new site's airspace shows.
  EXPECT_EQ(import.err,
            "airspace B: report columns and chart lines for Fan, Water\n"
            "left out of the airspace (a name expressions cannot read, or past 28 columns): Temp In\n");
  auto again = Run({"export", home / "B", "--from", "2024-02-29", "--to", "2024-03-02"});
  ASSERT_EQ(again.exit_code, 0) << again.err;
  // Re-exporting B to stdout gives the first export byte for byte, so nothing was lost in the
  // round trip.
  EXPECT_EQ(again.out, test::Slurp(home / "a.csv"));
  // (00:00, 00:15]: Temp has no 00:15 record, so its 00:10 value.
  EXPECT_NE(again.out.find("\r\n2024-03-01,00:15:00,1E-5,3,\r\n"), std::string::npos);
  EXPECT_NE(again.out.find(",1E20,"), std::string::npos);
  // No row dated 03-03 appears, although the last record is 03-02 23:55.
  EXPECT_EQ(again.out.find("\r\n2024-03-03,"), std::string::npos);

  // Chosen series at every record, with the site column, which the import skips.
  std::vector<std::string> options{"--from", "2024-03-01", "--to", "2024-03-02", "--interval", "300",
                                   "--series", "fan,temp in", "--site-column"};
  auto with_site = [&](const std::string& site) {
    std::vector<std::string> args{"export", home / site};
    args.insert(args.end(), options.begin(), options.end());
    return Run(args);
  };
  auto a5 = with_site("A");
  // The SITE column follows TIME. Series come in catalogue order, Temp In before Fan, whatever
  // order --series lists them in, and names match without case.
  EXPECT_EQ(a5.out.rfind("DATE,TIME,SITE,Temp In,Fan\r\n2024-03-01,00:00:00,A,21.3,\r\n", 0), 0u);
  home.Write("a5.csv", a5.out);
  ASSERT_EQ(Run({"import-csv", home / "a5.csv", home / "D"}).exit_code, 0);
  // Once its site column is swapped back, D's export equals A's.
  EXPECT_EQ(ReplaceAll(with_site("D").out, ",D,", ",A,"), a5.out);
}

TEST_F(SmtoolLogdataTest, RoundTripInTheLoggersLocalTime) {
  MakeSiteA(2);
  ASSERT_EQ(Run({"settings", "UseLogTime", "true"}).exit_code, 0);
  auto span = Run({"span", home / "A"});
  // With UseLogTime on, the logger's +2 hours shows: 00:00 UTC reads 02:00, and 23:55 reads 01:55
  // the next day.
  EXPECT_EQ(span.out, "start,end\n2024-03-01 02:00:00,2024-03-03 01:55:00\n");
  Run({"export", home / "A", "--from", "2024-03-01", "--to", "2024-03-03", "--out", home / "a.csv"});
  // --utc-offset 2 turns the local times back to UTC, so the first file is named for 03-01 00:00
  // under ProcID Bee.
  auto import = Run({"import-csv", home / "a.csv", home / "B", "--utc-offset", "2", "--procid", "Bee"});
  ASSERT_EQ(import.exit_code, 0) << import.err;
  EXPECT_TRUE(FileExists(home / "B/Bee-2024-03-01-0000.smd"));
  auto again = Run({"export", home / "B", "--from", "2024-03-01", "--to", "2024-03-03"});
  EXPECT_EQ(again.out, test::Slurp(home / "a.csv"));
}

TEST_F(SmtoolLogdataTest, CatalogAndSpan) {
  MakeSiteA();
  auto catalog = Run({"catalog", home / "A"});
  EXPECT_EQ(catalog.exit_code, 0);
  // A name containing a space is quoted.
  EXPECT_EQ(catalog.out, "index,name,id,kind\n0,\"Temp In\",T1,A\n1,Fan,F1,ST\n2,Water,W1,OO\n");
  EXPECT_EQ(Run({"span", home / "A"}).out, "start,end\n2024-03-01 00:00:00,2024-03-02 23:55:00\n");

  // A damaged last day is reported on standard error; the day before stands.
  const std::string last = home / ("A/" + DataFileName("A", Utc(2024, 3, 2)));
  // Cutting the last day's file to 100 bytes drops that day from the span; the error goes to
  // stderr with the file's path.
  WriteFileAtomically(last, ReadFileBytes(last).substr(0, 100));
  auto span = Run({"span", home / "A"});
  EXPECT_EQ(span.out, "start,end\n2024-03-01 00:00:00,2024-03-01 23:55:00\n");
  EXPECT_EQ(span.err, "smtool: " + last + ": truncated\n");
}

TEST_F(SmtoolLogdataTest, ImportNamesTheBadLineAndWritesNothing) {
  const std::string csv = home.Write("in.csv", "DATE,TIME,Temp\r\n2024-03-01,00:15,21.3\r\n2024-03-01,00:30\r\n");
  auto bad = Run({"import-csv", csv, home / "C", "--kind", "Temp=0x30"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.err, "smtool: " + csv + ":3: expected 3 fields, found 2\n");
  EXPECT_FALSE(DirectoryExists(home / "C"));

  home.Write("in.csv", "DATE,TIME,Temp\r\n2024-03-01,00:15,21.3\r\n");
  // A kind of 300 is refused as an option (exit 2); 0x30 is accepted.
  EXPECT_EQ(Run({"import-csv", csv, home / "C", "--kind", "Temp=300"}).exit_code, 2);
  EXPECT_EQ(Run({"import-csv", csv, home / "C", "--kind", "Temp=0x30"}).exit_code, 0);
  EXPECT_EQ(Run({"catalog", home / "C"}).out, "index,name,id,kind\n0,Temp,Temp,A\n");
  // Importing into the existing C under another ProcID is refused because site.ini already names
  // C.
  auto clash = Run({"import-csv", csv, home / "C", "--procid", "Other"});
  EXPECT_EQ(clash.exit_code, 1);
  EXPECT_EQ(clash.err, "smtool: site.ini names ProcID C, not Other\n");
}

TEST_F(SmtoolLogdataTest, ImportSaysTheLayoutItFoundAndTakesItsOptions) {
  const std::string csv = home.Write("weather.csv",
                                     "Zeitpunkt|wetter|Temp|Hum\r\n02/01/2010 01:00|Regen|21.5|60\r\n"
                                     "02/01/2010 13:30|Sonne|22|\r\n");
  // A file of '|' fields with slash dates is refused (exit 2) both when only the delimiter is
  // given and when the date format is wrong.
  auto run = Run({"import-csv", csv, home / "W", "--delimiter", "|"});
  EXPECT_EQ(run.exit_code, 2);
  run = Run({"import-csv", csv, home / "W", "--date-format", "dd-mm-yyyy"});
  EXPECT_EQ(run.exit_code, 2);
  home.Write("weather.csv", "Zeitpunkt\twetter\tTemp\tHum\r\n02/01/2010 01:00\tRegen\t21,5\t60\r\n"
                            "02/01/2010 13:30\tSonne\t22\t\r\n");
  // The tab-separated file imports with decimal commas and Hum skipped; the text column wetter is
  // left out by itself.
  run = Run({"import-csv", csv, home / "W", "--date-format", "dd/mm/yyyy", "--decimal", ",", "--skip", "Hum",
             "--kind", "Temp=0x30"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "time: column Zeitpunkt, dd/mm/yyyy; delimiter tab; decimal ','; 1 series; "
            "1 text column left out: wetter; 2 records of 1 series (1 new), 2010-01-02 01:00:00 to "
            "2010-01-02 13:30:00 UTC; 0 duplicate timestamps merged\n"
            "airspace W: report columns and chart lines for Temp\n");
  auto hours = Run({"export", home / "W", "--from", "2010-01-02", "--to", "2010-01-02", "--interval", "3600"}).out;
  EXPECT_EQ(hours.rfind("DATE,TIME,Temp\r\n", 0), 0u);
  EXPECT_NE(hours.find("\r\n2010-01-02,01:00:00,21.5\r\n"), std::string::npos);
  // Rows cover (previous, time], so the 13:30 record fills the 14:00 row.
  EXPECT_NE(hours.find("\r\n2010-01-02,14:00:00,22\r\n"), std::string::npos);
}

// A controller's file as it comes, no options: every numeric record kept.
TEST_F(SmtoolLogdataTest, ImportOfAControllersFileKeepsEveryNumericRecord) {
  std::string text = "Datum;Uhrzeit;Temp;RH;Zustand;Wind\r\n";
  for (int k = 0; k < 288; ++k) {
    char line[96];
    // k % 50 == 7 gives NA at k = 7, 57, 107, 157, 207 and 257. RH is "-" where k % 3 == 0, which
    // is 96 lines, 57 and 207 among them. Those two lines hold no value, so they are dropped: 4 NA
    // cells, 94 "-" cells and 286 records remain. Wind is always NA.
    std::snprintf(line, sizeof line, "01.03.2024;%02d:%02d;%s;%s;%s;NA\r\n", k / 12, k % 12 * 5,
                  k % 50 == 7 ? "NA" : (std::to_string(k / 10) + "." + std::to_string(k % 10)).c_str(),
                  k % 3 ? std::to_string(50 + k % 20).c_str() : "-", k % 2 ? "Lüfter an" : "aus");
    text += line;
  }
  const std::string csv = home.Write("controller.csv", text);
  // Lines 57 and 207 hold no value at all: no record.
  auto run = Run({"import-csv", csv, home / "Stall"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "time: columns Datum and Uhrzeit, dd.mm.yyyy; delimiter ';'; decimal '.'; 2 series; "
            "1 text column left out: Zustand; 286 records of 2 series (2 new), 2024-03-01 00:00:00 to "
            "2024-03-01 23:55:00 UTC; 0 duplicate timestamps merged; 98 cells without a value skipped "
            "(4 \"NA\", 94 \"-\"); 2 lines without any value skipped\n"
            "column \"Wind\" left out: it holds no values\n"
            "airspace Stall: report columns and chart lines for Temp, RH\n");
  auto out = Run({"export", home / "Stall", "--from", "2024-03-01", "--to", "2024-03-01", "--interval", "300"}).out;
  // k = 0 has RH "-", so its cell is empty. k = 1 gives Temp 0.1 and RH 50 + 1 = 51.
  EXPECT_EQ(out.rfind("DATE,TIME,Temp,RH\r\n2024-03-01,00:00:00,0,\r\n2024-03-01,00:05:00,0.1,51\r\n", 0), 0u);
  EXPECT_NE(out.find("\r\n2024-03-01,00:35:00,,57\r\n"), std::string::npos);  // k = 7: Temp NA
  // k = 287: Temp 28.7, and RH is 50 + 287 % 20 = 57, since 287 % 3 is not 0.
  EXPECT_NE(out.find("\r\n2024-03-01,23:55:00,28.7,57\r\n"), std::string::npos);
}

// Local times of a zone: the repeated hour of autumn stays two hours.
TEST_F(SmtoolLogdataTest, ImportTakesLocalTimesOfAZoneToUtc) {
  std::string text = "Datum;Uhrzeit;Temp\n";
  // Local times across the autumn change: 02:00 and 02:30 occur twice, the first pair in CEST, the
  // second in CET.
  const char* local[] = {"23:00", "23:30", "00:00", "00:30", "01:00", "01:30", "02:00", "02:30", "02:00", "02:30",
                         "03:00", "03:30", "04:00", "04:30", "05:00", "05:30", "06:00", "06:30", "07:00", "07:30"};
  for (int k = 0; k < 20; ++k)
    text += std::string(k < 2 ? "26" : "27") + ".10.2024;" + local[k] + ";" + std::to_string(k) + "\n";
  const std::string csv = home.Write("berlin.csv", text);
  auto run = Run({"import-csv", csv, home / "B", "--time-zone", "Europe/Berlin"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // 26.10 23:00 CEST is 21:00 UTC, and 27.10 07:30 CET is 06:30 UTC.
  EXPECT_NE(run.err.find("; 20 records of 1 series (1 new), 2024-10-26 21:00:00 to 2024-10-27 06:30:00 UTC "
                         "(local times of Europe/Berlin); 0 duplicate timestamps merged\n"),
            std::string::npos)
      << run.err;
  auto out = Run({"export", home / "B", "--from", "2024-10-27", "--to", "2024-10-27", "--interval", "1800"}).out;
  // 02:00 and 02:30 CEST are 00:00 and 00:30 UTC, the same times CET 01:00 and 01:30.
  EXPECT_NE(out.find("\r\n2024-10-27,00:00:00,6\r\n2024-10-27,00:30:00,7\r\n2024-10-27,01:00:00,8\r\n"
                     "2024-10-27,01:30:00,9\r\n2024-10-27,02:00:00,10\r\n"),
            std::string::npos)
      << out;
  // An unknown zone is a data refusal (exit 1) with a hint naming the expected form.
  auto unknown = Run({"import-csv", csv, home / "C", "--time-zone", "Mars/Olympus"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "smtool: unknown time zone \"Mars/Olympus\" (an IANA name such as Europe/Berlin)\n");
}

TEST_F(SmtoolLogdataTest, ExportUsageAndErrors) {
  MakeSiteA();
  // A missing --from, a malformed date and a zero interval are usage errors (exit 2); an unknown
  // series exits 1.
  EXPECT_EQ(Run({"export", home / "A", "--to", "2024-03-01"}).exit_code, 2);
  EXPECT_EQ(Run({"export", home / "A", "--from", "1.3.2024x", "--to", "2024-03-01"}).exit_code, 2);
  EXPECT_EQ(Run({"export", home / "A", "--from", "2024-03-01", "--to", "2024-03-01", "--interval", "0"}).exit_code, 2);
  auto unknown = Run({"export", home / "A", "--from", "2024-03-01", "--to", "2024-03-01", "--series", "Heat"});
  EXPECT_EQ(unknown.exit_code, 1);
  EXPECT_EQ(unknown.err, "smtool: unknown series \"Heat\"\n");
  auto missing = Run({"catalog", home / "nowhere"});
  EXPECT_EQ(missing.err, "smtool: No site.ini file found\n");
}

}  // namespace
}  // namespace sm
