// The program's own commands driven through the real window: Preferences,
// Add/Remove Sites, Restore Defaults, Reset Toolbars, the menus' states and
// a first start without a template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "airspace/airspace.h"
#include "app/airspace_area.h"

#include <QAction>
#include <QRadioButton>
#include <QPlainTextEdit>
#include <QLabel>
#include <QDateEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <QImage>
#include <cstdlib>
#include <filesystem>

#include "app/add_site_dialog.h"
#include "app/help_window.h"
#include "app/text_window.h"
#include "app/import_csv_dialog.h"
#include "logdata/local_time_zone.h"
#include "app/prefs_dialog.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "support/private_environment.h"
#include "site/site.h"
#include "site/site_registration.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

void WhenDialogOpens(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }

TIniReg Settings(WindowFixture& f) { return f.ctx().Section("Settings"); }

TEST(ShellCommands, PreferencesStoreEveryFieldAndShowThemAgain) {
  WindowFixture f;
  MainWindow& w = f.window();
  TPrefsDlg& d = w.prefs_dialog();
  WhenDialogOpens([&] {
    EXPECT_EQ(d.pages->currentIndex(), 0);
    EXPECT_FALSE(d.cbUseConnection->isEnabled());  // no dial-up connection known
    EXPECT_FALSE(d.edProxyUser->isEnabled());
    d.cbUseLogTime->setChecked(true);
    EXPECT_FALSE(d.edOffset->isEnabled());
    d.cbUseLogTime->setChecked(false);
    d.edOffset->setText("-5");
    d.cbCrossHair->setChecked(false);
    d.edLeft->setText("0.5");
    d.edTop->setText("1");
    d.edRight->setText("0.25");
    d.edBottom->setText("2");
    d.cbxOrientation->setCurrentIndex(1);
    d.spinTimeout->setValue(45);
    d.spinRetries->setValue(3);
    d.edProxyServer->setText("proxy.farm");
    d.edProxyPort->setText("3128");
    d.cbProxyAuth->setChecked(true);
    EXPECT_TRUE(d.edProxyUser->isEnabled());
    d.edProxyUser->setText("farmer");
    d.edProxyPwd->setText("pw");
    d.edServer->setText("127.0.0.1:8080");
    d.edFallbackServers->setText("backup.farm, 10.0.0.2:81");
    d.edReportURL->setText("http://127.0.0.1:8080/report");
    d.cbISO->setChecked(true);
    d.cbxMenuStyle->setCurrentIndex(2);
    d.accept();
  });
  w.PreferencesCommand();
  // Touching the log time asks for the site to be reopened.
  ASSERT_FALSE(f.ui.messages.empty());
  EXPECT_EQ(f.ui.messages.back(),
            "You have changed the log time settings.  To see the change, you will need to reopen the site");

  TIniReg s = Settings(f);
  EXPECT_EQ(s.ReadInteger("GMTOffset", 0), -5);
  EXPECT_FALSE(s.ReadBool("UseLogTime", true));
  EXPECT_FALSE(s.ReadBool("CrossHairOn", true));
  EXPECT_EQ(s.ReadString("LeftMargin", ""), "0.5");
  EXPECT_EQ(s.ReadString("BottomMargin", ""), "2");
  EXPECT_FALSE(s.ReadBool("PrintLandscape", true));
  EXPECT_EQ(w.printer().pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(s.ReadInteger("HTTPTimeOut", 0), 45);
  EXPECT_EQ(s.ReadInteger("HTTPGetRetries", 0), 3);
  EXPECT_EQ(s.ReadString("ProxyServer", ""), "proxy.farm");
  EXPECT_EQ(s.ReadInteger("ProxyPort", 0), 3128);
  EXPECT_TRUE(s.ReadBool("ProxyAuth", false));
  EXPECT_EQ(s.ReadString("ProxyPwd", ""), "pw");
  EXPECT_EQ(s.ReadString("DownloadHosts", ""), "127.0.0.1:8080,backup.farm,10.0.0.2:81");
  EXPECT_EQ(s.ReadString("ReportURL", ""), "http://127.0.0.1:8080/report");
  EXPECT_TRUE(s.ReadBool("ISOFormatting", false));
  EXPECT_EQ(s.ReadInteger("MenuStyle", 0), 2);
  EXPECT_FALSE(s.ReadBool("UseRAS", true));
  EXPECT_EQ(s.ReadString("RasService", "x"), "");
  EXPECT_EQ(f.ctx().startup.gmt_offset, -5);

  // Shown again as stored; OK without a change stores the same values.
  const std::string before = ReadFileBytes(f.ctx().env.registry_path);
  WhenDialogOpens([&] {
    EXPECT_EQ(d.edOffset->text(), "-5");
    EXPECT_EQ(d.cbxOrientation->currentText(), "Portrait");
    EXPECT_EQ(d.edServer->text(), "127.0.0.1:8080");
    EXPECT_EQ(d.edFallbackServers->text(), "backup.farm,10.0.0.2:81");
    EXPECT_EQ(d.spinTimeout->value(), 45);
    EXPECT_EQ(d.edProxyUser->text(), "farmer");
    d.accept();
  });
  w.PreferencesCommand();
  EXPECT_EQ(ReadFileBytes(f.ctx().env.registry_path), before);

  // What the offset field cannot take stays as typed, selected, the focus
  // back in the field; an offset outside -23..23 keeps the dialog open and
  // stores nothing.
  WhenDialogOpens([&] {
    d.pages->setCurrentIndex(1);
    d.activateWindow();
    d.cbUseLogTime->setChecked(false);
    d.edOffset->setFocus();
    d.edOffset->clear();
    QTest::keyClicks(d.edOffset, "1.5");
    EXPECT_EQ(d.edOffset->text(), "1.5");
    d.cbCrossHair->setFocus();
    WindowFixture::Pump();
    EXPECT_TRUE(d.edOffset->hasFocus());
    EXPECT_EQ(d.edOffset->selectedText(), "1.5");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    d.edOffset->setText("24");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.pages->currentIndex(), 1);
    d.reject();
  });
  w.PreferencesCommand();
  EXPECT_EQ(Settings(f).ReadInteger("GMTOffset", 0), -5);
}

