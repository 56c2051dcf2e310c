// The airspace and site dialogs driven through the real window: what they
// leave on disk, in the grid model and in the messages shown.
#include <gtest/gtest.h>

#include <QTest>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "airspace/airspace.h"
#include "app/airspace_dialogs.h"
#include "app/export_dialog.h"
#include "app/qt_dates.h"
#include "app/report_grid.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

// Runs `act` inside the modal dialog that the command about to run opens.
void WhenDialogOpens(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }

// Scans the views in order and returns the first one whose kind equals 1, as its index plus one.
// That is the grid row the tests hand to SelectCell and ViewAt, so a view at index 2 is row 3. It
// returns -1 when no view matches.
int CurrentBatchViewRow(const TAirspace& airspace) {
  for (size_t i = 0; i < airspace.views.size(); ++i)
    if (airspace.views[i]->kind == 1) return static_cast<int>(i) + 1;
  return -1;
}

// The fields of a line, empty ones included.
std::vector<std::string> Fields(const std::string& line) {
  // Starting with one empty field means an empty line gives one empty field, "a,,b" gives three
  // and "x," gives {"x", ""}. Quotes get no special handling, so the tests rely on no field
  // holding a comma.
  std::vector<std::string> fields{""};
  for (char c : line) {
    if (c == ',')
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  return fields;
}

// Defines a batch as the user does, which shows the batches.
void DefineBatchThroughDialog(MainWindow& w, const char* start, const char* end) {
  // The dialog is fetched before the command runs so the lambda can hold a reference to it. The
  // timer must be armed before DefineBatchCommand, because that call blocks in the dialog's modal
  // loop until OK is clicked.
  NewBatchDlg& dlg = w.new_batch_dialog();
  WhenDialogOpens([&] {
    dlg.edStart->setText(start);
    dlg.edEnd->setText(end);
    dlg.buttOk->click();
  });
  w.DefineBatchCommand();
  // A failed ASSERT here only returns from this helper, and the calling test goes on.
  ASSERT_TRUE(w.show_batches());
}

// A save dialog that records what it was offered and answers `answer`.
struct SaveChoice {
  // These hold what the last call offered. `asked` counts the calls, and an empty `answer` makes
  // the chooser report a cancel.
  std::string folder, name, filter, suffix;
  int asked = 0;
  std::optional<std::string> answer;
  // The lambda captures `this`, so the SaveChoice must outlive every command that uses the
  // chooser. Each test keeps it as a local for the whole test.
  SaveFileChooser Chooser() {
    return [this](const std::string& f, const std::string& n, const std::string& fl, const std::string& s) {
      folder = f, name = n, filter = fl, suffix = s;
      ++asked;
      return answer;
    };
  }
};

// Show Batches changes site.ini as it is on disk then: a line added by hand
// and a newer Version brought by a download meanwhile both stay.
TEST(Dialogs, ShowBatchesKeepsWhatReachedSiteIniSinceTheSiteOpened) {
  WindowFixture f;
  MainWindow& w = f.window();
  ASSERT_TRUE(w.SelectAirspacePage("House 1"));
  const std::string path = f.site_dir + "/site.ini";
  std::string text = ReadFileBytes(path);
  const size_t version = text.find("Version=1");
  ASSERT_NE(version, std::string::npos);
  // 9 is the length of "Version=1", so only that text is swapped for "Version=2".
  text.replace(version, 9, "Version=2");
  // The file changes on disk after the fixture opened the site, behind the window's back.
  WriteFileAtomically(path, text + "[Hand]\r\nNote=mine\r\n");
  // The flag is read before toggling, so the test holds whichever default the site starts with.
  const bool shown = w.show_batches();
  w.ShowBatchesCommand();
  EXPECT_NE(w.show_batches(), shown);
  IniFile now(path);
  EXPECT_EQ(now.ReadString("Site", "Version"), "2");
  EXPECT_EQ(now.ReadString("Hand", "Note"), "mine");
  // Passing `shown` as the default means a missing key reads as unchanged and fails the check.
  EXPECT_EQ(now.ReadBool("House 1", "ShowBatches", shown), !shown);
}

TEST(Dialogs, PropertiesEditorWritesEveryConstantOnOkAndNothingOnCancel) {
  WindowFixture f;
  MainWindow& w = f.window();
  TAirspace& house = *w.current_airspace();
  // With exactly one constant, index 0 in the combo box is FloorArea.
  ASSERT_EQ(house.scope.constant_names(), std::vector<std::string>{"FloorArea"});
  const std::string site_ini = f.site_dir + "/site.ini";
  // A non-empty stored value keeps the cancel check below from passing on a missing key.
  const std::string stored = IniFile(site_ini).ReadString(house.name, "FloorArea", "");
  ASSERT_FALSE(stored.empty());
  EditPropsDlg& dlg = w.properties_dialog();

  // Cancel after typing: site.ini keeps its value.
  WhenDialogOpens([&] {
    dlg.cbProperty->setCurrentIndex(0);
    dlg.edValue->setText("99");
    dlg.buttCancel->click();
  });
  // The command returns only after the dialog closes, so site.ini can be read right away.
  w.PropertiesCommand();
  EXPECT_EQ(IniFile(site_ini).ReadString(house.name, "FloorArea", ""), stored);

  // The list is refilled each time, the field starts empty, choosing shows
  // the value; a text that is no number keeps the dialog open.
  int listed = -1;
  // Starting at "x" makes sure a lambda that never ran cannot pass the empty-field check.
  QString empty_at_first = "x", shown_on_choice;
  bool refused_text = false;
  WhenDialogOpens([&] {
    listed = dlg.cbProperty->count();
    empty_at_first = dlg.edValue->text();
    dlg.cbProperty->setCurrentIndex(0);
    shown_on_choice = dlg.edValue->text();
    dlg.edValue->setText("lots");
    dlg.buttOk->click();
    // Reading visibility right after the click shows that OK was refused while still inside the
    // modal loop.
    refused_text = dlg.isVisible();
    // The value has a leading space, and it must be accepted. The stored value is trimmed before
    // the comparison, so the test does not fix whether the space is kept.
    dlg.edValue->setText(" 123.5");
    dlg.buttOk->click();
  });
  w.PropertiesCommand();
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(empty_at_first, "");
  EXPECT_EQ(shown_on_choice.toStdString(), stored);
  EXPECT_TRUE(refused_text);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Trim(IniFile(site_ini).ReadString(house.name, "FloorArea", "")), "123.5");
  // Other airspaces' constants are untouched.
  EXPECT_FALSE(IniFile(site_ini).ReadString("House 2", "FloorArea", "").empty());
  EXPECT_NE(IniFile(site_ini).ReadString("House 2", "FloorArea", ""), "123.5");
}

