// A download that cannot write says why: the system's reason ends the
// message, whichever step failed.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/app_context.h"
#include "core/files.h"
#include "core/startup.h"
#include "download/data_file_batch.h"
#include "download/download_log.h"
#include "support/fake_ui_host.h"
#include "support/private_environment.h"
#include "support/temp_dir.h"

namespace sm {
namespace {

std::string FailureOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no failure";
}

TEST(DownloadWriteFailure, DataFilesNameTheSystemsReason) {
  test::TempDir dir;
  const std::string gone = dir / "gone";
  DataFileBatch missing_folder(gone, {});
  EXPECT_EQ(FailureOf([&] { missing_folder.Add(gone + "/a.smd", "x", [] {}); }),
            "Cannot write " + gone + "/a.smd: No such file or directory");

  DataFileBatch batch(dir.path(), {});
  batch.Add(dir / "gone/b.smd", "x", [] {});
  EXPECT_EQ(FailureOf([&] { batch.Commit(); }), "Cannot write " + dir / "gone/b.smd" + ": No such file or directory");
  EXPECT_EQ(ListFiles(dir.path(), "*").size(), 0u);  // the temporary file went with it
}

// The download's log on a full disk (a link to /dev/full).
TEST(DownloadWriteFailure, TheLogOnAFullDiskSaysSo) {
  if (!PathExists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir home;
  test::FakeUiHost ui;
  FixedClock clock(EncodeDateTime(2026, 12, 11, 8, 0, 0));
  AppContext ctx(ui, clock, test::PrivateEnvironment(home));
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
  CreateDirectories(ctx.folders.main_log_dir);
  const std::string path = ctx.folders.main_log_dir + kDownloadLogName;
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  DownloadLog log(ctx);
  EXPECT_EQ(FailureOf([&] { log.Step("Connecting"); }), "Cannot write " + path + ": No space left on device");
}

}  // namespace
}  // namespace sm