TEST(ShellCommands, ANewMainLoggingDirectoryGetsTheTemplate) {
  WindowFixture f;
  TPrefsDlg& d = f.window().prefs_dialog();
  const std::string old_template = f.main_dir + "smt.dat";
  const std::string fresh = f.dir / "Elsewhere/Data";
  WhenDialogOpens([&] {
    d.edMainLogDir->setText(QString::fromStdString(fresh + "/"));
    d.accept();
  });
  f.window().PreferencesCommand();
  EXPECT_EQ(ReadFileBytes(fresh + "/smt.dat"), ReadFileBytes(old_template));
  EXPECT_EQ(Settings(f).ReadString("MainLogDir", ""), fresh);
  EXPECT_EQ(f.ctx().folders.main_log_dir, fresh + "/");
  ASSERT_TRUE(f.ctx().global_template);
  EXPECT_EQ(f.ctx().global_template->Path(), fresh + "/smt.dat");

  // The same folder spelled with a doubled slash is no change.
  std::filesystem::remove(fresh + "/smt.dat");
  WhenDialogOpens([&] {
    d.edMainLogDir->setText(QString::fromStdString(f.dir / "Elsewhere//Data"));
    d.accept();
  });
  f.window().PreferencesCommand();
  EXPECT_FALSE(FileExists(fresh + "/smt.dat"));
}

