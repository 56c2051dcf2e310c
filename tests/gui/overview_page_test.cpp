#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "airspace/airspace.h"
#include "app/airspace_area.h"
#include "app/download_form.h"
#include "app/overview_page.h"
#include "overview/overview.h"
#include "core/formats.h"
#include "core/ini_reg.h"
#include "support/csv_site.h"
#include "support/private_environment.h"
#include "window_fixture.h"

namespace sm {
namespace {

// The clock reads 2026-07-01 12:00. Farm logs 2026-06-28 to 06-30 23:45,
// T1 at 20 throughout, W until 06-29 10:00 (silent since). Its report's
// Cold band 24-26 lies above 20, Hot's 9-11 below. Old last logged
// 2026-06-02 23:45 (stale). Fine logs T1 to 06-30 23:45 and has nothing
// to say. Only these three are registered.
void MakeFarmAndOld(test::WindowFixture& fx) {
  const TDateTime jun28 = EncodeDate(2026, 6, 28), w_last = EncodeDateTime(2026, 6, 29, 10, 0, 0);
  test::MakeCsvSite(fx.dir, "Farm", jun28, 3, {"T1", "W"}, [&](const std::string& s, TDateTime t) {
    return s == "T1" ? "20" : (t <= w_last + 1e-6 ? "5" : "");
  });
  fx.dir.Write("sites/Farm/site.ini",
               "[Site]\r\nProcID=Farm\r\n[Airspaces]\r\nA1=House\r\n[House]\r\nReportCols=Cold,Hot\r\n"
               "[Report Columns]\r\nCold=@AVE(T1)[1,C,,,,T]\r\nHot=@AVE(T1)[1,C,,,,H]\r\n");
  fx.dir.Write("sites/Farm/mdldata/target.mdl", "Date,T,TLow,THigh,H\r\n2026-06-01,25,24,26,10\r\n");
  test::MakeCsvSite(fx.dir, "Old", EncodeDate(2026, 6, 1), 2, {"T1"},
                    [](const std::string&, TDateTime) { return "20"; });
  test::MakeCsvSite(fx.dir, "Fine", jun28, 3, {"T1"}, [](const std::string&, TDateTime) { return "20"; });
  const std::string registry = test::PrivateEnvironment(fx.dir).registry_path;
  for (const char* name : {"Farm", "Old", "Fine"}) TIniReg(registry, std::string("Sites\\") + name).WriteString("Path", fx.dir / "sites/");
}

std::string RowText(const QTreeWidgetItem* item) {
  std::string text;
  for (int c = 0; c < item->columnCount(); ++c) text += (c ? "|" : "") + item->text(c).toStdString();
  return text;
}

void WaitForOverview(OverviewPage& page) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.computing(); }, 120000));
}