TEST(Dialogs, EditCurrentBatchMovesTheLiveBatchAndStoresIt) {
  // The user formats are day/month/year, so `before` and the dialog's text are both in that order.
  WindowFixture f(DayMonthYearFormats());
  MainWindow& w = f.window();
  TAirspace& house = *w.current_airspace();
  const int row = CurrentBatchViewRow(house);
  ASSERT_GT(row, 0);
  // The command acts on the selected cell, so the live batch's row is selected first.
  w.grid().SelectCell(row, 1);
  const std::string before = DateToStr(house.views[static_cast<size_t>(row - 1)]->start, DayMonthYearFormats());

  BatchStartDlg& dlg = w.batch_start_dialog();
  QString opened_with, problem, picked, problem_after_pick;
  bool refused = false;
  WhenDialogOpens([&] {
    opened_with = dlg.edStart->text();
    dlg.edStart->setText("someday");
    dlg.buttOk->click();
    refused = dlg.isVisible();
    problem = dlg.findChild<QLabel*>("lblProblem")->text();
    // The calendar writes the day picked in the user's format.
    auto* calendar = dlg.findChild<QCalendarWidget*>("calendar");
    if (calendar) emit calendar->activated(QDate(2026, 6, 3));
    picked = dlg.edStart->text();
    problem_after_pick = dlg.findChild<QLabel*>("lblProblem")->text();
    // An ISO date is typed after the failed try and the calendar pick, to show that both input
    // forms are accepted.
    dlg.edStart->setText("2026-06-10");
    dlg.buttOk->click();
  });
  w.SetBatchStartCommand();
  EXPECT_EQ(opened_with.toStdString(), before);
  EXPECT_TRUE(refused);
  // The problem text quotes today's date in the user's format as an example of the expected input.
  EXPECT_EQ(problem.toStdString(), "\"someday\" is not accepted: type a date as day/month/year (" +
                                       UserDateText(f.ctx().Today(), f.ctx()) + ") or as yyyy-mm-dd.");
  EXPECT_EQ(picked, "03/06/2026");
  EXPECT_TRUE(problem_after_pick.isEmpty());
  EXPECT_EQ(dlg.edStart->text(), "10/06/2026") << "yyyy-mm-dd is shown in the user's order";

  // FixedFormats reads the ISO text independently of the user's formats.
  const TDateTime day = *TryStrToDate("2026-06-10", FixedFormats());
  // The start is kept as the text of the truncated day number, both in the in-memory user ini and
  // in smuser.ini on disk.
  EXPECT_EQ(house.site().user_ini.ReadString(house.name, "LiveBatchStart", ""), std::to_string(Truncate(day)));
  EXPECT_EQ(IniFile(f.site_dir + "/smuser.ini").ReadString(house.name, "LiveBatchStart", ""),
            std::to_string(Truncate(day)))
      << "on disk";
  // The grid shows the rebuilt views, computed again.
  ReportTableModel& model = w.grid().report();
  ASSERT_EQ(model.airspace(), &house);
  // The views were rebuilt, so the row is looked up again and the view comes from the model, not
  // from an old pointer.
  TView* view = model.ViewAt(CurrentBatchViewRow(house));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Truncate(view->start), Truncate(day));
  EXPECT_TRUE(house.computed);
  EXPECT_FALSE(model.data(model.index(CurrentBatchViewRow(house), 1), Qt::DisplayRole).toString().isEmpty());

  // Cancel changes nothing.
  WhenDialogOpens([&] {
    dlg.edStart->setText("2026-06-01");
    dlg.buttCancel->click();
  });
  // The cell is selected again against the rebuilt views before the cancelled edit.
  w.grid().SelectCell(CurrentBatchViewRow(house), 1);
  w.SetBatchStartCommand();
  EXPECT_EQ(Truncate(house.live_batch_start), Truncate(day));
}