TEST(ShellCommands, AddRemoveSitesRegistersAndRemovesSites) {
  WindowFixture f;
  MainWindow& w = f.window();
  TAddSiteForm& d = w.add_site_dialog();
  const std::string farm = f.main_dir + "hilltop";
  CreateDirectories(farm);
  WriteFileAtomically(farm + "/site.ini", "[Site]\r\nSiteID=ht7\r\n");
  WhenDialogOpens([&] {
    ASSERT_EQ(d.SitesListBox->count(), 1);
    EXPECT_EQ(d.SitesListBox->item(0)->text(), "Demo1");
    // The Main Logging Directory with its trailing slash does not offer Demo1 again.
    ASSERT_EQ(d.AddSiteListBox->count(), 1);
    EXPECT_EQ(d.AddSiteListBox->item(0)->text(), "Hilltop");  // ProperCase
    EXPECT_FALSE(d.RemoveSiteBtn->isEnabled());
    d.AddSiteListBox->setCurrentRow(0);
    d.AddSiteBtnClick();
    EXPECT_EQ(d.SitesListBox->count(), 2);
    EXPECT_EQ(d.AddSiteListBox->count(), 0);
    d.accept();
  });
  w.AddRemoveSiteCommand();
  EXPECT_EQ(f.ctx().Section("Sites\\hilltop").ReadString("SiteID", ""), "ht7");
  EXPECT_EQ(f.ctx().Section("Sites\\hilltop").ReadString("Path", ""), f.main_dir);
  ASSERT_EQ(w.sites_combo()->count(), 3);  // "All Sites" and the two sites
  EXPECT_EQ(w.sites_combo()->currentText(), "Demo1");  // the open site stays chosen
  EXPECT_TRUE(w.site());

  // Removing the open site closes it and leaves no site chosen... unless one
  // site is left, which then opens (here it cannot: it has no site files).
  f.ui.message_answers = {MessageAnswer::Ok};
  WhenDialogOpens([&] {
    for (int i = 0; i < d.SitesListBox->count(); ++i)
      if (d.SitesListBox->item(i)->text() == "Demo1") d.SitesListBox->setCurrentRow(i);
    EXPECT_TRUE(d.RemoveSiteBtn->isEnabled());
    d.RemoveSiteBtn->click();
    EXPECT_EQ(d.SitesListBox->count(), 1);
    EXPECT_EQ(d.AddSiteListBox->count(), 1);  // back among the available sites
    // Nothing is chosen for the user: a second click removes nothing.
    EXPECT_TRUE(d.SitesListBox->selectedItems().isEmpty());
    EXPECT_FALSE(d.RemoveSiteBtn->isEnabled());
    d.RemoveSiteBtn->click();
    EXPECT_EQ(d.SitesListBox->count(), 1);
    d.accept();
  });
  w.AddRemoveSiteCommand();
  EXPECT_EQ(f.ctx().Section("Sites").KeyNames(), std::vector<std::string>{"hilltop"});
  EXPECT_FALSE(w.site());
  EXPECT_EQ(w.sites_combo()->count(), 2);  // "All Sites" and the one left
  EXPECT_EQ(Settings(f).ReadString("SitesFolder", "?"), f.main_dir);
}

TEST(ShellCommands, TheCsvEditorIsFoundByItsLinuxName) {
  WindowFixture f(FixedFormats(), [](WindowFixture& g) { g.dir.Write("bin/csved", "#!/bin/sh\n"); });
  MainWindow& w = f.window();
  ASSERT_TRUE(w.action("CsvEditor")->isEnabled());
  w.action("CsvEditor")->trigger();
  EXPECT_EQ(f.ui.events.back(), "start: " + f.ctx().folders.program + "csved " + f.site_dir);
}

