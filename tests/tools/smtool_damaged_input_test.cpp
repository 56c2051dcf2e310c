// Hostile and damaged input through smtool: names with paths, numbers that
// are not finite, control bytes, writers racing, model files that do not
// read, dates before the day count's origin.
#include <gtest/gtest.h>

#include <thread>

#include "core/files.h"
#include "core/formats.h"
#include "logdata/csv_import.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Runs the built smtool binary with an environment made from this test's private home, so every
// file a run reads or writes is kept under that TempDir.
class SmtoolDamagedInputTest : public ::testing::Test {
 protected:
  test::ToolResult Run(std::vector<std::string> args) {
    return test::RunProgram(SMTOOL_PATH, args, test::PrivateHomeEnvironment(home.path()));
  }
  // Quarter-hourly records of one series over `days` days from 2026-01-01.
  std::string Csv(const std::string& series, int days, int value) {
    // Each row's value is value + d, so each day holds one constant: Csv("T", 4, 10) gives 10 on
    // the first day and 13 on the fourth.
    std::string csv = "DATE,TIME," + series + "\r\n";
    for (int d = 0; d < days; ++d)
      for (int q = 0; q < 96; ++q)
        csv += FormatDateTime("yyyy-mm-dd,hh:nn", EncodeDate(2026, 1, 1) + d + q / 96.0, FixedFormats()) + "," +
               std::to_string(value + d) + "\r\n";
    return csv;
  }
  // Each text imported into `site` is refused, the message naming the file.
  struct Refused {
    std::string text, message;
  };
  void ExpectRefused(const std::vector<Refused>& cases, const std::string& site) {
    for (const Refused& c : cases) {
      // Every case overwrites the same bad.csv, so the expected stderr line is built from that one
      // path. Each case must exit 1 and print exactly that line.
      const std::string bad = home.Write("bad.csv", c.text);
      auto run = Run({"import-csv", bad, site});
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.err, "smtool: " + bad + c.message + "\n");
    }
  }
  test::TempDir home;
};

TEST_F(SmtoolDamagedInputTest, AProcIdIsAPlainFileName) {
  const std::string csv = home.Write("in.csv", Csv("T", 1, 1));
  // The --procid "../../X" is refused before the site folder is made.
  auto given = Run({"import-csv", csv, home / "sites/F", "--procid", "../../X"});
  EXPECT_EQ(given.exit_code, 1);
  EXPECT_EQ(given.err, "smtool: the ProcID \"../../X\" is not a plain file name\n");
  EXPECT_FALSE(DirectoryExists(home / "sites/F"));
  home.Write("sites/G/site.ini", "[Site]\r\nProcID=../../X\r\n");
  // A ProcID stored in site.ini is checked as strictly as one given on the command line, and the
  // error names the ini file and its section.
  auto stored = Run({"import-csv", csv, home / "sites/G"});
  EXPECT_EQ(stored.exit_code, 1);
  EXPECT_EQ(stored.err,
            "smtool: " + home / "sites/G/site.ini" + ": [Site] ProcID \"../../X\" is not a plain file name\n");
  EXPECT_EQ(Run({"catalog", home / "sites/G"}).exit_code, 1);
  // No file may appear where ../../X would have led.
  EXPECT_TRUE(ListFiles(home.path(), "X*").empty());
  EXPECT_FALSE(FileExists(home / "X.ste"));
}

TEST_F(SmtoolDamagedInputTest, ControlCharactersFromFilesReachTheTerminalEscaped) {
  home.Write("E/site.ini", "[Site]\r\nProcID=E\r\n");
  home.Write("E/E.ste", "Series,\"Temp\x1b[2J\",T,0x30,C\r\n\"Bogus\a\",1\r\n");
  auto catalog = Run({"catalog", home / "E"});
  EXPECT_EQ(catalog.out, "index,name,id,kind\n0,\"Temp\\x1B[2J\",T,A\n");
  EXPECT_EQ(catalog.err, "smtool: " + home / "E/E.ste" + ":2: unknown entry \"Bogus\\x07\"\n");
}

