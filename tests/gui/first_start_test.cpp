// A first start in an empty home: a template is written, the welcome page
// shows, and nothing waits on a dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>

#include "airspace/airspace.h"
#include "core/files.h"
#include "core/startup.h"
#include "demo/template_items.h"
#include "support/fake_ui_host.h"
#include "support/private_environment.h"
#include "support/run_tool.h"
#include "app/main_window.h"
#include "app/welcome_page.h"
#include "window_fixture.h"

namespace sm::test {
namespace {

TEST(FirstStart, ScreenshotsOfAnEmptyHomeShowTheWelcomePageWithoutWaiting) {
  TempDir home;
  const std::string shots = home / "shots";
  auto r = RunProgram(STALLMINDER_PATH, {"--screenshot", shots},
                      [&] {
                        auto env = PrivateHomeEnvironment(home.path());
                        env.push_back("QT_QPA_PLATFORM=offscreen");
                        return env;
                      }());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, shots + "/welcome.png\n");
  EXPECT_TRUE(FileExists(shots + "/welcome.png"));
  const std::string data = home / "share/stallminder/Data/";
  EXPECT_EQ(ReadFileBytes(data + "smt.dat"), demo::TemplateText());
  EXPECT_NE(ReadFileBytes(data + "SMErrLog.txt").find("default template was written"), std::string::npos);
  EXPECT_EQ(r.err.find("Please locate"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Unable to open"), std::string::npos) << r.err;
}

// With no display named and no platform either, screenshots choose the
// offscreen one themselves.
TEST(FirstStart, ScreenshotsNeedNoDisplay) {
  TempDir home;
  auto env = PrivateHomeEnvironment(home.path());
  env.insert(env.end(), {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
  auto r = RunProgram(STALLMINDER_PATH, {"--screenshot", home / "shots"}, env);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, home / "shots/welcome.png" + "\n");
}

TEST(FirstStart, HelpAndVersionNeedNoDisplay) {
  TempDir home;
  // A platform that cannot start here: the answer must come before Qt does.
  auto env = PrivateHomeEnvironment(home.path());
  env.insert(env.end(), {"QT_QPA_PLATFORM=xcb", "DISPLAY=", "WAYLAND_DISPLAY="});
  auto help = RunProgram(STALLMINDER_PATH, {"--help"}, env);
  EXPECT_EQ(help.exit_code, 0) << help.err;
  EXPECT_EQ(help.out.rfind("Usage: stallminder ", 0), 0u) << help.out;
  auto version = RunProgram(STALLMINDER_PATH, {"--version"}, env);
  EXPECT_EQ(version.exit_code, 0) << version.err;
  EXPECT_EQ(version.out.rfind("stallminder ", 0), 0u) << version.out;
  EXPECT_FALSE(FileExists(home / "registry.ini"));
}

TEST(FirstStart, TheWelcomePageOpensTheDemonstrationFarm) {
  Application();
  TempDir dir;
  FakeUiHost ui;
  FixedClock clock(EncodeDate(2026, 7, 1) + 0.5);
  AppContext ctx(ui, clock, PrivateEnvironment(dir));
  ctx.default_template = demo::TemplateText();
  StartProgramState(ctx, FixedFormats());
  {
    MainWindow w(ctx);
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.welcome_page());
    EXPECT_TRUE(w.welcome_page()->isVisible());
    EXPECT_FALSE(w.site());
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();  // no word about a site without files

    w.welcome_page()->demo_button()->click();
    ASSERT_TRUE(w.site()) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(w.sites_combo()->currentText(), "Demo1");
    EXPECT_EQ(w.site()->airspaces.size(), 3u);
    EXPECT_FALSE(w.welcome_page()->isVisible());
    EXPECT_TRUE(w.page_area()->isVisible());
    ShutdownProgramState(ctx, [&w] { w.ReleaseAll(); });
  }
}

}  // namespace
}  // namespace sm::test