void PressKey(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The list makes its first row current when it takes the focus; Enter there
// (or anywhere in the dialog) must close it, never remove a site.
TEST(ShellCommands, EnterInAddRemoveSitesNeverRemovesASite) {
  WindowFixture f;
  MainWindow& w = f.window();
  TAddSiteForm& d = w.add_site_dialog();
  bool removable_on_focus = true;
  WhenDialogOpens([&] {
    d.activateWindow();
    d.SitesListBox->setFocus();
    d.SitesListBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);  // current, not chosen
    removable_on_focus = d.RemoveSiteBtn->isEnabled();
    PressKey(d.SitesListBox, Qt::Key_Return);
    if (d.isVisible()) d.reject();
  });
  w.AddRemoveSiteCommand();
  EXPECT_FALSE(removable_on_focus);
  EXPECT_EQ(f.ctx().Section("Sites").KeyNames(), std::vector<std::string>{"Demo1"});

  // Even with a site selected, Enter closes the dialog and keeps the site.
  bool closed_by_enter = false;
  WhenDialogOpens([&] {
    d.SitesListBox->setFocus();
    d.SitesListBox->setCurrentRow(0);
    EXPECT_TRUE(d.RemoveSiteBtn->isEnabled());
    PressKey(d.SitesListBox, Qt::Key_Enter);
    closed_by_enter = !d.isVisible();
    if (d.isVisible()) d.reject();
  });
  w.AddRemoveSiteCommand();
  EXPECT_TRUE(closed_by_enter);
  EXPECT_EQ(f.ctx().Section("Sites").KeyNames(), std::vector<std::string>{"Demo1"});
  EXPECT_TRUE(w.site());
}

// Every command on the tool bars has a picture, and no two look alike.
TEST(ShellCommands, ToolBarCommandsEachHaveTheirOwnPicture) {
  WindowFixture f;
  MainWindow& w = f.window();
  std::vector<std::pair<QString, QImage>> pictures;
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    for (QAction* action : bar->actions()) {
      if (action->isSeparator() || action->objectName().isEmpty() || qobject_cast<QWidgetAction*>(action)) continue;
      if (action->icon().isNull()) continue;
      pictures.emplace_back(action->objectName(), action->icon().pixmap(24, 24).toImage());
    }
  ASSERT_GE(pictures.size(), 15u);
  for (const char* command : {"Download", "YDown", "ToSingle", "CompareBatches"})
    EXPECT_NE(std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.first == command; }),
              pictures.end())
        << command;
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      if (pictures[i].first != pictures[j].first)
        EXPECT_NE(pictures[i].second, pictures[j].second) << pictures[i].first.toStdString() << " and "
                                                          << pictures[j].first.toStdString();
}

// Without an editor named, the download log shows in the program's own
// window instead of nowhere.
TEST(ShellCommands, TheDownloadLogShowsInTheProgramsOwnWindowWithoutAnEditor) {
  WindowFixture f;
  MainWindow& w = f.window();
  std::optional<std::string> visual, editor;
  if (const char* v = std::getenv("VISUAL")) visual = v;
  if (const char* e = std::getenv("EDITOR")) editor = e;
  unsetenv("VISUAL");
  unsetenv("EDITOR");
  WriteFileAtomically(f.main_dir + "smdownload.txt", "first run\r\nDemo1: 3 files\r\n");
  w.action("ViewDownloadLog")->trigger();
  if (visual) setenv("VISUAL", visual->c_str(), 1);
  if (editor) setenv("EDITOR", editor->c_str(), 1);
  ASSERT_TRUE(w.text_window());
  EXPECT_TRUE(w.text_window()->isVisible());
  EXPECT_TRUE(w.text_window()->view()->toPlainText().contains("Demo1: 3 files"));
  EXPECT_TRUE(w.text_window()->view()->isReadOnly());
  w.text_window()->close();
}

TEST(ShellCommands, RestoreDefaultsDeletesTheUserSettingsOnlyOnYes) {
  WindowFixture f;
  MainWindow& w = f.window();
  const std::string user_ini = f.site_dir + "/smuser.ini";
  ASSERT_TRUE(FileExists(user_ini));
  for (MessageAnswer no : {MessageAnswer::No, MessageAnswer::Cancel}) {
    f.ui.message_answers = {no};
    w.RestoreDefaultsCommand();
    EXPECT_TRUE(FileExists(user_ini));
  }
  f.ui.message_answers = {MessageAnswer::Yes};
  w.RestoreDefaultsCommand();
  EXPECT_FALSE(FileExists(user_ini));
  ASSERT_TRUE(w.site());  // reopened
  EXPECT_EQ(f.ui.messages.back(), "Restore default user settings for the current site?");
}

