// The main window resting: the demonstration site open on its first
// airspace's report, then on a chart page, with nothing happening for ten
// seconds each. Reports the share of one core the process used while idle,
// read from /proc/self/stat (user plus system time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_window.h"
#include "bench_home.h"
#include "plot/chart_frame.h"
#include "app/qt_ui_host.h"
#include "core/startup.h"
#include "demo/demo_site.h"

namespace sm {
namespace {

// User plus system time of this process so far, in seconds.
double ProcessCpuSeconds() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Fields after the command name in parentheses: state is field 3,
  // utime field 14, stime field 15.
  std::istringstream rest(text.substr(text.rfind(')') + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The share of a core used while the event loop waits for `seconds`.
double IdleShare(double seconds) {
  QApplication::processEvents();
  const double before = ProcessCpuSeconds();
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  return (ProcessCpuSeconds() - before) / seconds;
}

void BM_IdleWindow(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "sm-bench-idle";
  std::filesystem::remove_all(home);
  demo::DemoOptions o;
  o.main_dir = (home / "share/stallminder/Data/").string();
  o.days = 45;
  o.end_day = 46200;
  demo::GenerateDemoSite(o);
  const Environment env = bench::HomeEnvironment(home);

  QtUiHost ui;
  ui.SetUnattended(true);
  FixedClock clock(46201.5);
  AppContext ctx(ui, clock, env);
  StartProgramState(ctx, FixedFormats());
  double report_share = 0, chart_share = 0;
  if (!ctx.global_template) {
    // The window would ask for the Main Logging Directory and wait for ever.
    state.SkipWithError("no template in the Main Logging Directory");
    ShutdownProgramState(ctx);
  } else {
    MainWindow window(ctx);
    ui.SetStatusDisplay(&window);
    window.show();
    QApplication::processEvents();
    // A window with nothing open rests cheaply: without the site and its
    // pages there is nothing to measure.
    const bool report_shown = window.site() && window.SelectAirspacePage("") && window.current_airspace();
    if (!report_shown) state.SkipWithError("no site with an airspace was shown");
    for (auto _ : state) {
      window.ShowReportPage();
      report_share = IdleShare(10);
      if (window.FindChartPage("Climate") < 1 || !window.SelectChartPage("Climate") ||
          !window.chart_frame().HasView()) {
        state.SkipWithError("the Climate chart page was not shown");
        break;
      }
      chart_share = IdleShare(10);
    }
    ShutdownProgramState(ctx, [&window] { window.ReleaseAll(); });
    ui.SetStatusDisplay(nullptr);
  }
  if (!state.error_occurred()) {
    state.counters["report_idle_core_percent"] = report_share * 100;
    state.counters["chart_idle_core_percent"] = chart_share * 100;
  }
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sm
