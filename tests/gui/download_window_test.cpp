// The download's windows offscreen: the site selection dialog, the
// download window, and "Download data..." in the main window bringing the
// served demonstration site back into its folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>
#include <filesystem>

#include "app/download_form.h"
#include "app/fleet_sync_runner.h"
#include "app/select_download_sites_dialog.h"
#include "core/files.h"
#include "core/text.h"
#include "download/download_run.h"
#include "download/secure.h"
#include "download/server_publish.h"
#include "fleet_fixture.h"
#include "loopback_server.h"
#include "site/site_list.h"
#include "window_fixture.h"
#include "support/private_environment.h"
#include "app/prefs_dialog.h"

namespace sm {
namespace {

using namespace std::chrono_literals;

std::vector<TRegSite*> Pointers(std::vector<ListedSite>& listed) {
  std::vector<TRegSite*> sites;
  for (ListedSite& l : listed) sites.push_back(l.site.get());
  return sites;
}

std::vector<bool> Ticks(const QListWidget& list) {
  std::vector<bool> ticks;
  for (int i = 0; i < list.count(); ++i) ticks.push_back(list.item(i)->checkState() == Qt::Checked);
  return ticks;
}

// A farm's server tree of the site, served from `root`, readable with the
// default user; `template_file` may be empty.
void PublishForDefaultUser(const std::string& site, const std::string& root, const std::string& host,
                           const std::string& template_file = {}) {
  PublishOptions options;
  options.root = root;
  options.host = host;
  options.user = kDefaultUserName;
  options.password = kDefaultPassword;
  options.template_file = template_file;
  PublishSites({site}, options);
}

// Answers the site selection as a user would: every site ticked, OK.
void TickAllWhenTheSelectionOpens() {
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<TSelectDownloadSitesDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->buttAll->click();
    dialog->buttOk->click();
  });
}

TEST(SelectDownloadSitesTest, TicksAreStoredOnOkAndNothingTickedStartsNothing) {
  test::WindowFixture f;
  AppContext& ctx = f.ctx();
  CreateDirectories(ctx.folders.main_log_dir + "hill");
  TIniReg(ctx.env.registry_path, "Sites\\hill").WriteString("Path", ctx.folders.main_log_dir);
  TIniReg(ctx.env.registry_path, "Sites\\hill").WriteBool("Download", true);
  std::vector<ListedSite> listed = ListSites(ctx);
  std::vector<TRegSite*> sites = Pointers(listed);
  ASSERT_EQ(sites.size(), 2u);

  TSelectDownloadSitesDlg dialog(&f.window(), f.ui);
  EXPECT_EQ(dialog.windowTitle(), "Select Sites for Download");
  EXPECT_EQ(dialog.cbForceData->text(), "&Force Download Site Files");
  dialog.FormShow(sites);
  EXPECT_EQ(dialog.CheckListBox1->item(1)->text().toStdString(), ProperCase(sites[1]->Name));
  std::vector<bool> stored;
  for (TRegSite* s : sites) stored.push_back(s->Download);
  EXPECT_EQ(Ticks(*dialog.CheckListBox1), stored);

  dialog.buttAll->click();
  EXPECT_EQ(Ticks(*dialog.CheckListBox1), (std::vector<bool>{true, true}));
  dialog.buttNone->click();
  dialog.buttOk->click();  // nothing ticked: as Cancel, every flag cleared, and said so
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  ASSERT_FALSE(f.ui.messages.empty());
  EXPECT_EQ(f.ui.messages.back(), "Nothing selected");
  for (const char* name : {"Demo1", "hill"})
    EXPECT_FALSE(TIniReg(ctx.env.registry_path, std::string("Sites\\") + name).ReadBool("Download", true));

  // Demo1 ticked with the site files forced: its known version goes.
  const int demo = sites[0]->Name == "Demo1" ? 0 : 1;
  ASSERT_NE(sites[static_cast<size_t>(demo)]->Version, -1);
  dialog.FormShow(sites);
  dialog.CheckListBox1->item(demo)->setCheckState(Qt::Checked);
  dialog.cbForceData->setChecked(true);
  dialog.buttOk->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(sites[static_cast<size_t>(demo)]->settings->ReadBool("Download", false));
  EXPECT_FALSE(sites[static_cast<size_t>(1 - demo)]->settings->ReadBool("Download", true));
  EXPECT_EQ(sites[static_cast<size_t>(demo)]->Version, -1);

  // Cancel changes no flag.
  dialog.FormShow(sites);
  dialog.buttNone->click();
  dialog.buttCancel->click();
  EXPECT_TRUE(sites[static_cast<size_t>(demo)]->settings->ReadBool("Download", false));
}