TEST(ShellCommands, ResetToolbarsAsksPerBarAndPutsItBack) {
  WindowFixture f;
  MainWindow& w = f.window();
  w.addToolBar(Qt::LeftToolBarArea, w.site_bar());
  w.site_bar()->hide();
  f.ui.message_answers = {MessageAnswer::Cancel, MessageAnswer::Ok};  // Site bar, then Chart bar
  w.ResetToolbarsCommand();
  EXPECT_EQ(w.toolBarArea(w.site_bar()), Qt::LeftToolBarArea);
  ASSERT_EQ(f.ui.messages.size(), 2u);
  EXPECT_EQ(f.ui.messages[0], "Are you sure you want to reset the changes made to the 'Site' toolbar?");
  f.ui.message_answers = {MessageAnswer::Ok, MessageAnswer::Cancel};
  w.ResetToolbarsCommand();
  EXPECT_EQ(w.toolBarArea(w.site_bar()), Qt::TopToolBarArea);
  EXPECT_TRUE(w.site_bar()->isVisible());
}

TEST(ShellCommands, MenuEntriesAreEnabledWithAReason) {
  WindowFixture f;
  MainWindow& w = f.window();
  w.IdleUpdate();
  for (const char* name : {"AddRemoveSite", "ViewDownloadLog", "ExportData", "PrinterSetup", "Preferences", "Exit",
                           "RestoreDefaults", "ResetToolbars", "HelpContents", "HelpIndex", "About", "SaveData",
                           "DefineBatch"})
    EXPECT_TRUE(w.action(name)->isEnabled()) << name;
  EXPECT_FALSE(w.action("CsvEditor")->isEnabled());  // no csved in the program folder
  EXPECT_FALSE(w.action("I2S")->isVisible());        // only with "-2"
  EXPECT_EQ(w.action("I2S")->statusTip(), "I2S");
  EXPECT_FALSE(w.action("EditSiteIni")->isVisible());  // only with Diag bit 2
  EXPECT_TRUE(w.action("SaveData")->isVisible());
  // Tool-bar buttons show pictures, with their hints as tool tips.
  EXPECT_FALSE(w.windowIcon().isNull());
  EXPECT_FALSE(w.action("Exit")->icon().isNull());
  EXPECT_EQ(w.action("Exit")->toolTip(), "Exit Stallminder");
  for (QAction* a : w.chart_bar()->actions()) {
    if (a->objectName().isEmpty()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
  }

  // Without a site (the one left cannot open): no export, no airspace.
  const std::string bare = f.main_dir + "bare";
  CreateDirectories(bare);
  RegisterSite(f.ctx(), bare);
  f.ui.message_answers = {MessageAnswer::Ok};
  WhenDialogOpens([&] {
    TAddSiteForm& d = w.add_site_dialog();
    for (int i = 0; i < d.SitesListBox->count(); ++i)
      if (d.SitesListBox->item(i)->text() == "Demo1") d.SitesListBox->setCurrentRow(i);
    d.RemoveSiteBtnClick();
    d.accept();
  });
  w.AddRemoveSiteCommand();
  ASSERT_FALSE(w.site());
  w.IdleUpdate();
  EXPECT_FALSE(w.action("ExportData")->isEnabled());
  EXPECT_FALSE(w.current_airspace());
  EXPECT_TRUE(w.action("Preferences")->isEnabled());

  // The help index is a page of its own, usable over the modal dialogs.
  w.action("HelpIndex")->trigger();
  EXPECT_TRUE(w.help_window().isVisible());
  EXPECT_FALSE(w.help_window().parentWidget());
  EXPECT_EQ(w.prefs_dialog().windowModality(), Qt::WindowModal);
  EXPECT_EQ(HelpPageFor(kHelpIndexContext), "help-index.html");
}

TEST(ShellCommands, AFirstStartWithoutTemplateLeadsToThePreferences) {
  bool shown = false;
  WindowFixture f(FixedFormats(), [&shown](WindowFixture& fx) {
    // No template in the Main Logging Directory; the user has one elsewhere.
    CreateDirectories(fx.dir / "WithTemplate");
    std::filesystem::rename(fx.main_dir + "smt.dat", fx.dir / "WithTemplate/smt.dat");
    WhenDialogOpens([&fx, &shown] {
      TPrefsDlg& d = fx.window().prefs_dialog();
      shown = d.isVisible();
      EXPECT_EQ(d.pages->currentIndex(), 0);
      d.edMainLogDir->setText(QString::fromStdString(fx.dir / "WithTemplate"));
      d.accept();
    });
  });
  ASSERT_FALSE(f.ui.messages.empty());
  EXPECT_EQ(f.ui.messages.front(), "Please locate the Main Logging Directory in the following dialog. ");
  EXPECT_TRUE(shown);
  ASSERT_TRUE(f.ctx().global_template);
  EXPECT_TRUE(f.window().site());  // the chosen site opens once a template is found
}

TEST(ShellCommands, ASiteThatCannotOpenSaysWhyAndAMissingFolderStaysListed) {
  WindowFixture f(FixedFormats(), [](WindowFixture& fx) {
    for (const std::string& name : ListFiles(fx.site_dir, "*.smd")) DeleteFile(fx.site_dir + "/" + name);
    const std::string registry = PrivateEnvironment(fx.dir).registry_path;
    TIniReg(registry, "Sites\\Demo1").WriteString("Path", fx.main_dir);
    // A registered folder that went away (an unplugged drive).
    TIniReg(registry, "Sites\\Usb").WriteString("Path", fx.dir / "media/stick/");
    TIniReg(registry, "Sites\\Usb").WriteString("SiteID", "u1");
  });
  MainWindow& w = f.window();
  ASSERT_EQ(w.sites_combo()->count(), 3);  // "All Sites" and the two sites

  w.SelectSite("Demo1");
  EXPECT_FALSE(w.site());
  ASSERT_FALSE(f.ui.messages.empty());
  // The cause itself, not "missing site files"; the log line names the site.
  const std::string said = f.ui.messages.back();
  EXPECT_NE(said.find("it holds less than a day of logged data"), std::string::npos) << said;
  const auto& log = f.ctx().error_log->Lines();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().rfind("[Demo1/] {Handled} Unable to open Demo1: ", 0), 0u) << log.back();

  w.SelectSite("Usb");
  EXPECT_FALSE(w.site());
  EXPECT_NE(f.ui.messages.back().find("media/stick/Usb cannot be found"), std::string::npos) << f.ui.messages.back();
  EXPECT_EQ(f.ctx().Section("Sites\\Usb").ReadString("SiteID", ""), "u1");  // kept
}

