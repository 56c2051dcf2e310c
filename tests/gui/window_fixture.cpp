/*
 * Builds the test program around the real main window. The constructor writes a 45-day demo site
 * ending on kDemoEnd and sets a fixed clock. It then runs the optional hook, builds the context,
 * starts program state, and shows and pumps the window. The destructor shuts state down, releasing
 * the window's holdings first.
 */
#include "window_fixture.h"

#include <clocale>

#include "core/startup.h"
#include "demo/demo_site.h"
#include "support/private_environment.h"

namespace sm::test {
QApplication& Application() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  // A lambda-initialised static, so the one QApplication and the "C" numeric locale are set up
  // only on the first call.
  static QApplication* app = [] {
    auto* a = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return a;
  }();
  return *app;
}

FormatSettings DayMonthYearFormats() {
  FormatSettings fs;
  fs.short_date = "dd/mm/yyyy";
  fs.date_separator = '/';
  return fs;
}

WindowFixture::WindowFixture(const FormatSettings& user_formats,
                             const std::function<void(WindowFixture&)>& before_start) {
  Application();
  main_dir = dir / "share/stallminder/Data/";
  demo::DemoOptions o;
  o.main_dir = main_dir;
  o.days = 45;
  o.end_day = static_cast<int64_t>(*TryStrToDate(kDemoEnd, FixedFormats()));
  site_dir = demo::GenerateDemoSite(o).site_folder;
  // This is the day after the demo ends plus half a day: with kDemoEnd 2026-06-30 the clock reads
  // 2026-07-01 at noon.
  clock_ = std::make_unique<FixedClock>(static_cast<double>(o.end_day + 1) + 0.5);

  // The hook runs before the context exists, so any files it changes are what the program reads at
  // start.
  if (before_start) before_start(*this);
  ctx_ = std::make_unique<AppContext>(ui, *clock_, PrivateEnvironment(dir));
  StartProgramState(*ctx_, user_formats);
  window_ = std::make_unique<MainWindow>(*ctx_);
  window_->show();
  Pump();
}

WindowFixture::~WindowFixture() {
  // The window lets go of what it holds during shutdown, while the context is still alive; only
  // then is it destroyed.
  ShutdownProgramState(*ctx_, [this] { window_->ReleaseAll(); });
  window_.reset();
}

void WindowFixture::Pump() {
  // Several passes let events posted by earlier handlers run too.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace sm::test