// The run goes on a thread of its own: what it shows reaches the window,
// the window answers while the run waits, and Escape is Cancel, with the
// window staying until the run has unwound.
TEST(DownloadFormTest, ShowsTheRunFromItsThreadAndCancelReachesIt) {
  test::WindowFixture f;
  TDownloadForm form(&f.window(), false);
  EXPECT_EQ(form.windowTitle(), "Stallminder Data Download");
  std::atomic<bool> cancelled{false};
  const auto run = [&] {
    EXPECT_NE(QThread::currentThread(), form.thread());
    form.ShowMessage("Connecting to Demo1...");
    form.ShowStatus("Data file 1 of 3");
    form.ShowTransfer(true);
    form.ShowTransferSize(1000);
    form.ShowTransferred(400);
    form.StartActivity();
    // A transfer that waits until Cancel breaks it off.
    for (int i = 0; i < 2000 && !cancelled; ++i) std::this_thread::sleep_for(5ms);
    form.ShowTransfer(false);
    return std::string();  // a cancelled run ends quietly
  };
  bool checked = false;
  std::function<void()> check = [&] {
    if (form.ProgressBar1->value() != 400) return QTimer::singleShot(5, check);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.SiteLbl->text(), "Connecting to Demo1...");
    EXPECT_TRUE(form.SiteLbl->font().bold());
    EXPECT_EQ(form.StatusPanel0->text(), "Data file 1 of 3");
    EXPECT_FALSE(form.ProgressBar1->isHidden());
    EXPECT_TRUE(form.lblHTTP->isHidden());
    form.lblSpots->Advance(true);
    EXPECT_EQ(form.lblSpots->SpotPos(), 10);
    form.lblSpots->Advance(false);
    EXPECT_EQ(form.lblSpots->SpotPos(), 30);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(form.isVisible()) << "the window went before the run ended";
    checked = true;
  };
  QTimer::singleShot(0, check);
  EXPECT_TRUE(form.Execute(run, [&] { cancelled = true; }));
  EXPECT_TRUE(checked);
  EXPECT_TRUE(form.ProgressBar1->isHidden());
  EXPECT_FALSE(form.isVisible());
}

// A failed run leaves its reason in the window until the user closes it,
// whether the run tells it or throws it.
TEST(DownloadFormTest, AFailedRunStaysWithItsReasonUntilClosed) {
  test::WindowFixture f;
  TDownloadForm form(&f.window(), false);
  for (const bool thrown : {false, true}) {
    std::string shown, button;
    QTimer::singleShot(200, [&] {
      shown = form.SiteLbl->text().toStdString();
      button = form.CancelBtn->text().toStdString();
      EXPECT_TRUE(form.isVisible());
      form.CancelBtn->click();
    });
    const auto run = [&]() -> std::string {
      if (thrown) throw std::runtime_error("Cannot write /x");
      return "not up to date:\nDemo1: 2 file(s) failed";
    };
    EXPECT_FALSE(form.Execute(run, [] {}));
    EXPECT_EQ(shown, thrown ? "Download failed: Cannot write /x" : "Download failed: not up to date:\nDemo1: 2 file(s) failed");
    EXPECT_EQ(button, "Close");
    EXPECT_FALSE(form.isVisible());
  }
}

TEST(DownloadCommandTest, NoServerSetMakesNoConnection) {
  test::WindowFixture f;
  f.window().action("Download")->trigger();  // says so before any dialog
  EXPECT_EQ(f.ui.messages, std::vector<std::string>{kNoDownloadServerMessage});
  EXPECT_FALSE(FileExists(f.main_dir + "smdownload.txt"));
}

// The demonstration site served from `farm`, its folder without the data
// files the server still has; answers those files' bytes by name.
std::map<std::string, std::string> ServeTheDemoSiteItsFolderLost(test::WindowFixture& f, test::TempDir& farm,
                                                                  test::LoopbackServer& server) {
  CreateDirectories(farm / "root");
  EXPECT_TRUE(server.server().set_mount_point("/", farm / "root"));
  server.Start();
  PublishForDefaultUser(f.site_dir, farm / "root", server.HostPort());
  TIniReg settings = f.ctx().Section("Settings");
  settings.WriteString("DownloadHosts", server.HostPort());
  settings.WriteInteger("HTTPGetRetries", 0);

  EXPECT_TRUE(f.window().SelectSite("Demo1"));
  std::map<std::string, std::string> data;
  for (const std::string& name : ListFiles(f.site_dir, "*.smd")) {
    data[name] = test::Slurp(f.site_dir + "/" + name);
    DeleteFile(f.site_dir + "/" + name);
  }
  f.window().IdleUpdate();
  EXPECT_TRUE(f.window().action("Download")->isEnabled());
  return data;
}

