// The number draw's window over the demonstration site: opened from the
// Help menu, stopped while it runs, and held open until it has stopped.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/number_draw_window.h"
#include "core/files.h"
#include "site/site_registration.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

// The outer click returns only once the draw has stopped, so every check after it sees the
// finished state; the queued lambda does the stopping from inside the draw's own event processing.
TEST(NumberDrawWindow, StopEndsARunningDrawAndOnlyThenTheWindowCloses) {
  WindowFixture f;
  const std::string site = RegisterSite(f.ctx(), f.site_dir);
  TFrmI2S dlg(f.ctx(), &f.window());
  dlg.show();
  // Before any draw the site label holds today's date as a whole day number, which the draw later
  // replaces with the registered site's name.
  EXPECT_EQ(dlg.lblSite->text(), QString::number(static_cast<int>(f.ctx().Today())));

  // Runs at the first refresh, the draw's first day of data.
  bool visible_after_close = false;
  QString button_while_running;
  QTimer::singleShot(0, [&] {
    button_while_running = dlg.buttGo->text();
    // Closing while the draw runs must be refused, so the window is still visible right after.
    dlg.close();
    visible_after_close = dlg.isVisible();
    // The same button, now reading Stop, ends the draw.
    dlg.buttGo->click();
  });
  dlg.buttGo->click();

  EXPECT_EQ(button_while_running, "Stop");
  EXPECT_TRUE(visible_after_close);
  EXPECT_FALSE(dlg.IsRunning());
  EXPECT_EQ(dlg.buttGo->text(), "Go");
  EXPECT_EQ(dlg.lblSite->text(), QString::fromStdString(site));
  EXPECT_EQ(dlg.pbSite->value(), 1);  // stopped after one of its days
  EXPECT_GE(dlg.pbSite->maximum(), 44);
  EXPECT_EQ(dlg.lblNums->text().size(), 18);
  dlg.close();
  EXPECT_FALSE(dlg.isVisible());
}

TEST(NumberDrawWindow, NumberBoxesStandInNineteenthsAndMustHoldIntegers) {
  WindowFixture f;
  TFrmI2S dlg(f.ctx(), &f.window());
  dlg.show();
  WindowFixture::Pump();
  // The panel is split into 19 equal parts: each box is two parts wide with one part before it, so
  // box i starts at 1 + 3i parts; box 5 spans parts 16 to 18, leaving the 19th as the right
  // margin.
  const int w = dlg.pnlEd->width() / 19;
  for (int i = 0; i < 6; ++i) {
    const QRect box = dlg.edNums[i]->geometry();
    EXPECT_EQ(box.left(), w + 3 * w * i) << i;
    EXPECT_EQ(box.width(), 2 * w) << i;
    // Each box is centred vertically in the panel.
    EXPECT_EQ(box.top(), (dlg.pnlEd->height() - box.height()) / 2) << i;
    EXPECT_EQ(dlg.edNums[i]->text(), QString::number(i + 1));
  }
  const QString design_text = dlg.lblNums->text();
  dlg.edNums[3]->setText("four");
  // A non-integer box stops the draw before it starts: one message, the result label left as
  // designed and the button still reading Go.
  dlg.buttGo->click();
  EXPECT_EQ(f.ui.messages, std::vector<std::string>{"'four' is not a valid integer value"});
  EXPECT_EQ(dlg.lblNums->text(), design_text);
  EXPECT_EQ(dlg.buttGo->text(), "Go");
}

TEST(NumberDrawWindow, TheHelpMenuShowsItModally) {
  WindowFixture f;
  QString caption;
  // Triggering the action blocks in the dialog's modal loop, where this zero-delay timer fires;
  // without a modal widget the caption stays empty and the check fails.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    caption = modal->windowTitle();
    modal->close();
  });
  f.window().action("I2S")->trigger();
  EXPECT_EQ(caption, "FrmI2S");
}

}  // namespace
}  // namespace sm::test
