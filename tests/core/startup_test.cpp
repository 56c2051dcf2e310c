/*
 * Tests StartProgramState and ShutdownProgramState on an AppContext built from a fake UI host, a
 * fixed clock and an Environment whose paths all lie in a temporary folder. Start reads the
 * settings once and settles the Main Logging Directory, asking through the UI until an answer can
 * be used. Start also moves files dropped in the desktop data folder and sweeps leftovers of
 * killed writers. In the main role it records ProgDir and Version; in the Tool role it does not.
 * Shutdown saves the stored status and writes a closing line to the error log, and unreadable or
 * unwritable settings files are reported once and left unharmed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <utime.h>

#include "core/files.h"
#include "core/startup.h"
#include "core/version.h"
#include "support/fake_ui_host.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

class StartupTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::FakeUiHost ui;
  // The clock always gives the same moment, so Today() and the closing log line can be predicted.
  FixedClock clock{EncodeDateTime(2026, 12, 11, 8, 0, 0)};

  // Only the program and desktop folders are created; the settings, data and temp folders are left
  // for the code to make.
  Environment Env() const {
    Environment env;
    env.registry_path = dir / "config/registry.ini";
    env.data_home = dir / "share";
    env.desktop_folder = dir / "Desktop";
    env.temp_folder = dir / "tmp";
    env.program_folder = dir / "bin/";
    CreateDirectories(env.program_folder);
    CreateDirectories(env.desktop_folder);
    return env;
  }
};

TEST_F(StartupTest, FirstRunCreatesFoldersAndUsesDefaults) {
  AppContext ctx(ui, clock, Env());
  StartProgramState(ctx, FixedFormats());
  // By default the log folder lies below data_home and ends in a slash.
  EXPECT_EQ(ctx.folders.main_log_dir, dir / "share/stallminder/Data/");
  EXPECT_TRUE(DirectoryExists(ctx.folders.main_log_dir));
  EXPECT_TRUE(DirectoryExists(dir / "Desktop/orvex data"));
  EXPECT_EQ(ctx.folders.program, dir / "bin/");
  EXPECT_EQ(ctx.stored_status.view_end, ctx.Today());
  EXPECT_TRUE(ctx.version_changed);
  EXPECT_EQ(ctx.settings->ReadString("ProgDir", ""), dir / "bin/");
  EXPECT_EQ(ctx.settings->ReadString("Version", ""), VersionInfoString("FileVersion"));
  EXPECT_FALSE(ctx.global_template);
  // A first run with usable defaults asks nothing and says nothing.
  EXPECT_TRUE(ui.events.empty());

  ctx.stored_status.site_name = "Farm";
  // Saves the stored status and adds one closing line to the error log.
  ShutdownProgramState(ctx);
  EXPECT_EQ(TIniReg(ctx.env.registry_path, "Settings").ReadString("SiteName", ""), "Farm");
  std::vector<std::string> log = ReadLines(dir / "share/stallminder/Data/SMErrLog.txt");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "*** Closing: 2026-12-11 08:00:00 ***");

  AppContext second(ui, clock, Env());
  StartProgramState(second, FixedFormats());
  EXPECT_FALSE(second.version_changed);
}

TEST_F(StartupTest, DroppedFilesMoveOnlyWhenCopied) {
  Environment env = Env();
  dir.Write("Desktop/orvex data/sminit.dat", "init");
  dir.Write("Desktop/orvex data/smt.dat", "[Chart Views]\r\n");
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  // sminit.dat is copied into the program folder and then removed from the desktop.
  EXPECT_EQ(test::Slurp(dir / "bin/sminit.dat"), "init");
  EXPECT_FALSE(FileExists(dir / "Desktop/orvex data/sminit.dat"));
  EXPECT_FALSE(FileExists(dir / "Desktop/orvex data/smt.dat"));
  // smt.dat is read as the global template and its file removed.
  ASSERT_TRUE(ctx.global_template);
  EXPECT_TRUE(ctx.global_template->SectionExists("Chart Views"));

  // A program folder that cannot take the file leaves it on the desktop.
  Environment blocked = Env();
  // A program folder that does not exist cannot take the copy.
  blocked.program_folder = dir / "no/such/folder/";
  dir.Write("Desktop/orvex data/sminit.dat", "init2");
  AppContext again(ui, clock, blocked);
  StartProgramState(again, FixedFormats());
  EXPECT_TRUE(FileExists(dir / "Desktop/orvex data/sminit.dat"));
}

TEST_F(StartupTest, MissingStoredLogDirIsAskedForUntilUsableAndStoredAbsolute) {
  Environment env = Env();
  dir.Write("afile", "x");
  TIniReg(env.registry_path, "Settings").WriteString("MainLogDir", dir / "gone/deeper/Data");
  // A folder typed relative to the working folder is kept as the absolute one.
  const std::string relative = std::filesystem::relative(dir / "Mine").string() + "/";
  // The answers are, in turn, a plain file, only blanks, and a folder given relative to the
  // working folder.
  ui.input_answers = {dir / "afile", "  ", relative};
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  // The relative answer is taken as absolute: ending in a slash in memory, stored without it.
  EXPECT_EQ(ctx.folders.main_log_dir, dir / "Mine/");
  EXPECT_EQ(ctx.settings->ReadString("MainLogDir", ""), dir / "Mine");
  // One prompt for each answer: the first two are refused.
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "input: Main Logging Directory"), 3);
}

TEST_F(StartupTest, CancellingTheLogDirQuestionEndsTheStart) {
  Environment env = Env();
  dir.Write("afile", "x");
  TIniReg(env.registry_path, "Settings").WriteString("MainLogDir", dir / "afile/Data");
  // nullopt stands for the user cancelling; the second answer must never be used.
  ui.input_answers = {std::nullopt, dir / "never asked"};
  AppContext ctx(ui, clock, env);
  // The stored folder below a plain file cannot be made, so the question is asked and its cancel
  // ends the start.
  EXPECT_THROW(StartProgramState(ctx, FixedFormats()), MainLogDirCancelled);
  EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "input: Main Logging Directory"), 1);
}

TEST_F(StartupTest, StoredLogDirThatCanBeCreatedIsCreatedSilently) {
  Environment env = Env();
  // A stored folder that does not exist but can be made is made without any question.
  TIniReg(env.registry_path, "Settings").WriteString("MainLogDir", dir / "Logs");
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  EXPECT_EQ(ctx.folders.main_log_dir, dir / "Logs/");
  EXPECT_TRUE(ui.events.empty());
}

TEST_F(StartupTest, DesktopFolderThatCannotBeCreatedWarnsAndGoesOn) {
  Environment env = Env();
  dir.Write("plainfile", "x");
  // A plain file where the desktop data folder should go.
  env.desktop_folder = dir / "plainfile";
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  // The only message is this warning, and the start still settles a log folder.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"Cannot create Orvex Data directory on Desktop"}));
  EXPECT_FALSE(ctx.folders.main_log_dir.empty());
}

TEST_F(StartupTest, NoDesktopAtAllIsNoWarning) {
  Environment env = Env();
  env.desktop_folder = dir / "no-desktop-here";
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  EXPECT_TRUE(ui.messages.empty());
  // Without a desktop nothing is created there.
  EXPECT_FALSE(std::filesystem::exists(dir / "no-desktop-here"));
}

TEST_F(StartupTest, ToolRoleLeavesWindowTracesAlone) {
  Environment env = Env();
  dir.Write("Desktop/orvex data/smt.dat", "[x]\r\n");
  AppContext ctx(ui, clock, env);
  // The Tool role opens no error log, writes no ProgDir or Version and leaves dropped files where
  // they are.
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
  EXPECT_FALSE(ctx.error_log);
  EXPECT_EQ(ctx.settings->ReadString("ProgDir", "unset"), "unset");
  EXPECT_EQ(ctx.settings->ReadString("Version", "unset"), "unset");
  EXPECT_TRUE(FileExists(dir / "Desktop/orvex data/smt.dat"));
}

TEST(Version, NumberOfVersionText) {
  EXPECT_EQ(VersionNumberOf("3.0.5.2"), 3052);
  EXPECT_EQ(VersionNumberOf("3.0.5b"), -1);
  EXPECT_EQ(VersionNumberOf(""), -1);
  // The version the build states, and its number as the build spells it out.
  EXPECT_EQ(VersionInfoString("FileVersion"), SM_BUILD_VERSION);
  EXPECT_EQ(ProgramVersionNumber(), SM_BUILD_VERSION_NUMBER);
}

// A settings file the program cannot read is left alone: the program runs
// on defaults and says so once; one it cannot write is said once too.
TEST_F(StartupTest, UnreadableOrUnwritableSettingsAreSaidOnceAndNeverLost) {
  struct Case {
    const char* name;
    bool unreadable;
  } cases[] = {{"a folder where the file should be", true}, {"a file below a plain file", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeUiHost host;
    Environment env = Env();
    if (c.unreadable) {
      // The settings path itself becomes a folder.
      CreateDirectories(env.registry_path);
    } else {
      dir.Write("plain", "x");
      env.registry_path = dir / "plain/registry.ini";
    }
    AppContext ctx(host, clock, env);
    StartProgramState(ctx, FixedFormats());  // writes ProgDir and Version
    ctx.stored_status.site_name = "Farm";
    ShutdownProgramState(ctx);  // and the stored status
    ASSERT_EQ(host.messages.size(), 1u);
    // The message names the settings file.
    EXPECT_NE(host.messages[0].find(env.registry_path), std::string::npos) << host.messages[0];
    if (c.unreadable) {
      // The folder in the way is left where it is.
      EXPECT_TRUE(DirectoryExists(env.registry_path));
    }
  }
}

// Bytes that are no text (binary data, UTF-16) would be rewritten as text
// and lost: such a file is unreadable, kept byte for byte. Text in an 8-bit
// encoding is still text.
TEST_F(StartupTest, ASettingsFileThatIsNoTextIsKeptByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
    bool text;
  } cases[] = {
      {"a NUL byte", std::string("[Settings]\r\nDiag=dword:1\0\r\n", 26), false},
      {"UTF-16", std::string("\xff\xfe[\0S\0]\0\r\0\n\0", 12), false},
      {"binary", "\x89PNG\r\n\x1a\n\x01\x02\xfe\xff", false},
      {"Latin-1 text", "[Settings]\r\nSiteName=sz:M\xfchle\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeUiHost host;
    const Environment env = Env();
    dir.Write("config/registry.ini", c.bytes);
    AppContext ctx(host, clock, env);
    StartProgramState(ctx, FixedFormats());
    ShutdownProgramState(ctx);
    // Text in an 8-bit encoding loads without any message.
    if (c.text) {
      EXPECT_TRUE(host.messages.empty());
      continue;
    }
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(env.registry_path), std::string::npos) << host.messages[0];
    // A file that is no text keeps every byte through start and shutdown.
    EXPECT_EQ(test::Slurp(env.registry_path), c.bytes);
  }
}

// What writers killed in an earlier run left beside the settings and in the
// Main Logging Directory goes at the next start.
TEST_F(StartupTest, LeftoversOfKilledWritersGoAtStart) {
  const Environment env = Env();
  const std::string main_dir = dir / "share/stallminder/Data";
  const std::string leftovers[] = {
      dir.Write("config/.registry.ini.Ab3xYz.smtmp", "a 180 KB copy, once"),
      dir.Write("share/stallminder/Data/.smt.dat.Qw9rTy.smtmp", "half a template"),
      dir.Write("share/stallminder/Data/.Demo1.making/site.ini", "half a site"),
  };
  // The making folder is aged itself, not only the file inside it.
  for (const std::string& path : {leftovers[0], leftovers[1], main_dir + "/.Demo1.making"}) {
    struct utimbuf long_ago {1000000000, 1000000000};
    ASSERT_EQ(utime(path.c_str(), &long_ago), 0) << path;
  }
  AppContext ctx(ui, clock, env);
  // Even a start in the Tool role sweeps the leftovers.
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);  // which writes nothing itself
  for (const std::string& path : leftovers) EXPECT_FALSE(PathExists(path)) << path;
  EXPECT_FALSE(PathExists(main_dir + "/.Demo1.making"));
}

TEST_F(StartupTest, TheSettingsFileIsReadOnceForTheWholeStart) {
  Environment env = Env();
  TIniReg(env.registry_path, "Settings").WriteInteger("ReportInterval", 600);
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  EXPECT_EQ(ctx.startup.report_interval, 600);
  // A whole start parses the settings file only once.
  EXPECT_EQ(ctx.registry->Parses(), 1u);
}

TEST_F(StartupTest, ErrorLogEntriesReachTheFileAsTheyHappen) {
  AppContext ctx(ui, clock, Env());
  StartProgramState(ctx, FixedFormats());
  // No shutdown follows, so the line must already be in the file when ReportError returns.
  ReportError(ctx, "lost in a crash before", 100);
  // No shut-down: the entry is on disk already.
  EXPECT_EQ(ReadLines(ctx.folders.main_log_dir + "SMErrLog.txt"),
            std::vector<std::string>{"[/] {Handled} lost in a crash before"});
}

}  // namespace
}  // namespace sm