TEST(OverviewPageTest, ListsFindingsBySiteInTheReportsColoursAndOpensTheReportOfALowOne) {
  test::WindowFixture f(FixedFormats(), MakeFarmAndOld);
  MainWindow& w = f.window();
  ASSERT_EQ(w.sites_combo()->count(), 4);
  EXPECT_EQ(w.sites_combo()->itemText(0), "All Sites");
  w.sites_combo()->setCurrentIndex(0);
  OverviewPage& page = *w.overview_page();
  EXPECT_TRUE(page.isVisible());
  EXPECT_FALSE(w.page_area()->isVisible());
  WaitForOverview(page);

  // Every site, the worst first, each finding in words and in its colour;
  // the report's own for values outside their band.
  QTreeWidget& tree = *page.tree();
  ASSERT_EQ(tree.topLevelItemCount(), 3);
  QTreeWidgetItem* old = tree.topLevelItem(0);
  EXPECT_EQ(old->text(0), "Old");
  ASSERT_EQ(old->childCount(), 1);
  EXPECT_EQ(RowText(old->child(0)), "|no record for 28 days (the last 2026-06-02 23:45)");
  QTreeWidgetItem* farm = tree.topLevelItem(1);
  EXPECT_EQ(farm->text(0), "Farm");
  ASSERT_EQ(farm->childCount(), 3);
  EXPECT_EQ(RowText(farm->child(0)), "|W: no record since 2026-06-29 10:00");
  EXPECT_EQ(RowText(farm->child(1)), "House|Cold 20.0, below the band 24.00\u201326.00");
  EXPECT_EQ(RowText(farm->child(2)), "House|Hot 20.0, above the band 9.00\u201311.00");
  EXPECT_EQ(farm->child(1)->foreground(1).color(), QColor(255, 0, 0));
  EXPECT_EQ(farm->child(2)->foreground(1).color(), QColor(153, 221, 0));
  QTreeWidgetItem* fine = tree.topLevelItem(2);
  EXPECT_EQ(fine->text(0), "Fine");
  ASSERT_EQ(fine->childCount(), 1);
  EXPECT_EQ(RowText(fine->child(0)), "|nothing needs attention");
  EXPECT_EQ(page.state_label()->text(), "4 things need attention on the 3 sites");
  EXPECT_FALSE(page.cancel_button()->isEnabled());

  // A group row or a fine site leads nowhere; Enter on the low line to its
  // airspace's report.
  emit tree.itemActivated(farm, 0);
  emit tree.itemActivated(fine->child(0), 0);
  EXPECT_EQ(w.site(), nullptr);
  tree.setFocus();
  tree.setCurrentItem(farm->child(1));
  QTest::keyClick(&tree, Qt::Key_Return);
  test::WindowFixture::Pump();
  ASSERT_NE(w.site(), nullptr);
  ASSERT_NE(w.current_airspace(), nullptr);
  EXPECT_EQ(w.current_airspace()->name, "House");
  EXPECT_EQ(w.sites_combo()->currentText(), "Farm");
  EXPECT_TRUE(w.page_area()->isVisible());
  EXPECT_FALSE(page.isVisible());
  EXPECT_EQ(w.airspace_area().currentIndex(), 0);  // the report page
  EXPECT_TRUE(w.grid().isVisible());
  // Farm's last day lacks its 24:00: the report says why it is not in "1".
  EXPECT_EQ(w.findChild<QLabel*>("lblLiveEnd")->text().toStdString(),
            "The views run up to 2026-06-30 00:00; the last record, 2026-06-30 23:45, belongs to a day not yet "
            "complete.");

  // The View menu brings the page back as it was, the open site released.
  w.action("Overview")->trigger();
  EXPECT_TRUE(page.isVisible());
  EXPECT_EQ(w.site(), nullptr);
  EXPECT_EQ(w.sites_combo()->currentIndex(), 0);
  EXPECT_EQ(tree.topLevelItemCount(), 3);

  // A silent line opens the site's first airspace on the three days
  // around its last record: 2026-06-28 up to 07-01. The view takes a
  // double click only on the row it was pressed on.
  const QRect silent = tree.visualItemRect(farm->child(0));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, silent.center());
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, silent.center());
  ASSERT_NE(w.current_airspace(), nullptr);
  EXPECT_EQ(w.current_airspace()->name, "House");
  EXPECT_EQ(f.ctx().stored_status.view_end, EncodeDate(2026, 7, 1));
  EXPECT_EQ(f.ctx().stored_status.view_days, 3);
}

// A new user's demonstration farm has something for the page to show.
TEST(OverviewPageTest, TheDemonstrationFarmHasASilentWeatherStation) {
  test::WindowFixture f;
  const std::vector<Finding> found = ComputeOverview(f.ctx());
  const auto silent = std::find_if(found.begin(), found.end(), [](const Finding& x) {
    return x.kind == FindingKind::Silent && x.item.find("OUT") != std::string::npos;
  });
  ASSERT_NE(silent, found.end());
  EXPECT_EQ(silent->value, "2026-06-29 21:55");
}

// After a run that went well the download window's last line offers the
// overview; its button closes the window for it.
TEST(OverviewPageTest, TheDownloadWindowOffersTheOverviewAfterARun) {
  test::WindowFixture f;
  TDownloadForm form(&f.window(), false);
  form.OfferOverview("Open the overview to see what needs attention");
  std::string shown, close_text;
  // Once the run (on its own thread) has ended, the window offers the overview.
  std::function<void()> take_offer = [&] {
    if (!form.OverviewBtn->isVisible()) return QTimer::singleShot(5, take_offer);
    shown = form.SiteLbl->text().toStdString();
    close_text = form.CancelBtn->text().toStdString();
    EXPECT_TRUE(form.isVisible());
    form.OverviewBtn->click();
  };
  QTimer::singleShot(0, take_offer);
  EXPECT_TRUE(form.Execute([] { return std::string(); }, [] {}));
  EXPECT_EQ(shown, "Open the overview to see what needs attention");
  EXPECT_EQ(close_text, "Close");
  EXPECT_TRUE(form.overview_taken());
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace sm