TEST(Dialogs, SaveAsModelOffersTheModelFolderAndWritesTheModelColumns) {
  WindowFixture f;
  MainWindow& w = f.window();
  TAirspace& house = *w.current_airspace();
  // The batch runs 1 to 7 June, which is seven days counted inclusively.
  DefineBatchThroughDialog(w, "2026-06-01", "2026-06-07");
  ReportTableModel& model = w.grid().report();
  int row = -1;
  // If several batch rows start on 1 June, the last one found is used.
  for (int r = 1; r < model.rowCount(); ++r)
    if (model.IsBatchRow(r) && DateToStr(model.BatchAt(r)->start, FixedFormats()) == "2026-06-01") row = r;
  ASSERT_GT(row, 0);
  w.grid().SelectCell(row, 1);
  ASSERT_NE(w.current_batch(), nullptr);

  SaveChoice choice;
  w.SetSaveFileChooser(choice.Chooser());
  // `answer` is still empty here, so the chooser reports a cancel.
  w.SaveAsModelCommand();  // cancelled: nothing written
  EXPECT_EQ(choice.asked, 1);
  EXPECT_EQ(choice.folder, house.site().model_folder);
  // The offered name is the airspace code followed by the batch's ISO start and ".mdl".
  EXPECT_EQ(choice.name, house.code + "2026-06-01.mdl");
  EXPECT_EQ(choice.suffix, "mdl");
  EXPECT_NE(choice.filter.find("*.mdl"), std::string::npos);
  EXPECT_FALSE(FileExists(house.site().model_folder + choice.name));

  choice.answer = house.site().model_folder + "Saved.mdl";
  w.SaveAsModelCommand();
  ASSERT_TRUE(FileExists(*choice.answer));
  const std::string bytes = ReadFileBytes(*choice.answer);
  EXPECT_EQ(bytes.find('"'), std::string::npos);
  const std::vector<std::string> lines = SplitLines(bytes);
  // The seven data lines come from 1 to 7 June inclusive, one line per day.
  ASSERT_EQ(lines.size(), 8u) << "the header and the batch's seven days";
  EXPECT_EQ(lines[0], "Date,Temp,WaterPig,FeedPig");
  EXPECT_EQ(Fields(lines[1]).size(), 4u);
  // Every line ends in CRLF, the last one included.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST(Dialogs, SaveDataWritesTheReportAsTheGridShowsIt) {
  WindowFixture f;
  MainWindow& w = f.window();
  DefineBatchThroughDialog(w, "2026-06-01", "2026-06-07");
  ReportTableModel& model = w.grid().report();

  SaveChoice choice;
  choice.answer = f.dir / "report.csv";
  w.SetSaveFileChooser(choice.Chooser());
  w.SaveDataCommand();
  EXPECT_EQ(choice.suffix, "csv");
  EXPECT_NE(choice.filter.find("*.csv"), std::string::npos);
  const std::vector<std::string> lines = ReadLines(*choice.answer);
  // There is one file line per model row, and row 0 is the header.
  ASSERT_EQ(static_cast<int>(lines.size()), model.rowCount()) << "header, views and the batches shown";
  // Data lines leave out the last column, the filler, while the header keeps it.
  const int columns = model.columnCount() - 1;  // without the filler column
  for (int r = 1; r < model.rowCount(); ++r) {
    std::vector<std::string> cells = Fields(lines[static_cast<size_t>(r)]);
    ASSERT_EQ(static_cast<int>(cells.size()), columns) << lines[static_cast<size_t>(r)];
    // Each cell as the grid shows it; view values without their units.
    for (int c = 0; c < columns; ++c) {
      const std::string shown = model.data(model.index(r, c), Qt::DisplayRole).toString().toStdString();
      // Each written cell must be a prefix of the shown text, so a shown "5 x" may be written as
      // "5". The next check forbids writing an empty cell where the grid shows something.
      EXPECT_EQ(shown.substr(0, cells[static_cast<size_t>(c)].size()), cells[static_cast<size_t>(c)]) << r << "," << c;
      EXPECT_FALSE(cells[static_cast<size_t>(c)].empty() && !shown.empty()) << r << "," << c;
    }
  }
  const std::vector<std::string> header = Fields(lines[0]);
  ASSERT_EQ(static_cast<int>(header.size()), model.columnCount()) << "the filler column's empty header too";
  EXPECT_EQ(header[0], "");
  EXPECT_EQ(header[1], "Pigs");

  // A folder that does not exist: the failure is shown, nothing is written.
  choice.answer = f.dir / "missing/report.csv";
  // The message count is taken before the save, so the check can demand exactly one new message.
  const size_t shown = f.ui.messages.size();
  w.SaveDataCommand();
  EXPECT_FALSE(FileExists(*choice.answer));
  EXPECT_EQ(f.ui.messages.size(), shown + 1);
}