TEST(DownloadCommandTest, DownloadDataBringsTheServedSiteIntoItsFolder) {
  test::WindowFixture f;
  test::TempDir farm;
  test::LoopbackServer server;
  const std::map<std::string, std::string> data = ServeTheDemoSiteItsFolderLost(f, farm, server);
  ASSERT_FALSE(data.empty());

  TickAllWhenTheSelectionOpens();
  f.window().action("Download")->trigger();

  for (const auto& [name, bytes] : data) EXPECT_EQ(test::Slurp(f.site_dir + "/" + name), bytes) << name;
  const std::vector<std::string> log = ReadLines(f.main_dir + "smdownload.txt");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.front().find("Initiating Download"), std::string::npos);
  EXPECT_NE(log.back().find("Disconnecting from server..."), std::string::npos);
  // The site is open again.
  EXPECT_NE(f.window().site(), nullptr);
  EXPECT_EQ(f.window().sites_combo()->currentText(), "Demo1");
}

// With "send after each download run" ticked, the sites a run brought data
// files for go to the fleet database once it has ended, beside the window.
TEST(DownloadCommandTest, TheSitesARunBroughtDataForAreSentToTheDatabaseWhenSet) {
  test::TestDatabase db;
  if (!db.available()) GTEST_SKIP() << "no PostgreSQL server: " << db.why_not();
  test::WindowFixture f;
  test::TempDir farm;
  test::LoopbackServer server;
  const std::map<std::string, std::string> data = ServeTheDemoSiteItsFolderLost(f, farm, server);
  TIniReg settings = f.ctx().Section("Settings");
  settings.WriteString("DatabaseURL", db.conninfo());
  settings.WriteBool("SyncAfterDownload", true);

  TickAllWhenTheSelectionOpens();
  f.window().action("Download")->trigger();
  ASSERT_TRUE(f.window().fleet_sync().Running());
  QElapsedTimer waited;
  waited.start();
  while (f.window().fleet_sync().Running() && waited.elapsed() < 300000) QTest::qWait(20);
  for (const std::string& message : f.ui.messages) EXPECT_EQ(message.find("database"), std::string::npos) << message;
  EXPECT_EQ(db.Query("SELECT count(*) FROM sm_synced_files").rows.at(0).at(0), std::to_string(data.size()));
  EXPECT_EQ(db.Query("SELECT DISTINCT site FROM sm_day_values").rows.at(0).at(0), "Demo1");
}

// A new user: an empty site registered, no template yet. The first start
// leads to the Preferences; the first download brings everything and the
// site opens.
TEST(DownloadCommandTest, AFirstDownloadOpensTheSiteItBrought) {
  test::TempDir farm;
  test::LoopbackServer server;
  CreateDirectories(farm / "root");
  ASSERT_TRUE(server.server().set_mount_point("/", farm / "root"));
  server.Start();
  test::WindowFixture f(FixedFormats(), [&](test::WindowFixture& fx) {
    // The farm's copy is published; the user keeps an empty folder.
    std::filesystem::rename(fx.site_dir, farm / "Demo1");
    std::filesystem::rename(fx.main_dir + "smt.dat", farm / "smt.dat");
    CreateDirectories(fx.site_dir);
    PublishForDefaultUser(farm / "Demo1", farm / "root", server.HostPort(), farm / "smt.dat");
    TIniReg settings(test::PrivateEnvironment(fx.dir).registry_path, "Settings");
    settings.WriteString("DownloadHosts", server.HostPort());
    QTimer::singleShot(0, [&fx] { fx.window().prefs_dialog().reject(); });
  });
  EXPECT_FALSE(f.window().site());
  f.ui.check_answers = {false};  // the slow-download notice
  TickAllWhenTheSelectionOpens();
  f.window().action("Download")->trigger();
  EXPECT_TRUE(FileExists(f.main_dir + "smt.dat"));
  ASSERT_NE(f.window().site(), nullptr);
  EXPECT_EQ(f.window().sites_combo()->currentText(), "Demo1");
}

}  // namespace
}  // namespace sm
