// What the window has open stays whole whatever happens around it: a new
// Main Logging Directory, a click queued while a site opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <map>

#include "app/import_csv_dialog.h"
#include "app/overview_page.h"
#include "app/prefs_dialog.h"
#include "core/files.h"
#include "core/folder_lock.h"
#include "demo/demo_site.h"
#include "site/site_registration.h"
#include "site/site.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

TEST(WindowReentry, ANewMainLoggingDirectoryReopensTheSiteOnItsTemplate) {
  WindowFixture f;
  MainWindow& w = f.window();
  ASSERT_TRUE(w.site());
  ASSERT_TRUE(w.SelectAirspacePage("House 1"));
  const std::string fresh = f.dir / "Elsewhere/Data";
  QTimer::singleShot(0, [&] {
    w.prefs_dialog().edMainLogDir->setText(QString::fromStdString(fresh));
    w.prefs_dialog().accept();
  });
  w.PreferencesCommand();
  ASSERT_TRUE(w.site()) << "the site stays open";
  ASSERT_TRUE(w.site()->Template());
  EXPECT_EQ(w.site()->Template()->Path(), fresh + "/smt.dat");
  // The chart is made from the template the site now holds (the sanitizers
  // tell a read of the one Preferences let go).
  ASSERT_TRUE(w.SelectAirspacePage("House 1"));
  EXPECT_TRUE(w.SelectChartPage("Climate"));
  EXPECT_TRUE(w.current_airspace());
}

TEST(WindowReentry, AnotherChoiceQueuedWhileASiteOpensWaitsForTheOpening) {
  WindowFixture f;
  MainWindow& w = f.window();
  w.ShowOverview();
  ASSERT_FALSE(w.site());
  // A click on "All Sites" that arrives while Demo1 is being built.
  QTimer::singleShot(0, [&] { w.sites_combo()->setCurrentIndex(0); });
  ASSERT_TRUE(w.SelectSite("Demo1"));
  ASSERT_TRUE(w.site()) << "the opening finished before the click was taken";
  EXPECT_FALSE(w.site()->airspaces.empty());
  WindowFixture::Pump();
  EXPECT_FALSE(w.site()) << "then the click was answered";
  EXPECT_TRUE(w.overview_page()->isVisible());
  ASSERT_TRUE(w.SelectSite("Demo1"));
  EXPECT_TRUE(w.SelectAirspacePage("House 1"));
}

// Every file of a folder with a digest of its bytes; the writers' lock
// and the window's own column widths (smuser.ini) aside.
std::map<std::string, size_t> Files(const std::string& folder) {
  std::map<std::string, size_t> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file() && e.path().filename() != kFolderLockName && e.path().filename() != "smuser.ini")
      files[e.path().lexically_relative(folder).string()] = std::hash<std::string>{}(ReadFileBytes(e.path().string()));
  return files;
}

// Three months of minutes of two new series: a few megabytes, read in
// several blocks, so a Cancel given at the start is met before the end.
std::string LargeCsv(WindowFixture& f, const std::string& name) {
  std::string text = "Time,ImpA,ImpB\n";
  const TDateTime first = *TryStrToDate("2026-03-01", FixedFormats());
  for (int m = 0; m < 90 * 1440; ++m)
    text += FormatDateTime("yyyy-mm-dd hh:nn", first + m / 1440.0, FixedFormats()) + "," + std::to_string(m % 97) +
            ".5," + std::to_string(m % 13) + "\n";
  return f.dir.Write(name, text);
}

TEST(WindowReentry, CancelStopsAnImportWithTheSiteAsItWasAndASecondWaits) {
  WindowFixture f;
  MainWindow& w = f.window();
  ASSERT_TRUE(w.site());
  const std::string csv = LargeCsv(f, "large.csv");
  const auto before = Files(f.site_dir);
  TImportCsvDlg& d = w.import_csv_dialog();
  bool second_refused = false;
  const size_t messages_before = f.ui.messages.size();
  QTimer::singleShot(0, [&] {
    d.rbOpenSite->setChecked(true);
    d.buttImport->click();
    ASSERT_TRUE(d.Importing());
    EXPECT_FALSE(d.buttImport->isEnabled()) << "the choices hold while it runs";
    // Another import asked for meanwhile is refused, not started over the first.
    w.ImportCsvCommand(csv);
    second_refused = f.ui.messages.size() == messages_before && d.Importing() &&
                     w.status_message()->text().startsWith("An import is running");
    d.reject();
    EXPECT_TRUE(d.isVisible()) << "open until the import has stopped";
  });
  w.ImportCsvCommand(csv);
  EXPECT_TRUE(second_refused);
  EXPECT_FALSE(d.Importing());
  EXPECT_FALSE(d.isVisible());
  EXPECT_FALSE(d.result());
  EXPECT_TRUE(Files(f.site_dir) == before) << "nothing of the site changed";
  EXPECT_EQ(f.ui.events.back(), "status: Import cancelled: " + f.site_dir + " is as it was");

  // Let run, the same import arrives, the window answering all the while.
  int progress_seen = 0;
  QTimer::singleShot(0, [&] {
    d.rbOpenSite->setChecked(true);
    QObject::connect(d.barProgress, &QProgressBar::valueChanged, [&] { ++progress_seen; });
    d.buttImport->click();
  });
  w.ImportCsvCommand(csv);
  ASSERT_TRUE(d.result());
  EXPECT_EQ(d.result()->records, 90u * 1440u);
  EXPECT_GT(progress_seen, 1);
  EXPECT_FALSE(Files(f.site_dir) == before);
}

// A start with several sites registered opens the last one used; with none
// used yet, it shows every site's state rather than an empty window.
TEST(WindowReentry, AStartWithSeveralSitesNeverShowsAnEmptyWindow) {
  WindowFixture f;
  demo::DemoOptions o;
  o.main_dir = f.main_dir;
  o.site_name = "Demo2";
  o.days = 10;
  o.end_day = static_cast<int64_t>(*TryStrToDate(kDemoEnd, FixedFormats()));
  RegisterSite(f.ctx(), demo::GenerateDemoSite(o).site_folder);
  f.window().ReleaseAll();
  for (const std::string& last : {std::string("Demo2"), std::string()}) {
    f.ctx().stored_status.site_name = last;
    MainWindow again(f.ctx());
    again.show();
    WindowFixture::Pump();
    if (last.empty()) {
      EXPECT_FALSE(again.site());
      EXPECT_TRUE(again.overview_page()->isVisible());
      again.overview_page()->Stop();
    } else {
      ASSERT_TRUE(again.site());
      EXPECT_EQ(again.sites_combo()->currentText().toStdString(), last);
    }
    again.ReleaseAll();
  }
}

}  // namespace
}  // namespace sm::test
