// Provisioning files written as the maker delivers them and taken in as a
// start does: account and site registrations, embedded site files, files
// dropped for a site, and files that are broken or name what they may not.
#include <gtest/gtest.h>

#include "core/app_context.h"
#include "core/files.h"
#include "core/startup.h"
#include "download/crypt.h"
#include "download/provisioning_files.h"
#include "download/secure.h"
#include "site/reg_site.h"
#include "support/fake_ui_host.h"
#include "support/private_environment.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

class ProvisioningTest : public ::testing::Test {
 protected:
  ProvisioningTest() : clock(EncodeDateTime(2026, 12, 11, 8, 0, 0)), ctx(ui, clock, test::PrivateEnvironment(home)) {
    StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
    // Only these two folders are made; the main log folder and the site folders are left for
    // provisioning to create.
    CreateDirectories(ctx.folders.program);
    CreateDirectories(ctx.folders.desktop_data);
  }
  std::string Main() const { return ctx.folders.main_log_dir; }
  TIniReg Entry(const std::string& name) const { return TIniReg(ctx.env.registry_path, "Sites\\" + name); }
  // Enciphers the record with the provisioning key into the program folder; the returned path lets
  // a test check whether the file was taken in and deleted or kept.
  std::string DropInit(const InitFile& init) {
    const std::string path = ctx.folders.program + kInitFileName;
    WriteFileAtomically(path, TCrypt(kProvisioningKey).EncryptBytes(InitFileBytes(init)));
    return path;
  }

  // Members are built in declaration order, so home, ui and clock must stay above ctx, which is
  // given them in the constructor.
  test::TempDir home;
  test::FakeUiHost ui;
  FixedClock clock;
  AppContext ctx;
};

TEST_F(ProvisioningTest, InitFileSetsTheAccountAndRegistersTheSites) {
  // Each test gets a fresh temporary home, a fake UI that records messages and a fixed clock, and
  // builds its AppContext on a private environment inside that home.
  EXPECT_EQ(TSecure(ctx).UserName, "YoegNzls");  // nothing delivered yet
  // hill is registered beforehand with a folder outside the main log folder, to show that delivery
  // keeps that folder.
  Entry("hill").WriteString("Path", home / "elsewhere/");
  CreateDirectories(home / "elsewhere");
  // A new site, the registered one and a name with a parent step; constructing TSecure on the next
  // line is what reads and applies the file.
  const std::string file = DropInit({"farmer", "secret", {{"north", "n1", 2}, {"hill", "h1", 1}, {"../evil", "e1", 0}}});
  TSecure secure(ctx);
  EXPECT_EQ(secure.UserName, "farmer");
  EXPECT_EQ(secure.Password, "secret");
  EXPECT_EQ(ctx.Section("Settings").ReadString("UserP", ""), "secret");
  // A new site's Path is the main log folder, and its own folder is made beneath it.
  EXPECT_EQ(Entry("north").ReadString("Path", ""), Main());
  EXPECT_EQ(Entry("north").ReadInteger("ServerIndex", 0), 2);
  EXPECT_TRUE(DirectoryExists(Main() + "north"));
  // A site registered already keeps its folder; its ID and server change.
  EXPECT_EQ(Entry("hill").ReadString("Path", ""), home / "elsewhere/");
  EXPECT_EQ(Entry("hill").ReadString("SiteID", ""), "h1");
  EXPECT_TRUE(DirectoryExists(home / "elsewhere/hill"));
  // A name that would leave the folder is refused and reported.
  EXPECT_FALSE(DirectoryExists(home / "share/stallminder/evil"));
  // Exactly one message, naming the entry and the file, while the other two entries are still
  // applied.
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Refused the name \"../evil\" in " + file});
  EXPECT_TRUE(FileExists(file));  // kept: it holds a refused entry
}

// Many sites cost one write of the settings file, not one each.
TEST_F(ProvisioningTest, ManySitesAreRegisteredInOneWrite) {
  InitFile init{"farmer", "secret", {}};
  // Server indexes cycle through i % 7; for site499 that is 499 % 7 = 2, which is checked below.
  for (int i = 0; i < 500; ++i) init.sites.push_back({"site" + std::to_string(i), "i" + std::to_string(i), i % 7});
  const std::string file = DropInit(init);
  // Counted after the drop, so only what TSecure does is measured.
  const size_t writes = ctx.registry->Writes();
  TSecure secure(ctx);
  EXPECT_EQ(ctx.registry->Writes(), writes + 1);
  // Deleted once every entry was taken, unlike the earlier file that held a refused name.
  EXPECT_FALSE(FileExists(file));
  EXPECT_EQ(TIniReg(ctx.env.registry_path, "Sites").KeyNames().size(), 500u);
  EXPECT_EQ(Entry("site499").ReadString("SiteID", ""), "i499");
  EXPECT_EQ(Entry("site499").ReadInteger("ServerIndex", 0), 2);
  EXPECT_EQ(Entry("site499").ReadString("Path", ""), Main());
  EXPECT_TRUE(DirectoryExists(Main() + "site499"));
}

