/*
 * Tests TIniReg, a registry-like store of typed values kept in an INI file. Each value carries a
 * type prefix such as "sz:" or "dword:", and section names such as "Sites\\Demo1" act as keys and
 * subkeys. A RegistryFile can be shared by many TIniReg objects, and it counts its parses and
 * writes. That sharing lets these tests check that the file is read again only after it changed,
 * and that a Batch writes all of its changes at once. TIniReg objects built from a bare path stand
 * in for another program with its own reading of the file. Further tests cover typed reads,
 * deletion, broken or unwritable files, file mode and links, concurrent writers, the settings
 * table and the stored status.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/comma_text.h"
#include "core/ini_reg.h"
#include "core/settings.h"
#include "core/stored_status.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Each test gets a fresh temporary folder; the test never creates the folders above path itself.
class IniRegTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::string path = dir / "config/stallminder/registry.ini";
};

// A program's sections share one reading of the file: it is parsed again
// only when it changed on disk, by this program or another.
TEST_F(IniRegTest, ASharedFileIsReadOnceAndAgainOnlyWhenItChanges) {
  // Shared by every TIniReg below that is given file rather than path, so they all use one parsed
  // copy.
  auto file = std::make_shared<RegistryFile>(path);
  TIniReg settings(file, "Settings");
  settings.WriteInteger("X", 1);
  // Taken after the first write, so any later parse shows up as a change from this count.
  const size_t parses = file->Parses();
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(TIniReg(file, "Settings").ReadInteger("X", 0), 1);
    EXPECT_EQ(TIniReg(file, "Sites").KeyNames().size(), 0u);
  }
  settings.WriteInteger("Y", 2);  // our own write is remembered, not read back
  EXPECT_EQ(settings.ReadInteger("Y", 0), 2);
  EXPECT_EQ(file->Parses(), parses);

  // Built from the path, so it has its own copy; its write changes the file on disk behind the
  // shared one.
  TIniReg(path, "Settings").WriteInteger("X", 3);  // another program
  EXPECT_EQ(settings.ReadInteger("X", 0), 3);
  EXPECT_EQ(settings.ReadInteger("Y", 0), 2);
  // Seeing the outside change costs exactly one new parse, and the earlier own write Y survives
  // it.
  EXPECT_EQ(file->Parses(), parses + 1);
  // A change under our feet is not lost by our next write.
  TIniReg(path, "Settings").WriteInteger("Z", 4);
  settings.WriteInteger("X", 5);
  EXPECT_EQ(TIniReg(path, "Settings").ReadInteger("Z", 0), 4);
  EXPECT_EQ(TIniReg(path, "Settings").ReadInteger("X", 0), 5);
}

// A batch writes the file once for all its changes; reads see them at once,
// another program's change made meanwhile is kept, and a batch not
// committed changes nothing.
TEST_F(IniRegTest, ABatchWritesItsChangesOnceAndKeepsOthersChanges) {
  auto file = std::make_shared<RegistryFile>(path);
  TIniReg(file, "Settings").WriteInteger("Old", 1);
  // Run twice: once alone, and once with another program writing to the same file while the batch
  // is open.
  for (bool other_writes : {false, true}) {
    SCOPED_TRACE(other_writes);
    const size_t writes = file->Writes();
    {
      // Opened on the shared file, so every TIniReg given file joins this batch until it ends.
      RegistryFile::Batch batch(*file);
      for (int i = 0; i < 300; ++i) {
        TIniReg site(file, "Sites\\S" + std::to_string(i));
        site.WriteString("SiteID", (other_writes ? "b" : "a") + std::to_string(i));
        site.WriteInteger("ServerIndex", i);
      }
      // Reads inside the batch already see its uncommitted values.
      EXPECT_EQ(TIniReg(file, "Sites\\S299").ReadString("SiteID", ""), other_writes ? "b299" : "a299");
      // Not written yet.
      EXPECT_EQ(IniFile(path).ReadString("Sites\\S299", "SiteID"), other_writes ? "sz:a299" : "");
      if (other_writes) TIniReg(path, "Settings").WriteInteger("Other", 2);
      batch.Commit();
    }
    // All 600 writes of the pass reach the disk as one write.
    EXPECT_EQ(file->Writes(), writes + 1);
    TIniReg on_disk(path, "Sites\\S299");
    EXPECT_EQ(on_disk.ReadString("SiteID", ""), other_writes ? "b299" : "a299");
    // Sites lists the 300 subkeys the batch made, through a separate reading from disk.
    EXPECT_EQ(TIniReg(path, "Sites").KeyNames().size(), 300u);
    EXPECT_EQ(on_disk.ReadInteger("ServerIndex", 0), 299);
    EXPECT_EQ(TIniReg(path, "Settings").ReadInteger("Old", 0), 1);
    EXPECT_EQ(TIniReg(path, "Settings").ReadInteger("Other", 0), other_writes ? 2 : 0);
  }
  {
    // This batch is destroyed without Commit, so its write is discarded.
    RegistryFile::Batch dropped(*file);
    TIniReg(file, "Settings").WriteInteger("Old", 9);
  }
  EXPECT_EQ(TIniReg(file, "Settings").ReadInteger("Old", 0), 1);
  // Neither the shared copy nor the disk shows the discarded 9.
  EXPECT_EQ(TIniReg(path, "Settings").ReadInteger("Old", 0), 1);
}

// A pass over every entry inside a batch reads the file once and, changing
// nothing, writes nothing; a change in the pass is seen by the reads after it.
TEST_F(IniRegTest, ABatchThatOnlyReadsLooksOnceAndWritesNothing) {
  auto file = std::make_shared<RegistryFile>(path);
  TIniReg(file, "Sites");
  TIniReg(file, "Sites\\A").WriteString("SiteID", "a");
  TIniReg(file, "Sites\\B").WriteString("SiteID", "b");
  // Counts taken once the two subkeys exist on disk.
  const size_t parses = file->Parses(), writes = file->Writes();
  {
    RegistryFile::Batch batch(*file);
    // This outside change comes after the batch began, so reads inside the batch still give "a"
    // for A.
    TIniReg(path, "Sites\\A").WriteString("SiteID", "other");  // another program, after the batch began
    for (const std::string& name : TIniReg(file, "Sites").KeyNames())
      EXPECT_EQ(TIniReg(file, "Sites\\" + name).ReadString("SiteID", ""), name == "A" ? "a" : "b");
    batch.Commit();
  }
  // A batch that only read neither parses again nor writes.
  EXPECT_EQ(file->Parses(), parses);
  EXPECT_EQ(file->Writes(), writes);
  // After the batch, the shared file notices the outside change and reads "other".
  EXPECT_EQ(TIniReg(file, "Sites\\A").ReadString("SiteID", ""), "other");
  {
    RegistryFile::Batch batch(*file);
    TIniReg b(file, "Sites\\B");
    b.WriteString("SiteID", "b2");
    EXPECT_EQ(b.ReadString("SiteID", ""), "b2");
    batch.Commit();
  }
  // Committing the write to B keeps the outside value of A on disk.
  EXPECT_EQ(TIniReg(path, "Sites\\B").ReadString("SiteID", ""), "b2");
  EXPECT_EQ(TIniReg(path, "Sites\\A").ReadString("SiteID", ""), "other");
}

// Each value type is written, then read back through a second object that uses different letter
// case for the section and the name.
TEST_F(IniRegTest, ValuesKeepTheirType) {
  TIniReg reg(path, "Settings");
  reg.WriteString("Name", "a = b; c");
  reg.WriteInteger("Count", -5);
  reg.WriteBool("On", true);
  reg.WriteFloat("When", 45351.75);
  TIniReg again(path, "settings");
  EXPECT_EQ(again.ReadString("name", ""), "a = b; c");
  EXPECT_EQ(again.ReadInteger("Count", 0), -5);
  EXPECT_TRUE(again.ReadBool("On", false));
  EXPECT_EQ(again.ReadFloat("When", 0), 45351.75);
  // A value read as another type answers the default.
  EXPECT_EQ(again.ReadInteger("Name", 42), 42);
  EXPECT_EQ(again.ReadString("Count", "dflt"), "dflt");
  // It holds the server password: the user's alone.
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Only the owner may read or write the file.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(IniRegTest, SubkeysAndDeletion) {
  TIniReg site(path, "Sites\\Demo1");
  site.WriteString("Folder", "/data/demo1");
  TIniReg deep(path, "Sites\\Demo1\\Extra");
  deep.WriteInteger("X", 1);
  TIniReg(path, "Sites\\Farm2").WriteInteger("ServerIndex", 3);
  TIniReg sites(path, "Sites");
  // KeyNames lists only the direct subkeys, so Demo1\\Extra does not appear.
  EXPECT_EQ(sites.KeyNames(), (std::vector<std::string>{"Demo1", "Farm2"}));
  sites.DeleteKey("demo1");
  EXPECT_EQ(sites.KeyNames(), (std::vector<std::string>{"Farm2"}));
  EXPECT_EQ(TIniReg(path, "Sites\\Demo1").ValueNames(), std::vector<std::string>{});
  EXPECT_EQ(TIniReg(path, "Sites\\Demo1\\Extra").ReadInteger("X", 0), 0);
}

// The file holds a line with no '=', a dword that is not a number, a value with no type prefix and
// an unknown section.
TEST_F(IniRegTest, BrokenFileReadsDefaultsAndKeepsHarmlessLines) {
  test::TempDir d;
  std::string p = d.Write("registry.ini",
                          "garbage line\n[Settings]\nDiag=dword:notanumber\nGMTOffset=3\n"
                          "ReportInterval=dword:600\n[Unknown\\Section]\nX=sz:y\n");
  TIniReg reg(p, "Settings");
  StartupSettings s = StartupSettings::Read(reg);
  // Diag holds "notanumber" and GMTOffset has no type prefix, so both read as 0; only the
  // well-formed dword is taken.
  EXPECT_EQ(s.diag, 0);
  EXPECT_EQ(s.gmt_offset, 0);
  EXPECT_EQ(s.report_interval, 600);
  // A bool is stored as "dword:1", and the write must keep the lines that could not be read.
  reg.WriteBool("UseRAS", true);
  std::string text = test::Slurp(p);
  EXPECT_NE(text.find("garbage line"), std::string::npos);
  EXPECT_NE(text.find("[Unknown\\Section]"), std::string::npos);
  EXPECT_NE(text.find("UseRAS=dword:1"), std::string::npos);
}

TEST_F(IniRegTest, UnwritableFileReportsThePath) {
  // Root is not held back by folder modes, so the expected failure would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  test::TempDir d;
  std::string p = d / "ro/registry.ini";
  // A folder that no one but root can write into.
  ASSERT_EQ(::mkdir((d / "ro").c_str(), 0555), 0);
  TIniReg reg(p, "Settings");
  // A file that does not exist reads as defaults without error.
  EXPECT_EQ(reg.ReadInteger("Diag", 9), 9);
  try {
    reg.WriteInteger("Diag", 1);
    FAIL() << "write did not fail";
  } catch (const std::runtime_error& e) {
    // The error text must name the file, so the user can tell which one failed.
    EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
  }
}

// Below a plain file no folder can be created, so the write fails whatever the user.
TEST_F(IniRegTest, UnwritableFolderAsRootToo) {
  // A registry path below a plain file cannot be written even by root.
  test::TempDir d;
  d.Write("file", "x");
  std::string p = d / "file/registry.ini";
  TIniReg reg(p, "Settings");
  EXPECT_THROW(reg.WriteString("SiteName", "x"), std::runtime_error);
}

TEST_F(IniRegTest, WritesKeepMode0600AndGoThroughASymbolicLink) {
  test::TempDir d;
  std::string real = d.Write("kept/real.ini", "[Settings]\r\nDiag=dword:2\r\n");
  ::chmod(real.c_str(), 0644);
  std::string link = d / "registry.ini";
  // A relative link, as a user might set one up, pointing into kept/.
  ASSERT_EQ(::symlink("kept/real.ini", link.c_str()), 0);
  TIniReg(link, "Settings").WriteString("ProxyPwd", "secret");
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  // The write went through the link and did not replace the link with a plain file.
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // still the user's link
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(TIniReg(real, "Settings").ReadString("ProxyPwd", ""), "secret");
  // The earlier Diag value survives the write through the link.
  EXPECT_EQ(TIniReg(real, "Settings").ReadInteger("Diag", 0), 2);
}

// Two processes each write 25 values at the same time, each write through a fresh TIniReg and so a
// fresh reading.
TEST_F(IniRegTest, TwoWritersAtOnceKeepEveryValue) {
  TIniReg(path, "Settings").WriteInteger("Start", 1);
  constexpr int kWrites = 25;
  std::vector<pid_t> children;
  for (char writer : {'A', 'B'}) {
    pid_t pid = ::fork();
    if (pid == 0) {
      // Each child quits with _exit right after its writes, so gtest's exit handling does not run
      // a second time.
      for (int i = 0; i < kWrites; ++i) TIniReg(path, "Settings").WriteInteger(std::string(1, writer) + std::to_string(i), i);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
  TIniReg reg(path, "Settings");
  for (char writer : {'A', 'B'})
    for (int i = 0; i < kWrites; ++i) EXPECT_EQ(reg.ReadInteger(std::string(1, writer) + std::to_string(i), -1), i);
}

TEST_F(IniRegTest, NumbersThatAreNotFiniteAreRefused) {
  test::TempDir d;
  std::string p = d.Write("registry.ini", "[Settings]\r\nViewEnd=double:nan\r\nLeftMargin=double:inf\r\n");
  TIniReg reg(p, "Settings");
  // Stored NaN and infinity read as the defaults 7.5 and 1.
  EXPECT_EQ(reg.ReadFloat("ViewEnd", 7.5), 7.5);
  EXPECT_EQ(reg.ReadFloat("LeftMargin", 1), 1);
  // Each text names a value that is not finite; "1e999" overflows a double to infinity.
  for (const char* text : {"nan", "NaN", "inf", "-infinity", "1e999"})
    EXPECT_THROW(WriteSettingText(reg, "ViewEnd", text), std::invalid_argument) << text;
  // GMTOffset 24 is refused, as is a MainLogDir of only blanks.
  EXPECT_THROW(WriteSettingText(reg, "GMTOffset", "24"), std::invalid_argument);
  EXPECT_THROW(WriteSettingText(reg, "MainLogDir", "  "), std::invalid_argument);
  WriteSettingText(reg, "MainLogDir", "relative/Data/");
  // A relative folder is stored as absolute, based on the working folder, without its trailing
  // slash.
  EXPECT_EQ(reg.ReadString("MainLogDir", ""), std::filesystem::current_path().string() + "/relative/Data");
}

TEST_F(IniRegTest, EverySettingAnswersItsDefaultOnAFirstRun) {
  TIniReg reg(path, "Settings");
  // On an empty file every entry of the table reads as its default text, except MainLogDir, which
  // reads as the default passed in.
  for (const SettingInfo& setting : SettingsTable()) {
    std::string expected = setting.default_text;
    if (std::string(setting.name) == "MainLogDir") expected = "/default/Data";
    EXPECT_EQ(ReadSettingText(reg, setting.name, "/default/Data"), expected) << setting.name;
  }
  // The setting name is matched regardless of letter case.
  WriteSettingText(reg, "gmtoffset", "2");
  EXPECT_EQ(ReadSettingText(reg, "GMTOffset", ""), "2");
  EXPECT_THROW(WriteSettingText(reg, "GMTOffset", "two"), std::invalid_argument);
  // Text that is not a number and names not in the table are both refused.
  EXPECT_THROW(WriteSettingText(reg, "NoSuchSetting", "1"), std::invalid_argument);
  StartupSettings s = StartupSettings::Read(reg);
  EXPECT_EQ(s.nodax_exe, "\\Nodax\\NodaxXP.exe");
  EXPECT_EQ(s.auto_printer, "No AutoPrinter Set");
  EXPECT_TRUE(s.smr);
  EXPECT_TRUE(s.print_landscape);
  EXPECT_EQ(s.report_interval, 900);
}

TEST_F(IniRegTest, StoredStatusDefaultsAndChartList) {
  TIniReg reg(path, "Settings");
  TStoredStatus status;
  // 45000 is the day number used as today.
  status.Load(reg, 45000);
  // On a first run the view ends today.
  EXPECT_EQ(status.view_end, 45000);  // today on a first run
  EXPECT_EQ(status.view_days, 7);
  EXPECT_TRUE(status.show_report);
  EXPECT_FALSE(status.is_batch);
  EXPECT_TRUE(status.chart_list.empty());

  for (int i = 0; i < 25; ++i) status.chart_list.push_back("Chart " + std::to_string(i));
  // A name holding a comma and quotes must survive the comma-separated storage.
  status.chart_list[1] = "Climate, house \"A\"";
  // A negative end day must come back as is, not be replaced by today.
  status.view_end = -3;
  status.Save(reg);
  TStoredStatus back;
  back.Load(reg, 45000);
  // Of the 25 names saved, 20 come back.
  ASSERT_EQ(back.chart_list.size(), 20u);
  EXPECT_EQ(back.chart_list[1], "Climate, house \"A\"");
  EXPECT_EQ(back.chart_list[19], "Chart 19");
  EXPECT_EQ(back.view_end, -3);

  // The chosen name moves to the front and the list stays at 20.
  back.ChartChosen("chart 5");
  EXPECT_EQ(back.chart_list.front(), "chart 5");
  EXPECT_EQ(back.chart_list.size(), 20u);

  // Only what this run changed is stored: a value smtool set meanwhile stays.
  TIniReg(path, "Settings").WriteInteger("ViewDays", 30);
  back.site_name = "Farm";
  back.Save(reg);
  // Save did not overwrite ViewDays, because this run did not change it.
  EXPECT_EQ(reg.ReadInteger("ViewDays", 0), 30);
  EXPECT_EQ(reg.ReadString("SiteName", ""), "Farm");
  // The chart list is stored as comma text whose first item is the quoted chosen name.
  EXPECT_EQ(reg.ReadString("ChartList", "").rfind("\"chart 5\",", 0), 0u);
}

}  // namespace
}  // namespace sm