TEST_F(SmtoolDamagedInputTest, ImportRefusesNonFiniteNumbersAndControlBytesNamingFileAndLine) {
  const std::string csv = home.Write("in.csv", Csv("T", 1, 1));
  // A non-finite --utc-offset is a usage error with exit code 2, not the data error with exit code
  // 1.
  EXPECT_EQ(Run({"import-csv", csv, home / "S", "--utc-offset", "nan"}).exit_code, 2);
  ExpectRefused({
      {std::string("DATE,TIME,T\r\n2026-01-01,00:15,1\r\n2026-01-01\0,00:30,2\r\n", 48),
       ":3: control character \\x00 in the line"},
      {"DATE,TIME,T\r\n2026-01-01,00:15,nan\r\n", ":2: bad number \"nan\" in column \"T\""},
      {"DATE,TIME,T\r\n2026-01-01,00:15,1e308\r\n", ":2: bad number \"1e308\" in column \"T\""},
      {"DATE,TIME,T\r\n\r\n1850-01-01,00:15,1\r\n", ":3: record time out of range"},
      {"DATE,TIME,T,t\r\n2026-01-01,00:15,1,2\r\n", ":1: columns T and t are the same series"},
  }, home / "S");
  // None of the refused imports leaves a site description behind.
  EXPECT_FALSE(FileExists(home / "S/S.ste"));
}

// Headers far past any logger's are refused at once, and long ones that
// are not are checked in linear time (a duplicate found by hashing).
TEST_F(SmtoolDamagedInputTest, HeadersOfVeryManyColumnsAreAnsweredAtOnce) {
  // columns(n, last) gives DATE, TIME, n - 1 C columns and last, which is n + 2 columns;
  // columns(100000, "X") gives the 100002 in the expected message.
  auto columns = [](size_t n, const std::string& last) {
    std::string header = "DATE,TIME", line = "2026-01-01,00:15";
    for (size_t k = 0; k + 1 < n; ++k) header += ",C" + std::to_string(k), line += ",1";
    return header + "," + last + "\r\n" + line + ",1\r\n";
  };
  ExpectRefused({
      {columns(100000, "X"), ":1: the header has 100002 columns; at most 65536 are read"},
      {"DATE,TIME," + std::string(size_t{1} << 20, 'L') + "\r\n",
       ":1: the header line is 1048586 bytes long; at most 1048576 are read"},
      {columns(60000, "C0"), ":1: series \"C0\" appears twice"},
      {columns(60000, "c0"), ":1: columns C0 and c0 are the same series"},
  }, home / "W");
  EXPECT_FALSE(FileExists(home / "W/W.ste"));
}

