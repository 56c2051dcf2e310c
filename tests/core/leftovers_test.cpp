// What killed writers leave carries one pattern, and the sweep takes it
// away unless it is young or locked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "core/files.h"
#include "core/folder_lock.h"
#include "core/leftovers.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

// The modification time is set to a second long past, so the sweep treats the file as old.
void MakeOld(const std::string& path) {
  struct utimbuf long_ago {1000000000, 1000000000};
  ASSERT_EQ(utime(path.c_str(), &long_ago), 0) << path;
}

// A writer killed before its rename: a child process that never commits
// nor unwinds.
std::string KilledWriterLeftover(const std::string& target) {
  // The child leaves its temporary file behind: _exit runs no destructors, so the writer neither
  // commits nor removes it.
  const pid_t child = fork();
  if (child == 0) {
    AtomicFileWriter writer(target);
    writer.Append("half of it");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Finds the temporary file that belongs to target by its name.
  const std::vector<std::string> left = ListFiles(FolderOf(target), "*");
  for (const std::string& name : left)
    if (IsTemporaryOf(name, FileNameOf(target))) return JoinPath(FolderOf(target), name);
  // An empty path means the writer left nothing behind.
  return {};
}

TEST(Leftovers, AKilledWritersFilesAndUnlockedMakingFoldersAreSweptTheRestKept) {
  test::TempDir dir;
  const std::string killed = KilledWriterLeftover(dir / "registry.ini");
  ASSERT_FALSE(killed.empty());
  EXPECT_TRUE(IsTemporaryName(FileNameOf(killed)));
  MakeOld(killed);
  // Left at its current time, so the sweep takes it for another writer's file that has just begun.
  const std::string young = KilledWriterLeftover(dir / "smt.dat");  // another writer's, just begun
  // A hidden file shaped like a temporary name but without the temporary ending.
  const std::string users = dir.Write(".notes.Ab3xYz", "the user's own hidden file");
  MakeOld(users);
  const std::string stopped = MakingFolderOf(dir / "Demo1");
  dir.Write(".Demo1.making/site.ini", "half a site");
  const std::string busy = MakingFolderOf(dir / "Demo2");
  dir.Write(".Demo2.making/site.ini", "a site being made");
  MakeOld(stopped);
  MakeOld(busy);
  // Holding this lock keeps the busy making folder from being swept, although it is old.
  FolderLock maker(busy);

  // The count is 2: the old leftover of the killed writer and the unlocked stopped folder.
  EXPECT_EQ(SweepLeftovers(dir.path(), ProgramStartTime(), /*making_folders=*/true), 2u);
  EXPECT_FALSE(PathExists(killed));
  EXPECT_FALSE(PathExists(stopped));
  EXPECT_TRUE(FileExists(young));
  EXPECT_TRUE(FileExists(users));
  EXPECT_TRUE(FileExists(busy + "/site.ini"));
  // A making folder is the site's name with a leading dot and ".making" after it.
  EXPECT_EQ(stopped, dir / ".Demo1.making");
}

TEST(Leftovers, TemporaryNamesOfLongTargetsStayWithinANameAndAreKnown) {
  // A file name of 255 characters, the most one name may have.
  const std::string target = "/x/" + std::string(255, 'n');
  const std::string temp = TemporaryTemplateOf(target);
  EXPECT_LE(FileNameOf(temp).size(), 255u);
  EXPECT_TRUE(IsTemporaryOf(FileNameOf(temp), FileNameOf(target)));
  EXPECT_FALSE(IsTemporaryOf(FileNameOf(temp), "other"));
  // Near misses: no target name, no leading dot, a five-character middle part, and no temporary
  // ending.
  for (const char* not_ours : {".smtmp", "a.123456.smtmp", ".x.12345.smtmp", ".site.ini.Ab3xYz"})
    EXPECT_FALSE(IsTemporaryName(not_ours)) << not_ours;
}

}  // namespace
}  // namespace sm
