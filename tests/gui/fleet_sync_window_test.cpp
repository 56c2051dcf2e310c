// The fleet database in the window: the Preferences' Database page and the
// sync that follows a download run, against a real PostgreSQL server.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/database_page.h"
#include "app/fleet_sync_runner.h"
#include "app/prefs_dialog.h"
#include "fleet_fixture.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

// Lets the window's events run until `done` or the time is up.
bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

class FleetWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!db.available()) GTEST_SKIP() << "no PostgreSQL server: " << db.why_not();
  }
  TestDatabase db;
};

TEST_F(FleetWindowTest, TheDatabasePageTestsTheConnectionAndKeepsNoPassword) {
  WindowFixture f;
  TPrefsDlg& d = f.window().prefs_dialog();
  d.Load();
  DatabasePage& page = *d.database;
  auto test = [&](const std::string& conninfo) {
    page.edDatabaseURL->setText(QString::fromStdString(conninfo));
    QTest::mouseClick(page.buttTest, Qt::LeftButton);
    EXPECT_FALSE(page.buttTest->isEnabled());  // it runs beside the window
    EXPECT_TRUE(WaitUntil([&] { return page.buttTest->isEnabled(); }, 20000));
    return page.lblTestResult->text().toStdString();
  };
  EXPECT_EQ(test(db.conninfo()).rfind("OK: connected to ", 0), 0u);
  EXPECT_EQ(test("host=127.0.0.1 port=1").rfind("Failed: cannot reach the database: ", 0), 0u);

  page.edDatabaseURL->setText("postgresql://adviser:secret@localhost/fleet");
  page.cbSyncAfterDownload->setChecked(true);
  d.accept();
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_NE(f.ui.messages[0].find("~/.pgpass"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(f.ctx().env.registry_path).find("secret"), std::string::npos);
  EXPECT_EQ(d.pages->currentWidget(), &page);

  page.edDatabaseURL->setText(QString::fromStdString(db.conninfo()));
  d.accept();
  EXPECT_EQ(f.ctx().Section("Settings").ReadString("DatabaseURL", ""), db.conninfo());
  EXPECT_TRUE(f.ctx().Section("Settings").ReadBool("SyncAfterDownload", false));
  d.Load();
  EXPECT_EQ(page.edDatabaseURL->text().toStdString(), db.conninfo());
  EXPECT_TRUE(page.cbSyncAfterDownload->isChecked());
}

TEST_F(FleetWindowTest, SitesThatBroughtDataAreSentWhenSetAndAFailureIsShownAndLogged) {
  WindowFixture f;
  FleetSyncRunner& sync = f.window().fleet_sync();
  TIniReg settings = f.ctx().Section("Settings");
  settings.WriteString("DatabaseURL", db.conninfo());
  EXPECT_FALSE(sync.SyncAfterDownload({"Demo1"}));  // not asked for

  settings.WriteBool("SyncAfterDownload", true);
  ASSERT_TRUE(sync.SyncAfterDownload({"Demo1"}));
  ASSERT_TRUE(WaitUntil([&] { return !sync.Running(); }, 300000));
  EXPECT_EQ(f.ui.messages, std::vector<std::string>{});
  EXPECT_EQ(db.Query("SELECT DISTINCT site FROM sm_records").rows.at(0).at(0), "Demo1");
  EXPECT_NE(db.Query("SELECT count(*) FROM sm_day_values WHERE site = 'Demo1'").rows.at(0).at(0), "0");

  settings.WriteString("DatabaseURL", "host=127.0.0.1 port=1");
  const std::string before = FolderSnapshot(f.site_dir);
  ASSERT_TRUE(sync.SyncAfterDownload({"Demo1"}));
  ASSERT_TRUE(WaitUntil([&] { return !sync.Running(); }, 20000));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].rfind("Sending to the database failed:\ncannot reach the database: ", 0), 0u)
      << f.ui.messages[0];
  EXPECT_NE(ReadFileBytes(f.main_dir + "SMErrLog.txt").find("Sending to the database failed:"), std::string::npos);
  EXPECT_EQ(FolderSnapshot(f.site_dir), before);
}

}  // namespace
}  // namespace sm::test