TEST(ShellCommands, TheSitePageIsNamedAfterTheSiteAndClearsTheStatus) {
  WindowFixture f;
  MainWindow& w = f.window();
  EXPECT_EQ(w.page_area()->tabText(0).toStdString(), "Demo1");
  w.SetStatus({.message = "Scrolling...", .left = "73.24 °F"});
  w.page_area()->setCurrentIndex(0);
  EXPECT_TRUE(w.status_message()->text().isEmpty());
  EXPECT_TRUE(w.status_left()->text().isEmpty());
  // Start, End and the date fields work on chart pages only.
  EXPECT_FALSE(w.start_button()->isEnabled());
  EXPECT_FALSE(w.end_field()->isEnabled());
}

TEST(ShellCommands, ImportCsvShowsTheLayoutAndMakesANewSite) {
  WindowFixture f;
  MainWindow& w = f.window();
  const std::string csv = f.dir.Write("stall.csv",
                                      "Zeitpunkt;Temp;Wetter\r\n"
                                      "28.06.2026 13:00;21,5;Sonne\r\n"
                                      "28.06.2026 14:00;22,25;Regen\r\n"
                                      "30.06.2026 14:00;20;Regen\r\n");
  TImportCsvDlg& d = w.import_csv_dialog();
  // A file of a series the open site has goes there by default.
  ASSERT_TRUE(w.site());
  const std::string known = w.site()->log_mgr->Names().front();
  const std::string own = f.dir.Write("own.csv", "Zeitpunkt;" + known + "\r\n01.07.2026 13:00;1\r\n01.07.2026 14:00;2\r\n");
  bool open_site_first = false;
  WhenDialogOpens([&] {
    open_site_first = d.rbOpenSite->isChecked();
    d.reject();
  });
  w.ImportCsvCommand(own);
  EXPECT_TRUE(open_site_first) << known;

  WhenDialogOpens([&] {
    EXPECT_TRUE(d.edPreview->toPlainText().startsWith("Zeitpunkt;Temp;Wetter"));
    EXPECT_EQ(d.lblLayout->text().toStdString(),
              "time: column Zeitpunkt, dd.mm.yyyy; delimiter ';'; decimal ','; 1 series; 1 text column left out: Wetter");
    ASSERT_EQ(d.lbSeries->count(), 1);
    EXPECT_TRUE(d.rbNewSite->isChecked()) << "the open site has no series Temp";
    EXPECT_TRUE(d.rbOpenSite->isEnabled());
    // The computer's zone by default; here the file's times are Berlin's (summer: UTC+2).
    EXPECT_EQ(d.cbxTimeZone->currentText().toStdString(), ComputerTimeZoneName());
    d.cbxTimeZone->setCurrentText("Europe/Berlin");
    d.edNewSite->setText(QString::fromStdString(f.main_dir + "Stall"));
    d.buttImport->click();
  });
  w.ImportCsvCommand(csv);
  ASSERT_TRUE(d.result());
  EXPECT_EQ(d.result()->records, 3u);
  EXPECT_EQ(d.barProgress->value(), 100);  // the import's progress, shown as it came
  EXPECT_TRUE(FileExists(f.main_dir + "Stall/site.ini"));
  EXPECT_TRUE(IsSiteRegistered(f.ctx(), "Stall"));
  EXPECT_EQ(w.sites_combo()->currentText(), "Stall");
  // The new site has an airspace of its own, shown on its report.
  ASSERT_TRUE(w.current_airspace());
  EXPECT_EQ(w.current_airspace()->name, "Stall");
  EXPECT_EQ(w.airspace_area().currentIndex(), 0);
  EXPECT_EQ(w.current_airspace()->report_column_names, std::vector<std::string>{"Temp"});
  EXPECT_NE(f.ui.messages.back().find("Imported 3 records into " + f.main_dir + "Stall"), std::string::npos)
      << f.ui.messages.back();
  // The message tells what the command line tells.
  EXPECT_NE(f.ui.messages.back().find("\n\ntime: column Zeitpunkt, dd.mm.yyyy; delimiter ';'; decimal ','; 1 series; "
                                      "1 text column left out: Wetter; 3 records of 1 series (1 new), "
                                      "2026-06-28 11:00:00 to 2026-06-30 12:00:00 UTC (local times of Europe/Berlin); "
                                      "0 duplicate timestamps merged"),
            std::string::npos)
      << f.ui.messages.back();

  // A layout the file does not have is said at once and nothing can be imported.
  WhenDialogOpens([&] {
    d.cbxDelimiter->setCurrentIndex(d.cbxDelimiter->findText(","));
    EXPECT_FALSE(d.buttImport->isEnabled());
    d.reject();
  });
  w.ImportCsvCommand(csv);
}

}  // namespace
}  // namespace sm::test