TEST_F(ProvisioningTest, ABrokenFileChangesNothingAndStays) {
  // Each case enciphers its plain record with the right key, so deciphering succeeds and only
  // reading the record fails.
  std::string bytes = InitFileBytes({"farmer", "secret", {{"north", "n1", 2}}});
  struct Case {
    const char* what;
    std::string plain;
  } cases[] = {
      {"record cut short", bytes.substr(0, bytes.size() - 3)},
      {"length beyond its field", std::string(1, '\x30') + bytes.substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui.messages.clear();
    const std::string path = ctx.folders.program + kInitFileName;
    WriteFileAtomically(path, TCrypt(kProvisioningKey).EncryptBytes(c.plain));
    TSecure secure(ctx);
    // The default name, an empty north section and the kept file show that nothing in the record
    // was applied.
    EXPECT_EQ(secure.UserName, "YoegNzls");
    EXPECT_TRUE(Entry("north").ValueNames().empty());
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Error occurred during processing initialization file" + path});
  }
}

TEST_F(ProvisioningTest, SiteDataFilePlacesEachFileByItsKind) {
  // A site header, then name and content pairs; the name with a parent step and the one starting
  // with a dot are refused.
  SiteDataFile data{{"west", "w1", 3},
                    {{"a.csv", "csv"}, {"b.bch", "bch"}, {"c.smc", "smc"}, {"SMT.DAT", "template"},
                     {"site.ini", "[Site]"}, {"../x.csv", "escape"}, {".hidden", "h"}}};
  const std::string path = ctx.folders.desktop_data + kSiteDataFileName;
  // Written plain, not enciphered as the init file is.
  WriteFileAtomically(path, SiteDataFileBytes(data));
  TSecure secure(ctx);
  const std::string site = Main() + "west/";
  EXPECT_EQ(test::Slurp(site + "csvdata/a.csv"), "csv");
  EXPECT_EQ(test::Slurp(site + "batches/b.bch"), "bch");
  EXPECT_EQ(test::Slurp(site + "smcdata/c.smc"), "smc");
  EXPECT_EQ(test::Slurp(Main() + "smt.dat"), "template");  // the one template, whatever the name's case
  EXPECT_FALSE(FileExists(Main() + "SMT.DAT"));
  EXPECT_EQ(test::Slurp(site + "site.ini"), "[Site]");
  EXPECT_EQ(Entry("west").ReadString("SiteID", ""), "w1");
  EXPECT_FALSE(FileExists(Main() + "x.csv"));
  EXPECT_FALSE(FileExists(site + ".hidden"));
  // One message for each refused name.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(FileExists(path));  // kept: it holds refused names
}

TEST_F(ProvisioningTest, ARefusedSiteDataFileWritesNothing) {
  const std::string good = SiteDataFileBytes({{"west", "w1", 3}, {{"a.csv", "csv"}}});
  std::string other_header = good;
  other_header[1] = 'X';
  std::string too_long = good.substr(0, good.size() - 7);  // "a.csv" length word and content rewritten
  too_long += std::string("\xb9\x88\x00\x00", 4) + "csv";  // 35,001 bytes claimed
  // Here the file lies in the main log folder, and the error message names it there.
  const std::string path = Main() + kSiteDataFileName;
  // In turn a changed header, an oversized content length and a cut-off last byte; none may leave
  // a site folder or a registry entry.
  for (const std::string& bytes : {other_header, too_long, good.substr(0, good.size() - 1)}) {
    ui.messages.clear();
    WriteFileAtomically(path, bytes);
    TSecure secure(ctx);
    EXPECT_TRUE(FileExists(path));
    EXPECT_FALSE(DirectoryExists(Main() + "west"));
    EXPECT_TRUE(Entry("west").ValueNames().empty());
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back(), "Stallminder Error occurred during processing of site data file" + path);
  }
}

TEST_F(ProvisioningTest, FilesDroppedForASiteAreTakenIntoItsFolder) {
  // north is registered with ID n1; dropped names beginning with that ID, in either case, belong
  // to it.
  CreateDirectories(Main() + "north");
  Entry("north").WriteString("Path", Main());
  Entry("north").WriteString("SiteID", "n1");
  const std::string d = ctx.folders.desktop_data;
  for (const char* name : {"n1-2004-01-15-1530.smd", "n1batch1.bch", "N1days.csv", "n1north.ste", "N1other.ste",
                           "n1site.ini", "smt.dat", "x1-2004-01-15-1530.smd"})
    WriteFileAtomically(d + name, name);
  // Creating the site object is what moves the dropped files into its folder.
  auto site = TRegSite::Create(ctx, "north");
  const std::string f = Main() + "north/";
  EXPECT_EQ(test::Slurp(f + "n1-2004-01-15-1530.smd"), "n1-2004-01-15-1530.smd");
  // The ID prefix is cut from batch and CSV names, while the data file keeps its full name.
  EXPECT_EQ(test::Slurp(f + "batches/batch1.bch"), "n1batch1.bch");
  EXPECT_EQ(test::Slurp(f + "csvdata/days.csv"), "N1days.csv");
  EXPECT_EQ(test::Slurp(f + "north.ste"), "n1north.ste");
  EXPECT_EQ(test::Slurp(f + "site.ini"), "n1site.ini");
  // The template goes to the main log folder, not to the site's.
  EXPECT_EQ(test::Slurp(Main() + "smt.dat"), "smt.dat");
  // Another site's file and a site description without the exact ID stay.
  EXPECT_EQ(ListFiles(d, "*"), (std::vector<std::string>{"N1other.ste", "x1-2004-01-15-1530.smd"}));
}

}  // namespace
}  // namespace sm
