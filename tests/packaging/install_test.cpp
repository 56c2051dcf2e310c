// The install rules: each file where a Debian system looks for it, nothing
// that points back into the build tree, and the installed programs working
// from where they were put.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/help_window.h"
#include "core/files.h"
#include "core/version.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// A fresh `cmake --install` of the build tree into a temporary prefix.
class InstalledTree : public ::testing::Test {
 protected:
  test::TempDir dir;
  const std::string prefix = dir / "usr";

  void SetUp() override {
    const auto install = test::RunProgram(SM_CMAKE, {"--install", SM_BUILD_DIR, "--prefix", prefix});
    ASSERT_EQ(install.exit_code, 0) << install.out << install.err;
  }
  std::string At(const std::string& relative) const { return prefix + "/" + relative; }
};

bool IsElf(const std::string& bytes) { return bytes.rfind("\x7f" "ELF", 0) == 0; }

// The width and height a PNG file's header gives.
std::pair<int, int> PngSize(const std::string& bytes) {
  auto big_endian = [&](size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) value = value * 256 + static_cast<unsigned char>(bytes[i]);
    return value;
  };
  if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0) return {0, 0};
  return {big_endian(16), big_endian(20)};
}

TEST_F(InstalledTree, PutsEachFileWhereADebianSystemLooksForIt) {
  for (const char* program : {"bin/stallminder", "bin/smtool", "bin/smtool-chart"})
    EXPECT_EQ(::access(At(program).c_str(), X_OK), 0) << program;
  const std::vector<std::string> files = {
      "share/applications/stallminder.desktop",
      "share/icons/hicolor/scalable/apps/stallminder.svg",
      "share/metainfo/" SM_APP_ID ".metainfo.xml",
      "share/man/man1/stallminder.1.gz",
      "share/man/man1/smtool.1.gz",
      "share/man/man1/smtool-chart.1.gz",
      "share/bash-completion/completions/smtool",
      "share/doc/stallminder/copyright",
      "share/doc/stallminder/changelog.gz",
  };
  for (const std::string& file : files) EXPECT_TRUE(FileExists(At(file))) << file;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string icon = "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/stallminder.png";
    EXPECT_EQ(PngSize(ReadFileBytes(At(icon))), std::make_pair(size, size)) << icon;
  }
  // Every help page, where the installed window looks for its help.
  for (const auto& page : std::filesystem::directory_iterator(SM_SOURCE_DIR "/docs/help")) {
    const std::string name = page.path().filename().string();
    EXPECT_EQ(ReadFileBytes(HelpFolder(At("bin/")) + name), ReadFileBytes(page.path().string())) << name;
  }
  // A page's manual is readable as installed: the same roff the build made.
  const auto page = test::RunProgram("/bin/gzip", {"-dc", At("share/man/man1/smtool.1.gz")});
  EXPECT_EQ(page.out, ReadFileBytes(SM_MANUAL_DIR "/man/smtool.1"));
}

TEST_F(InstalledTree, NothingPointsIntoTheBuildTree) {
  int programs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    const std::string bytes = ReadFileBytes(path);
    if (IsElf(bytes)) {
      ++programs;
      const auto dynamic = test::RunProgram("/usr/bin/readelf", {"--dynamic", path});
      EXPECT_EQ(dynamic.out.find("RPATH"), std::string::npos) << path;
      EXPECT_EQ(dynamic.out.find("RUNPATH"), std::string::npos) << path;
    } else {
      EXPECT_EQ(bytes.find(SM_SOURCE_DIR), std::string::npos) << path;
    }
  }
  EXPECT_EQ(programs, 3);
  const std::string entry = ReadFileBytes(At("share/applications/stallminder.desktop"));
  EXPECT_NE(entry.find("\nExec=stallminder "), std::string::npos) << entry;
}

TEST_F(InstalledTree, InstalledProgramsRunFromWhereTheyWerePut) {
  const auto env = test::PrivateHomeEnvironment(dir / "home");
  const std::string version = VersionInfoString("FileVersion");
  EXPECT_EQ(test::RunProgram(At("bin/smtool"), {"--version"}, env).out, "smtool " + version + "\n");
  EXPECT_EQ(test::RunProgram(At("bin/stallminder"), {"--version"}, env).out, "stallminder " + version + "\n");

  const auto demo = test::RunProgram(At("bin/smtool"), {"demo", dir / "data", "--days", "3"}, env);
  ASSERT_EQ(demo.exit_code, 0) << demo.err;
  EXPECT_TRUE(FileExists(dir / "data/Demo1/site.ini"));
  // smtool chart hands over to the chart program installed beside smtool.
  const auto chart = test::RunProgram(At("bin/smtool"),
                                      {"chart", dir / "data/Demo1", "--chart", "Climate", "--days", "2", "--out",
                                       dir / "chart.png", "--size", "400x300"},
                                      env);
  ASSERT_EQ(chart.exit_code, 0) << chart.err;
  EXPECT_EQ(PngSize(ReadFileBytes(dir / "chart.png")), std::make_pair(400, 300));
}

TEST(BuildTree, ProgramsFindTheirFilesWhereAnInstallationHasThem) {
  // The window program and smtool of the build tree, like installed ones,
  // look in ../share/stallminder beside their folder.
  for (const std::string program : {STALLMINDER_PATH, SMTOOL_PATH})
    EXPECT_TRUE(FileExists(HelpFolder(FolderOf(program)) + "index.html")) << program;
}

}  // namespace
}  // namespace sm