// A damaged day file costs its rows; export and report write what they
// can, name the file and exit 1 so that a script can tell.
TEST_F(SmtoolDamagedInputTest, ExportAndReportOfADamagedDayExitOneNamingTheFile) {
  // Four days of data make four day files, one per day.
  ImportCsvFile(home.Write("in.csv", Csv("T", 4, 10)), home / "Farm", CsvImportOptions{});
  home.Write("Farm/site.ini", "[Site]\r\nProcID=Farm\r\nReportCols=Temp\r\n[Airspaces]\r\n1=House(H1)\r\n"
                              "[Report Columns]\r\nTemp=@AVE(T)[1,C,,,,TModel]\r\n");
  const std::vector<std::string> days = ListFiles(home / "Farm", "Farm-*.smd");
  ASSERT_EQ(days.size(), 4u);
  const std::string damaged = home / "Farm" + "/" + days[1];
  std::string bytes = test::Slurp(damaged);
  // Flipping bits in the middle byte damages the second day's file without changing its size.
  bytes[bytes.size() / 2] ^= 0x5a;
  home.Write("Farm/" + days[1], bytes);

  // Export and report must behave the same on the damaged day.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"export", home / "Farm", "--from", "2026-01-01", "--to", "2026-01-04"},
        std::vector<std::string>{"report", home / "Farm"}}) {
    SCOPED_TRACE(args[0]);
    auto run = Run(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("smtool: " + damaged + ": damaged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("smtool: the output lacks what 1 damaged file holds (" + damaged), std::string::npos)
        << run.err;
    // Rows from the undamaged days are still written.
    EXPECT_FALSE(run.out.empty());  // what could be read is written
  }
  // Days that do not touch the damaged file export as always.
  auto good = Run({"export", home / "Farm", "--from", "2026-01-04", "--to", "2026-01-04"});
  EXPECT_EQ(good.exit_code, 0) << good.err;
}

TEST_F(SmtoolDamagedInputTest, TwoImportsAtOnceKeepEachOthersData) {
  // Each import adds its own series; without the site lock the description
  // would list one import's series and the data files hold the other's.
  for (int round = 0; round < 3; ++round) {
    const std::string site = home / ("sites/R" + std::to_string(round));
    const std::string a = home.Write("a.csv", Csv("A", 20, 1)), b = home.Write("b.csv", Csv("B", 20, 100));
    test::ToolResult first, second;
    // One import runs on the thread while the other runs on this one; join comes before either
    // result is read.
    std::thread t([&] { first = Run({"import-csv", a, site, "--procid", "R"}); });
    second = Run({"import-csv", b, site, "--procid", "R"});
    t.join();
    ASSERT_EQ(first.exit_code, 0) << first.err;
    ASSERT_EQ(second.exit_code, 0) << second.err;
    auto catalog = Run({"catalog", site});
    // The series order depends on which import took the site first, so either order is accepted.
    EXPECT_TRUE(catalog.out == "index,name,id,kind\n0,A,A,N\n1,B,B,N\n" ||
                catalog.out == "index,name,id,kind\n0,B,B,N\n1,A,A,N\n")
        << catalog.out;
    auto last = Run({"export", site, "--from", "2026-01-20", "--to", "2026-01-20", "--series", "A,B"});
    const bool a_first = catalog.out.find("0,A") != std::string::npos;
    // On 2026-01-20 (d = 19), A is 1 + 19 = 20 and B is 100 + 19 = 119. The export's columns
    // follow the catalogue order.
    EXPECT_NE(last.out.find(a_first ? "\r\n2026-01-20,23:45:00,20,119\r\n" : "\r\n2026-01-20,23:45:00,119,20\r\n"),
              std::string::npos);
  }
}

TEST_F(SmtoolDamagedInputTest, BatchAndModelCommandsThatCannotDoTheirJobExitOne) {
  ImportCsvFile(home.Write("in.csv", Csv("T", 10, 0)), home / "Farm", CsvImportOptions{});
  home.Write("Farm/site.ini", "[Site]\r\nProcID=Farm\r\nReportCols=Temp\r\n[Airspaces]\r\n1=House(H1)\r\n"
                              "[Report Columns]\r\nTemp=@AVE(T)[1,C,,,,TModel]\r\n");
  // A batch whose start is after its end is refused, and no batch file is written.
  auto reversed = Run({"batch", home / "Farm", "define", "--start", "2026-01-05", "--end", "2026-01-03"});
  EXPECT_EQ(reversed.exit_code, 1);
  EXPECT_EQ(reversed.err, "smtool: The batch start must not be later than its end\n");
  EXPECT_TRUE(ListFiles(home / "Farm/batches", "*").empty());

  // The file named is imported, not an older one of its name in mdldata.
  home.Write("Farm/mdldata/m.mdl", "Date,TModel\r\n2026-01-01,1000\r\n");
  const std::string given = home.Write("elsewhere/m.mdl", "Date,TModel\r\n2026-01-01,5\r\n");
  auto import = Run({"model", home / "Farm", "import", given});
  ASSERT_EQ(import.exit_code, 0) << import.err;
  EXPECT_NE(import.out.find("|5.00|"), std::string::npos) << import.out;
  EXPECT_EQ(test::Slurp(home / "Farm/mdldata/m.mdl"), test::Slurp(given));

  const std::string broken = home.Write("elsewhere/b.mdl", "Date,TModel\r\n2026-01-01,5\r\n2026-01-02,x\r\n");
  auto refused = Run({"model", home / "Farm", "import", broken});
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(refused.err, "smtool: " + broken + ":3: bad number \"x\"; no model data loaded\n");
  EXPECT_FALSE(FileExists(home / "Farm/mdldata/b.mdl"));
  // A model file that does not exist also exits 1.
  EXPECT_EQ(Run({"model", home / "Farm", "import", home / "elsewhere/none.mdl"}).exit_code, 1);
}

TEST_F(SmtoolDamagedInputTest, ExportDatesBeforeTheDayCountsOrigin) {
  ImportCsvFile(home.Write("in.csv", Csv("T", 1, 0)), home / "Old", CsvImportOptions{});
  // An interval of 43200 seconds is half a day, so 28 to 30 December give six rows at 00:00 and
  // 12:00. The site holds only 2026 data, so every value is empty.
  auto out = Run({"export", home / "Old", "--from", "1899-12-28", "--to", "1899-12-30", "--interval", "43200",
                  "--out", home / "old.csv"});
  ASSERT_EQ(out.exit_code, 0) << out.err;
  EXPECT_EQ(test::Slurp(home / "old.csv"),
            "DATE,TIME,T\r\n1899-12-28,00:00:00,\r\n1899-12-28,12:00:00,\r\n1899-12-29,00:00:00,\r\n"
            "1899-12-29,12:00:00,\r\n1899-12-30,00:00:00,\r\n1899-12-30,12:00:00,\r\n");
}

}  // namespace
}  // namespace sm
