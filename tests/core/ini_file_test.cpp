#include <gtest/gtest.h>

#include "core/files.h"
#include "core/ini_file.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

TEST(IniFile, CaseInsensitiveNamesAndFileOrder) {
  IniFile ini = IniFile::FromText("; head\n[Site]\nName = Farm one\nProcID=F1\n[Airspaces]\nB=2\nA=1\n");
  EXPECT_EQ(ini.ReadString("site", "NAME"), "Farm one");
  EXPECT_EQ(ini.Keys("AIRSPACES"), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ini.ReadInteger("Airspaces", "a", 0), 1);
  EXPECT_EQ(ini.ReadInteger("Airspaces", "missing", 7), 7);
  EXPECT_EQ(ini.ReadInteger("Site", "Name", 7), 7);  // not a number
  EXPECT_TRUE(ini.SectionExists("airspaces"));
  // A name given twice: the first section answers, also after another goes.
  IniFile twice = IniFile::FromText("[A]\nk=1\n[B]\nk=2\n[a]\nk=3\n[C]\nk=4\n");
  EXPECT_EQ(twice.ReadString("a", "k"), "1");
  twice.EraseSection("b");
  EXPECT_EQ(twice.ReadString("A", "k"), "1");
  EXPECT_EQ(twice.ReadString("c", "k"), "4");
  twice.EraseSection("A");
  EXPECT_FALSE(twice.SectionExists("a"));
  twice.WriteString("B", "k", "5");
  EXPECT_EQ(twice.ToText(), "[C]\r\nk=4\r\n[B]\r\nk=5\r\n");
}

// Thousands of sections, each name given twice in another letter case:
// every one is found, the first of its name answering, as the index grows
// on reading and on writing.
TEST(IniFile, ManySectionsEachFoundFirstOfItsName) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "[Sites\\S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
  for (int i = 0; i < 3000; i += 7) text += "[SITES\\s" + std::to_string(i) + "]\nk=late\n";
  IniFile ini = IniFile::FromText(text);
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(ini.ReadString("sites\\s" + std::to_string(i), "k"), std::to_string(i));
  for (int i = 0; i < 3000; ++i) ini.WriteString("New\\N" + std::to_string(i), "k", std::to_string(i));
  for (int i = 0; i < 3000; i += 3) {
    ASSERT_EQ(ini.ReadString("new\\n" + std::to_string(i), "k"), std::to_string(i));
    ASSERT_EQ(ini.ReadString("Sites\\S" + std::to_string(i), "k"), std::to_string(i));
  }
  EXPECT_FALSE(ini.SectionExists("Sites\\S3000"));
  ini.EraseSection("sites\\s7");  // every section of the name goes
  EXPECT_FALSE(ini.SectionExists("Sites\\S7"));
  EXPECT_EQ(ini.ReadString("Sites\\S14", "k"), "14");
}

TEST(IniFile, WritesKeepOrderCommentsAndBrokenLines) {
  IniFile ini = IniFile::FromText("; keep me\n[A]\nx=1\nbroken line\n\n[B]\ny=2\n");
  ini.WriteString("a", "X", "10");
  ini.WriteString("A", "z", "3");
  ini.WriteString("C", "w", "4");
  ini.DeleteKey("B", "y");
  EXPECT_EQ(ini.ToText(), "; keep me\r\n[A]\r\nX=10\r\nbroken line\r\nz=3\r\n\r\n[B]\r\n[C]\r\nw=4\r\n");
}

TEST(IniFile, LinesNotWrittenAgainKeepTheirSpelling) {
  const std::string text = "[A]\r\nk = v\r\nx=1\r\n  y=2\r\n\r\n[B]\r\nz=\r\n";
  IniFile ini = IniFile::FromText(text);
  EXPECT_EQ(ini.ToText(), text);
  EXPECT_EQ(ini.ReadString("A", "y"), "2");
  ini.WriteString("A", "K", "w");
  EXPECT_EQ(ini.ToText(), "[A]\r\nK=w\r\nx=1\r\n  y=2\r\n\r\n[B]\r\nz=\r\n");
}

