/*
 * Tests site registration: AvailableSites lists unregistered subfolders holding a site.ini,
 * RegisterSite and CreateSite write an entry with Path and SiteID, UnregisterSite removes it, and
 * IsUsableSiteName screens names that CreateSite then refuses.
 */
#include <gtest/gtest.h>

#include "site/site_registration.h"
#include "site_fixture.h"

namespace sm {
namespace {

class SiteRegistrationTest : public ::testing::Test, protected test::SiteFixture {};

TEST_F(SiteRegistrationTest, AvailableSitesAreUnregisteredSiteFoldersComparedAfterNormalising) {
  home.Write("farms/HillTop/site.ini", "[Site]\r\nSiteID=ht7\r\n");
  home.Write("farms/Valley/site.ini", "[Site]\r\n");
  // Empty has no site.ini and file.ini is no folder, so HillTop and Valley are the only candidates
  // once bin is left out.
  home.Write("farms/bin/site.ini", "[Site]\r\n");  // never offered, whatever its case
  home.Write("farms/BIN/site.ini", "[Site]\r\n");
  home.Write("farms/Empty/readme.txt", "no site here");
  home.Write("farms/file.ini", "");
  // A registered path spelled with a doubled and a trailing slash is the same site.
  const std::vector<std::string> registered{home / "farms//Valley/"};
  EXPECT_EQ(AvailableSites(home / "farms", registered), std::vector<std::string>{home / "farms/HillTop"});
  // A trailing slash on the parent finds the same two sites; a parent that does not exist gives an
  // empty list rather than an error.
  EXPECT_EQ(AvailableSites(home / "farms/", {}).size(), 2u);
  EXPECT_TRUE(AvailableSites(home / "nowhere", {}).empty());
}

TEST_F(SiteRegistrationTest, RegisterCreateAndRemoveWriteTheRegistryEntries) {
  home.Write("farms/HillTop/site.ini", "[Site]\r\nSiteID=ht7\r\n");
  // The name returned is the folder's last part, and Path is stored as the normalised parent
  // ending in one slash.
  EXPECT_EQ(RegisterSite(ctx, home / "farms//HillTop/"), "HillTop");
  EXPECT_EQ(Entry("HillTop").ReadString("Path", ""), home / "farms/");
  EXPECT_EQ(Entry("HillTop").ReadString("SiteID", ""), "ht7");

  // A new site: its folder, a site.ini naming it, and its entry.
  const std::string north = CreateSite(ctx, home / "farms", "North");
  EXPECT_EQ(north, home / "farms/North");
  EXPECT_EQ(IniFile(north + "/site.ini").ReadString("Site", "SiteID"), "North");
  EXPECT_EQ(Entry("North").ReadString("SiteID", ""), "North");
  // An existing site.ini keeps its SiteID.
  home.Write("farms/South/site.ini", "[Site]\r\nSiteID=s9\r\n");
  CreateSite(ctx, home / "farms", "South");
  EXPECT_EQ(Entry("South").ReadString("SiteID", ""), "s9");

  // The lookup ignores case, and a second UnregisterSite returns false since the entry is already
  // gone.
  EXPECT_TRUE(IsSiteRegistered(ctx, "hilltop"));
  EXPECT_TRUE(UnregisterSite(ctx, "HillTop"));
  EXPECT_FALSE(UnregisterSite(ctx, "HillTop"));
  EXPECT_EQ(Sites().KeyNames(), (std::vector<std::string>{"North", "South"}));
}

TEST_F(SiteRegistrationTest, NamesThatCouldLeaveTheirPlaceAreRefused) {
  for (const char* bad : {"", ".hidden", "..", "a/b", "a\\b", "x]y", "[x", "tab\there"}) {
    EXPECT_FALSE(IsUsableSiteName(bad)) << bad;
    EXPECT_THROW(CreateSite(ctx, home / "farms", bad), std::exception) << bad;
  }
  EXPECT_TRUE(IsUsableSiteName("Farm One"));
  // None of the refused names left an entry behind.
  EXPECT_TRUE(Sites().KeyNames().empty());
}

}  // namespace
}  // namespace sm
