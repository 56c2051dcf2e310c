/*
 * Runs the smtool binary as a child process and checks its help, version, usage errors, settings
 * and site registration through its exit codes and its stdout and stderr text. A successful run
 * exits 0, a refused value or failed operation exits 1, and a malformed command line exits 2. Each
 * test's runs share one temporary home, so a setting or site written by one run is what the next
 * run reads.
 */
#include <gtest/gtest.h>

#include "core/files.h"
#include "core/version.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// Each test gets a fresh TempDir, and Run points the child's home at it, so state carries between
// runs within a test but never between tests.
class SmtoolTest : public ::testing::Test {
 protected:
  test::TempDir home;
  test::ToolResult Run(const std::vector<std::string>& args) {
    return test::RunProgram(SMTOOL_PATH, args,
                            test::PrivateHomeEnvironment(home.path()));
  }
};

// A comparison of rfind(x, 0) with 0 checks that the output starts with x. Help and version exit
// 0, while an unknown command, surplus arguments and an unknown option all exit 2.
TEST_F(SmtoolTest, HelpVersionAndUsageErrors) {
  auto help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("settings"), std::string::npos);
  auto version = Run({"--version"});
  EXPECT_EQ(version.out, "smtool " + VersionInfoString("FileVersion") + "\n");
  auto one = Run({"help", "settings"});
  EXPECT_EQ(one.exit_code, 0);
  EXPECT_EQ(one.out.rfind("usage: smtool settings", 0), 0u);

  auto unknown = Run({"frobnicate"});
  EXPECT_EQ(unknown.exit_code, 2);
  EXPECT_EQ(unknown.err.rfind("smtool: unknown command \"frobnicate\"", 0), 0u);
  auto wrong = Run({"settings", "a", "b", "c"});
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.err.find("usage: smtool settings"), std::string::npos);
  auto bad_option = Run({"settings", "--nope"});
  EXPECT_EQ(bad_option.exit_code, 2);
}

TEST_F(SmtoolTest, SettingsReadAndWriteByName) {
  auto all = Run({"settings"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  EXPECT_EQ(all.out.rfind("name,type,value\n", 0), 0u);
  EXPECT_NE(all.out.find("\nReportInterval,integer,900\n"), std::string::npos);
  EXPECT_NE(all.out.find("\nMainLogDir,text," + home.path() + "/share/stallminder/Data\n"), std::string::npos);
  EXPECT_NE(all.out.find("\nAutoPrinter,text,\"No AutoPrinter Set\"\n"), std::string::npos);

  // The name is matched without regard to case: GMTOffset is written, and gmtoffset reads back 3.
  EXPECT_EQ(Run({"settings", "GMTOffset", "3"}).exit_code, 0);
  EXPECT_EQ(Run({"settings", "gmtoffset"}).out, "3\n");
  // A bad value for a known setting exits 1, not 2, because the command line itself is well
  // formed.
  auto bad = Run({"settings", "GMTOffset", "three"});
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_EQ(bad.err, "smtool: setting GMTOffset takes integer values, not \"three\"\n");
}

TEST_F(SmtoolTest, ASettingsFileThatCannotBeReadIsNeitherWrittenNorReportedAsChanged) {
  // A folder where the file should be cannot be read, by root either.
  ASSERT_TRUE(CreateDirectories(home / "registry.ini"));
  home.Write("registry.ini/kept", "x");
  // The write fails with exit 1, and the folder's own file still holds "x", so nothing was
  // replaced.
  auto set = Run({"settings", "Diag", "1"});
  EXPECT_EQ(set.exit_code, 1);
  EXPECT_NE(set.err.find("Cannot write the settings file " + home / "registry.ini"), std::string::npos) << set.err;
  EXPECT_NE(set.err.find("it cannot be read"), std::string::npos) << set.err;
  EXPECT_EQ(test::Slurp(home / "registry.ini/kept"), "x");
  // Reads answer the defaults and the sites are listed all the same.
  EXPECT_EQ(Run({"settings", "Diag"}).out, "0\n");
  auto sites = Run({"sites"});
  EXPECT_EQ(sites.exit_code, 0) << sites.err;
}

TEST_F(SmtoolTest, SettingsWorkWhateverFolderIsStored) {
  // A folder that disappears locks nobody out, and an empty one is refused.
  ASSERT_EQ(Run({"settings", "MainLogDir", home / "stick/Data"}).exit_code, 0);
  auto shown = Run({"settings", "MainLogDir"});
  EXPECT_EQ(shown.exit_code, 0);
  EXPECT_EQ(shown.out, home / "stick/Data" + "\n");
  // A stored folder that is missing is still printed with exit 0, and only a warning goes to
  // stderr.
  EXPECT_NE(shown.err.find("does not exist"), std::string::npos);
  auto empty = Run({"settings", "MainLogDir", ""});
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(Run({"settings", "MainLogDir", home / "Data"}).exit_code, 0);
  EXPECT_EQ(Run({"settings", "MainLogDir"}).out, home / "Data" + "\n");
  // A value of nan is refused for ViewEnd.
  EXPECT_EQ(Run({"settings", "ViewEnd", "nan"}).exit_code, 1);
}

TEST_F(SmtoolTest, DemoRegistersItsSiteAndSitesAddAndRemoveEntries) {
  // Written beside, not into, the Main Logging Directory: the site still
  // finds the template its folder's parent holds.
  ASSERT_EQ(Run({"demo", home / "farm", "--days", "3", "--end", "2026-06-30"}).exit_code, 0);
  auto listed = Run({"sites"});
  // The columns are name, folder, siteid, serverindex and openable; the generated data makes the
  // demo site openable.
  EXPECT_NE(listed.out.find("\nDemo1," + home / "farm/Demo1" + ",1dmo,0,yes\n"), std::string::npos) << listed.out;
  auto report = Run({"report", home / "farm/Demo1", "--airspace", "House 1"});
  EXPECT_EQ(report.exit_code, 0) << report.err;
  EXPECT_EQ(report.err.find("Cannot find report column"), std::string::npos) << report.err;

  EXPECT_EQ(Run({"sites", "remove", "Demo1"}).out, "removed Demo1\n");
  // Removing a name that is no longer registered exits 1.
  EXPECT_EQ(Run({"sites", "remove", "Demo1"}).exit_code, 1);
  // The doubled and trailing slashes still register the site as Demo1, and the listing below shows
  // it under home/farm/Demo1.
  EXPECT_EQ(Run({"sites", "add", home / "farm//Demo1/"}).out, "registered Demo1\n");
  EXPECT_EQ(Run({"sites", "add", home / "nowhere"}).exit_code, 1);
  // An unknown subcommand of sites is a usage error.
  EXPECT_EQ(Run({"sites", "frob", "x"}).exit_code, 2);
  listed = Run({"sites"});
  EXPECT_NE(listed.out.find("\nDemo1," + home / "farm/Demo1" + ","), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace sm
