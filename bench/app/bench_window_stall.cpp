// How long the window's event loop goes without a turn while a site of two
// years of 64 series opens with its first report (20 columns), and while a
// six-pane chart of 365 days loads on it. A zero-interval timer stands for
// the user: the longest gap between its firings is what a click would wait.
// Also the demonstration site from the click to its first report on screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/main_window.h"
#include "app/overview_page.h"
#include "app/qt_ui_host.h"
#include "bench_home.h"
#include "bench_sites.h"
#include "core/files.h"
#include "core/startup.h"
#include "demo/demo_site.h"
#include "plot/chart_frame.h"
#include "site/site_registration.h"

namespace sm {
namespace {

// The longest gap between event-loop turns, in milliseconds, while `work`
// runs as a queued call and the loop goes on a little after it.
double LongestGapMs(const std::function<void()>& work) {
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  QEventLoop loop;
  QTimer::singleShot(20, [&] {
    work();
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
  });
  loop.exec();
  return static_cast<double>(longest) / 1e6;
}

// The report site's columns and the chart site's "Six" view in one site.
std::string WindowSite(const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  const fs::path report = bench::EnsureReportSite(), charts = bench::EnsureChartSite();
  const fs::path folder = home / "Big";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(report))
    if (entry.path().filename() != "site.ini") fs::create_symlink(entry.path(), folder / entry.path().filename());
  const std::string chart_ini = ReadFileBytes((charts / "site.ini").string());
  WriteFileAtomically((folder / "site.ini").string(), ReadFileBytes((report / "site.ini").string()) +
                                                          chart_ini.substr(chart_ini.find("[House]")));
  return folder.string();
}

void BM_WindowStalls(benchmark::State& state) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "sm-bench-stall";
  std::filesystem::remove_all(home);
  demo::DemoOptions o;
  o.main_dir = (home / "share/stallminder/Data/").string();
  o.end_day = 46200;
  demo::GenerateDemoSite(o);
  const std::string big = WindowSite(home);

  QtUiHost ui;
  ui.SetUnattended(true);
  FixedClock clock(46201.5);
  AppContext ctx(ui, clock, bench::HomeEnvironment(home));
  StartProgramState(ctx, FixedFormats());
  RegisterSite(ctx, big);
  double open_ms = 0, chart_ms = 0, demo_ms = 0;
  {
    MainWindow window(ctx);
    ui.SetStatusDisplay(&window);
    ctx.stored_status.show_report = true;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
      window.ShowOverview();
      window.overview_page()->Stop();
      demo_ms = LongestGapMs([&] { window.SelectSite("Demo1"); });
      window.ShowOverview();
      window.overview_page()->Stop();
      open_ms = LongestGapMs([&] { window.SelectSite("Big"); });
      if (!window.current_airspace()) {
        state.SkipWithError("the big site did not open on its report");
        break;
      }
      ctx.stored_status.view_days = 365;
      ctx.stored_status.view_end = 0;
      chart_ms = LongestGapMs([&] { window.SelectChartPage("Six"); });
      if (!window.chart_frame().HasView()) state.SkipWithError("the chart did not open");
    }
    ShutdownProgramState(ctx, [&window] { window.ReleaseAll(); });
    ui.SetStatusDisplay(nullptr);
  }
  state.counters["demo_open_to_report_ms"] = demo_ms;
  state.counters["big_open_longest_gap_ms"] = open_ms;
  state.counters["chart_365_longest_gap_ms"] = chart_ms;
  std::filesystem::remove_all(home);
}
BENCHMARK(BM_WindowStalls)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sm