TEST(Dialogs, ExportDataWritesTheTickedSeriesAndStaysOpenOnErrors) {
  WindowFixture f;
  MainWindow& w = f.window();
  FrmExport& dlg = w.export_dialog();
  const std::string export_folder = f.main_dir + "Export";
  const std::string site_name = FileNameOf(f.site_dir);

  QString dir, file;
  QDate start, end;
  int listed = 0;
  bool open_after_error = false;
  std::vector<std::string> ticked;
  WhenDialogOpens([&] {
    dir = dlg.edDir->text();
    file = dlg.edFile->text();
    start = dlg.dtpStart->date();
    end = dlg.dtpEnd->date();
    listed = dlg.lbSeries->count();
    // Ticking all and then none leaves nothing ticked before the two chosen series are ticked.
    dlg.buttSelectAll->click();
    dlg.buttSelectNone->click();
    // Items 0 and 2 are ticked, so the header must list them in that order after DATE, TIME and
    // SITE.
    for (int i : {0, 2}) {
      dlg.lbSeries->item(i)->setCheckState(Qt::Checked);
      ticked.push_back(dlg.lbSeries->item(i)->text().toStdString());
      EXPECT_EQ(dlg.lbSeries->item(i)->text(), dlg.lbSeries->item(i)->text().toUpper());
    }
    // An interval that is not a number must leave the dialog open and show one message.
    dlg.edIntv->setText("hourly");
    dlg.buttExport->click();
    open_after_error = dlg.isVisible();
    dlg.edIntv->setText("3600");
    // The range is narrowed to the single day of 20 June.
    dlg.dtpStart->setDate(QDate(2026, 6, 20));
    dlg.dtpEnd->setDate(QDate(2026, 6, 20));
    // This adds the SITE column after DATE and TIME.
    dlg.cbxSiteField->setChecked(true);
    dlg.buttExport->click();
    EXPECT_TRUE(dlg.Exporting()) << "the export runs beside the window";
    dlg.buttDone->click();  // closes once the file is written
  });
  w.ExportDataCommand();

  EXPECT_EQ(dir.toStdString(), export_folder);
  EXPECT_EQ(file.toStdString(), site_name + ".CSV");
  // The defaults come from the data, starting at the first record's day.
  EXPECT_EQ(start, QDate(2026, 5, 17));
  EXPECT_EQ(end, QDate(2026, 7, 1)) << "the last record, 30 June 23:45, rounded";
  EXPECT_GT(listed, 2);
  EXPECT_TRUE(open_after_error);
  EXPECT_EQ(std::count(f.ui.messages.begin(), f.ui.messages.end(), "'hourly' is not a valid integer value"), 1);
  EXPECT_EQ(dlg.lbSeries->count(), 0) << "emptied when the dialog closes";
  EXPECT_EQ(dlg.edIntv->text(), "3600") << "the interval is kept between showings";

  const std::vector<std::string> lines = ReadLines(export_folder + "/" + site_name + ".CSV");
  // A 3600 s interval over 20 June gives 24 lines, plus the header.
  ASSERT_EQ(lines.size(), 25u) << "the header and one line an hour";
  EXPECT_TRUE(IEquals(lines[0], "DATE,TIME,SITE," + ticked[0] + "," + ticked[1])) << lines[0];
  const std::vector<std::string> first = Fields(lines[1]);
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(first[0], "2026-06-20");
  EXPECT_EQ(first[1], "00:00:00");
  EXPECT_EQ(first[2], site_name);
  // Each line has date, time and site plus the two ticked series, five fields in all.
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(Fields(lines[i]).size(), 5u) << lines[i];
  // The last line is 23:00, so midnight ending the day is not written.
  EXPECT_EQ(lines.back().substr(0, 19), "2026-06-20,23:00:00");
}


