/*
 * Exercises ListSites, which turns the registry's site entries into ListedSite records in registry
 * order and does side work while listing: moving files dropped in the desktop data folder into the
 * sites whose IDs they carry, registering a demo site when the registry is empty, turning
 * old-layout values into subkeys, storing one-time flags in a single write and converting batch
 * dates once per site. AddSite makes a folder and an entry holding Path, SiteID and ServerIndex 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/text.h"

#include "site/site_list.h"
#include "site_fixture.h"

namespace sm {
namespace {

class SiteListTest : public ::testing::Test, protected test::SiteFixture {
 protected:
  // A registered site folder below `parent`, optionally openable.
  std::string AddSite(const std::string& parent, const std::string& name, bool with_files) {
    // The folder is the entry's Path, the parent with a trailing slash, followed by the entry's
    // key name.
    std::string folder = home / (parent + "/" + name);
    CreateDirectories(folder);
    if (with_files) {
      // With files the site.ini gives ProcID P1 and Version 4 beside a P1.ste; without them
      // ListSites reports ProcID unknown, Version -1 and no site file.
      home.Write(parent + "/" + name + "/site.ini", "[Site]\r\nProcID=P1\r\nVersion=4\r\nSiteID=abc\r\n");
      home.Write(parent + "/" + name + "/P1.ste", "");
    }
    TIniReg entry = Entry(name);
    entry.WriteString("Path", home / (parent + "/"));
    entry.WriteString("SiteID", "id-" + name);
    entry.WriteInteger("ServerIndex", 2);
    return folder;
  }
};

// The desktop data folder is read once for the listing, yet each site
// still takes the files named with its ID, whatever their letter case.
TEST_F(SiteListTest, EachListedSiteTakesTheFilesDroppedForIt) {
  const std::string north = AddSite("farms", "north", false), south = AddSite("farms", "south", false);
  AddSite("farms", "west", false);
  // These IDs differ in case from the dropped names, N1 against n1-... and s2 against S2days.csv,
  // so matching must ignore case.
  Entry("north").WriteString("SiteID", "N1");
  Entry("south").WriteString("SiteID", "s2");
  const std::string d = ctx.folders.desktop_data;
  CreateDirectories(d);
  // The .smd keeps its name in the site folder, the .csv goes to csvdata with the ID removed,
  // S2days.csv becoming days.csv, and x9 matches no site and stays.
  for (const char* name : {"n1-2004-01-15-1530.smd", "S2days.csv", "x9-2004-01-15-1530.smd"})
    WriteFileAtomically(d + name, name);
  ASSERT_EQ(ListSites(ctx).size(), 3u);
  EXPECT_TRUE(FileExists(north + "/n1-2004-01-15-1530.smd"));
  EXPECT_TRUE(FileExists(south + "/csvdata/days.csv"));
  EXPECT_EQ(ListFiles(d, "*"), (std::vector<std::string>{"x9-2004-01-15-1530.smd"}));
}

TEST_F(SiteListTest, EmptyRegistryRegistersDemoSite) {
  auto sites = ListSites(ctx);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].display_name, "Demo1");
  // The demo site gets LogDir() as its Path, SiteID 1dmo and a created but empty folder, hence no
  // site file.
  EXPECT_EQ(sites[0].site->Folder, LogDir() + "Demo1");
  EXPECT_TRUE(DirectoryExists(LogDir() + "Demo1"));
  EXPECT_EQ(sites[0].site->SiteID, "1dmo");
  EXPECT_FALSE(sites[0].site->HasSiteFile);
  EXPECT_EQ(Entry("Demo1").ReadString("Path", ""), LogDir());
}

TEST_F(SiteListTest, ReadsEntriesAndSiteFiles) {
  AddSite("farms", "FARM ONE", true);
  AddSite("farms", "bare", false);
  auto sites = ListSites(ctx);
  ASSERT_EQ(sites.size(), 2u);
  const TRegSite& one = *sites[0].site;
  // The shown name is recased from the key, FARM ONE becoming Farm one.
  EXPECT_EQ(sites[0].display_name, "Farm one");  // registry order
  EXPECT_EQ(one.Folder, home / "farms/FARM ONE");
  EXPECT_EQ(one.ProcID, "P1");
  EXPECT_EQ(one.Version, 4);
  EXPECT_EQ(one.ServerIndex, 2);
  EXPECT_EQ(one.SiteID, "id-FARM ONE");
  EXPECT_TRUE(one.HasSiteFile);
  const TRegSite& bare = *sites[1].site;
  EXPECT_EQ(bare.ProcID, "unknown");
  EXPECT_EQ(bare.Version, -1);
  EXPECT_FALSE(bare.HasSiteFile);
  EXPECT_EQ(bare.ServerSlot, -1);
}

TEST_F(SiteListTest, EntriesWithoutFolderStayListedAsNotOpenable) {
  AddSite("farms", "Kept", false);
  std::string gone = AddSite("farms", "Gone", false);
  std::filesystem::remove_all(gone);  // an unplugged drive
  Entry("NoPath").WriteInteger("ServerIndex", 1);

  auto sites = ListSites(ctx);
  ASSERT_EQ(sites.size(), 3u);
  EXPECT_FALSE(sites[0].site->FolderMissing);
  const TRegSite& missing = *sites[1].site;
  EXPECT_TRUE(missing.FolderMissing);
  EXPECT_FALSE(missing.HasSiteFile);
  EXPECT_EQ(missing.SiteID, "id-Gone");
  EXPECT_EQ(missing.ServerIndex, 2);
  EXPECT_TRUE(sites[2].site->FolderMissing);
  // Nothing is deleted: the entry with its SiteID and server stays.
  EXPECT_EQ(Sites().KeyNames(), (std::vector<std::string>{"Kept", "Gone", "NoPath"}));
  EXPECT_EQ(Entry("Gone").ReadString("SiteID", ""), "id-Gone");
  EXPECT_TRUE(ui.messages.empty());
}

// The folders that hold sites are read once for the listing: a site's
// folder counts as there exactly when it is a folder by its own name.
TEST_F(SiteListTest, EachKindOfSiteFolderIsToldAsItsOwnLookWould) {
  const std::string farms = home / "farms/";
  AddSite("farms", "Plain", false);
  AddSite("elsewhere", "Target", false);
  // A symlink to a folder counts as a folder; a plain file of the site's name does not, and Other
  // is missing because only the lowercase folder exists.
  std::filesystem::create_directory_symlink(home / "elsewhere/Target", farms + "Linked");
  Entry("Linked").WriteString("Path", farms);
  home.Write("farms/AFile", "x");
  Entry("AFile").WriteString("Path", farms);
  CreateDirectories(farms + "other");
  Entry("Other").WriteString("Path", farms);  // the folder is "other"
  Entry("Away").WriteString("Path", home / "unplugged/");
  struct Case {
    const char* name;
    bool missing;
  } cases[] = {{"Plain", false}, {"Linked", false}, {"AFile", true}, {"Other", true}, {"Away", true}};
  std::vector<ListedSite> sites = ListSites(ctx);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = std::find_if(sites.begin(), sites.end(), [&](const ListedSite& s) { return s.site->Name == c.name; });
    ASSERT_NE(it, sites.end());
    EXPECT_EQ(it->site->FolderMissing, c.missing);
  }
}

TEST_F(SiteListTest, OldLayoutValuesBecomeSubkeys) {
  home.Write("Data/Farm One/site.ini", "[Site]\r\nSiteID=f1\r\n");
  // Stored by a system whose paths use backslashes.
  Sites().WriteString("whatever", ReplaceAll(home / "Data/Farm One", "/", "\\"));
  Sites().WriteString("empty", "");
  auto sites = ListSites(ctx);
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0].site->Name, "Farm One");  // the folder's case is kept
  EXPECT_EQ(sites[0].site->Path, home / "Data/");
  EXPECT_EQ(sites[0].site->SiteID, "f1");
  EXPECT_EQ(Entry("Farm One").ReadInteger("ServerIndex", -9), 0);
  EXPECT_EQ(Sites().ValueNames(), std::vector<std::string>{"empty"});
}

// Each site's one-time flag is stored, all of them in one write.
TEST_F(SiteListTest, ManySitesStoreTheirFlagsInOneWrite) {
  for (int i = 0; i < 100; ++i) AddSite("farms", "F" + std::to_string(i), true);
  // Writing the header first keeps that write out of the count, so all 100 flags must cost exactly
  // one more write.
  Sites();  // the [Sites] header, which the listing would add first
  const size_t writes = ctx.registry->Writes();
  EXPECT_EQ(ListSites(ctx).size(), 100u);
  EXPECT_EQ(ctx.registry->Writes(), writes + 1);
  for (int i : {0, 99}) EXPECT_TRUE(Entry("F" + std::to_string(i)).ReadBool("DateFormatChecked", false)) << i;
}

TEST_F(SiteListTest, DateConversionRunsOncePerSite) {
  ctx.formats.InitFormats(FormatSettings{"dd/mm/yyyy", '/', "hh:mm", "hh:mm:ss", ':', '.'});
  std::string folder = AddSite("farms", "F", false);
  home.Write("farms/F/batches/b.bch", "Date,T\r\n14/06/2003,1\r\n");
  ListSites(ctx);
  // The first listing rewrites dd/mm/yyyy dates as yyyy-mm-dd; a date written afterwards keeps its
  // local form because the conversion does not run again for this site.
  EXPECT_EQ(ReadLines(folder + "/batches/b.bch")[1], "2003-06-14,1");
  home.Write("farms/F/batches/b.bch", "Date,T\r\n15/06/2003,1\r\n");
  ListSites(ctx);
  EXPECT_EQ(ReadLines(folder + "/batches/b.bch")[1], "15/06/2003,1");
}

}  // namespace
}  // namespace sm