// Values rewritten many times (the stored status at each exit, a count)
// leave the other lines, the order and the copies as they were.
TEST(IniFile, ManyRewritesKeepEveryOtherLine) {
  IniFile ini = IniFile::FromText("; head\r\n[A]\r\nk = v\r\nn=0\r\n\r\n[B]\r\nz=1\r\n");
  IniFile copy;
  for (int i = 1; i <= 5000; ++i) {
    ini.WriteString("A", "n", std::string(static_cast<size_t>(i % 37), 'x') + std::to_string(i));
    ini.WriteInteger("B", "m" + std::to_string(i % 3), i);
    if (i % 2 == 0) ini.DeleteKey("B", "m0");
    if (i == 2500) copy = ini;
  }
  EXPECT_EQ(ini.ToText(), "; head\r\n[A]\r\nk = v\r\nn=" + std::string(5000 % 37, 'x') +
                              "5000\r\n\r\n[B]\r\nz=1\r\nm1=4999\r\nm2=5000\r\n");
  EXPECT_EQ(copy.ReadString("A", "n"), std::string(2500 % 37, 'x') + "2500");
  EXPECT_EQ(copy.ReadString("a", "K"), "v");
}

TEST(IniFile, SaveAndReloadThroughDisk) {
  test::TempDir dir;
  IniFile ini(dir / "site.ini");
  EXPECT_FALSE(ini.Exists());
  ini.WriteString("Site", "Name", "Farm");
  ini.WriteFloat("Site", "Lat", 52.25);
  ini.WriteBool("Site", "On", true);
  ini.Save();
  IniFile back(dir / "site.ini");
  EXPECT_TRUE(back.Exists());
  EXPECT_EQ(back.ReadString("Site", "Name"), "Farm");
  EXPECT_DOUBLE_EQ(back.ReadFloat("Site", "Lat", 0), 52.25);
  EXPECT_TRUE(back.ReadBool("Site", "On", false));
}

// A copy read earlier changes the file as it is on disk now: what others
// wrote meanwhile stays, and a file that cannot be read is left alone.
TEST(IniFile, SaveChangeKeepsWhatOthersWroteSinceTheCopyWasRead) {
  test::TempDir dir;
  const std::string path = dir.Write("site.ini", "[Site]\r\nVersion=1\r\n[House]\r\nShowBatches=0\r\n");
  IniFile loaded(path);
  dir.Write("site.ini", "[Site]\r\nVersion=2\r\n[House]\r\nShowBatches=0\r\n; by hand\r\nFloor=12\r\n");
  loaded.SaveChange([](IniFile& ini) { ini.WriteBool("House", "ShowBatches", true); });
  EXPECT_TRUE(loaded.ReadBool("House", "ShowBatches", false));
  EXPECT_EQ(test::Slurp(path), "[Site]\r\nVersion=2\r\n[House]\r\nShowBatches=1\r\n; by hand\r\nFloor=12\r\n");

  // A folder where the file should be cannot be read: nothing is written.
  ASSERT_TRUE(CreateDirectories(dir / "odd/smuser.ini"));
  IniFile odd(dir / "odd/smuser.ini");
  EXPECT_THROW(odd.SaveChange([](IniFile& ini) { ini.WriteString("A", "k", "v"); }), std::runtime_error);
  EXPECT_TRUE(DirectoryExists(dir / "odd/smuser.ini"));
}

TEST(IniFile, ReadsAnyBytesWithoutHarm) {
  std::string junk("[S]\nk=v\0al\n\xff\xfe=\x80\n", 17);
  junk += std::string(100000, 'x') + "\n[unterminated\nk2=v2";
  IniFile ini = IniFile::FromText(junk);
  EXPECT_EQ(ini.ReadString("S", "k"), std::string("v\0al", 4));
  EXPECT_EQ(ini.ReadString("S", "\xff\xfe"), "\x80");
  EXPECT_EQ(ini.ReadString("S", "k2"), "v2");  // "[unterminated" is no section header
}

}  // namespace
}  // namespace sm