// The export file of the demonstration site, holding an earlier export.
std::string LastExport(WindowFixture& f) {
  // This is the same Export/<site>.CSV path the export dialog proposes and writes.
  const std::string path = f.main_dir + "Export/" + FileNameOf(f.site_dir) + ".CSV";
  // The folder is created first because the fixture may not have one.
  CreateDirectories(f.main_dir + "Export");
  // Known contents let the test detect any overwrite or truncation.
  WriteFileAtomically(path, "the last export\r\n");
  return path;
}

// Closed while it writes, an export stops and the last file stays.
TEST(Dialogs, ClosingTheExportDialogStopsTheExportAndKeepsTheLastFile) {
  WindowFixture f;
  MainWindow& w = f.window();
  FrmExport& dlg = w.export_dialog();
  const std::string path = LastExport(f);
  bool started = false;
  WhenDialogOpens([&] {
    dlg.buttSelectAll->click();
    dlg.edIntv->setText("60");
    // The handler is called directly so its result, whether an export started, can be checked.
    started = dlg.buttExportClick();
    // Rejecting during an export must stop it, and the dialog stays visible until it has.
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible()) << "open until the export has stopped";
  });
  w.ExportDataCommand();
  EXPECT_TRUE(started);
  // Once the command returns, the export has stopped and the dialog is hidden.
  EXPECT_FALSE(dlg.Exporting());
  EXPECT_FALSE(dlg.isVisible());
  // The earlier contents are unchanged byte for byte, so the stopped export left nothing at this
  // path.
  EXPECT_EQ(ReadFileBytes(path), "the last export\r\n");
}

// Nothing ticked: the export is refused in the dialog and the last file stays.
TEST(Dialogs, ExportDataRefusesAnExportWithoutSeriesAndSaysWhatItDid) {
  WindowFixture f;
  MainWindow& w = f.window();
  FrmExport& dlg = w.export_dialog();
  const std::string path = LastExport(f);
  QString refused, done;
  bool progress_shown = false;
  std::string after_refusal;
  bool open_after_refusal = false;
  WhenDialogOpens([&] {
    // Nothing is ticked when the dialog opens, so this click must be refused.
    dlg.buttExport->click();
    after_refusal = ReadFileBytes(path);
    refused = dlg.StatusBar1->currentMessage();
    open_after_refusal = dlg.isVisible();
    // Ticking one series lets the second click pass.
    dlg.lbSeries->item(0)->setCheckState(Qt::Checked);
    dlg.dtpStart->setDate(QDate(2026, 6, 20));
    dlg.dtpEnd->setDate(QDate(2026, 6, 20));
    dlg.buttExport->click();
    // The progress bar is checked right after the click, while the export is still running.
    progress_shown = dlg.ProgressBar1->isVisible();
    // The export runs beside the window, so the test waits up to 60 seconds for it to end before
    // reading the status.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dlg.Exporting(); }, 60000));
    done = dlg.StatusBar1->currentMessage();
    dlg.buttDone->click();
  });
  w.ExportDataCommand();
  EXPECT_EQ(after_refusal, "the last export\r\n");
  EXPECT_TRUE(open_after_refusal);
  EXPECT_EQ(refused.toStdString(), "No series is ticked: tick the series to export");
  // The refusal reaches the shown messages exactly once, as well as the status bar.
  EXPECT_EQ(std::count(f.ui.messages.begin(), f.ui.messages.end(), refused.toStdString()), 1);
  EXPECT_EQ(done.toStdString(), "Exported to " + path);
  EXPECT_TRUE(progress_shown) << "beside the message, not hidden by it";
  // With the interval left as the dialog starts, 96 lines for one day means 24 × 4 lines, one
  // every 15 minutes, plus the header.
  EXPECT_EQ(ReadLines(path).size(), 97u) << "the header and a line every 15 minutes";
}

}  // namespace
}  // namespace sm::test
