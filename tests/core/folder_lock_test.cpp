// Writers of a site folder take turns; names from outside stay in their
// folder; a killed writer's leftovers go with the next good write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include "core/files.h"
#include "core/folder_lock.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

using namespace std::chrono_literals;

TEST(FolderLock, ASecondWriterWaitsThenHearsTheSiteIsBusy) {
  test::TempDir dir;
  {
    FolderLock first(dir.path());
    try {
      // This waits 60 ms for the held lock and then throws the busy message.
      FolderLock second(dir.path(), 60ms);
      ADD_FAILURE() << "two writers at once";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), dir.path() + " is busy: another program is writing to it; try again later");
    }
  }
  // The first lock's destructor at the end of the scope freed the folder, so a lock with no wait
  // succeeds.
  FolderLock again(dir.path(), 0ms);  // free once the first is done
}

TEST(FolderLock, AWriterWaitsForAnotherProcessToFinish) {
  test::TempDir dir;
  int ready[2];
  // The pipe makes the parent try only after the child holds the lock.
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    FolderLock held(dir.path());
    char c = 1;
    (void)!write(ready[1], &c, 1);
    usleep(200000);
    // `_exit` skips the lock's destructor, so the parent is granted the lock only because the
    // child's lock ends with its process.
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_THROW(FolderLock(dir.path(), 0ms), std::runtime_error);
  FolderLock mine(dir.path(), 5s);  // granted when the other ends
  int status = 0;
  waitpid(pid, &status, 0);
  close(ready[0]);
  close(ready[1]);
}

TEST(FolderLock, AFolderThatCannotHoldTheLockFileGivesTheReason) {
  test::TempDir dir;
  try {
    FolderLock lock(dir / "missing");
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The message names the folder and gives the system's reason.
    EXPECT_EQ(e.what(), "Cannot lock " + (dir / "missing") + ": No such file or directory");
  }
}

TEST(PlainFileNames, OnlyNamesThatStayInTheirFolder) {
  for (const char* good : {"P", "Farm 1", "H1-2024.bch", "a.b"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  // Rejected names include any "..", either slash, control characters, an embedded NUL and a
  // 256-character name.
  for (const char* bad : {"", "..", "../../X", "a/b", "a\\b", "x..y", "tab\there", "bell\a"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  EXPECT_FALSE(IsPlainFileName(std::string("nul\0x", 5)));
  EXPECT_FALSE(IsPlainFileName(std::string(256, 'a')));
}

TEST(AtomicWrite, AGoodWriteRemovesALeftoverOfAKilledWriter) {
  test::TempDir dir;
  const std::string target = dir / "site.ini";
  const std::string old_leftover = dir.Write(".site.ini.Ab3xYz", "half");
  const std::string young_leftover = dir.Write(".site.ini.Qw9rTy", "another writer's, just begun");
  const std::string other = dir.Write(".smuser.ini.Ab3xYz", "not this file's");
  // Only the two files aged this way count as old leftovers. The young one stands for a write that
  // is still in progress.
  struct utimbuf long_ago {1000000000, 1000000000};
  ASSERT_EQ(utime(old_leftover.c_str(), &long_ago), 0);
  ASSERT_EQ(utime(other.c_str(), &long_ago), 0);
  WriteFileAtomically(target, "[Site]\r\n");
  // Only an old leftover of this same target is removed. Leftovers of other files stay.
  EXPECT_FALSE(FileExists(old_leftover));
  EXPECT_TRUE(FileExists(young_leftover));
  EXPECT_TRUE(FileExists(other));
  EXPECT_EQ(test::Slurp(target), "[Site]\r\n");
}

TEST(AtomicWrite, AStreamWithoutCommitLeavesTheTargetAsItWas) {
  test::TempDir dir;
  const std::string target = dir.Write("export.csv", "old");
  {
    AtomicFileWriter writer(target);
    writer.Append("new, ");
    writer.Append("unfinished");
  }
  EXPECT_EQ(test::Slurp(target), "old");
  // Without `Commit` the destructor leaves the target alone and removes the writer's temporary
  // file.
  EXPECT_EQ(ListFiles(dir.path(), ".export.csv.*").size(), 0u);
  AtomicFileWriter writer(target);
  writer.Append("new, ");
  writer.Append("whole");
  writer.Commit();
  EXPECT_EQ(test::Slurp(target), "new, whole");
}

}  // namespace
}  // namespace sm
