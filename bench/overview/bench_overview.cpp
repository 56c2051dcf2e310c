// The overview over N demonstration sites of 3 airspaces, about 20 report
// columns and 40 days each, registered in a home of their own in the
// temporary folder (made once, kept for later runs). Times the whole
// overview with one worker and with two: wall time, and as CPU the
// processor time of the whole process; the counters give the findings and
// the peak resident memory of the process so far.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_home.h"
#include "bench_sites.h"
#include "core/files.h"
#include "core/startup.h"
#include "demo/demo_site.h"
#include "overview/overview.h"
#include "site/site_registration.h"

namespace sm {
namespace {

constexpr int kDays = 40;
constexpr int64_t kEndDay = 46200;  // the sites' last day; the clock reads the morning after

std::string SiteName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "Farm%03d", i);
  return name;
}

// A home with `sites` demonstration sites registered; generated only once.
std::filesystem::path EnsureHome(int sites) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("sm-bench-overview-" + std::to_string(sites));
  if (std::filesystem::exists(home / "ready")) return home;
  std::filesystem::remove_all(home);
  bench::NullUi ui;
  FixedClock clock(kEndDay + 1.25);
  AppContext ctx(ui, clock, bench::HomeEnvironment(home));
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
  for (int i = 1; i <= sites; ++i) {
    demo::DemoOptions o;
    o.main_dir = ctx.folders.main_log_dir;
    o.site_name = SiteName(i);
    o.days = kDays;
    o.end_day = kEndDay;
    o.seed = static_cast<uint64_t>(i);
    RegisterSite(ctx, demo::GenerateDemoSite(o).site_folder);
  }
  ShutdownProgramState(ctx);
  std::ofstream(home / "ready") << sites << "\n";
  return home;
}

// Peak resident memory of this process so far, in MB.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void BM_Overview(benchmark::State& state) {
  const int sites = static_cast<int>(state.range(0));
  const std::filesystem::path home = EnsureHome(sites);
  bench::NullUi ui;
  FixedClock clock(kEndDay + 1.25);
  AppContext ctx(ui, clock, bench::HomeEnvironment(home));
  StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
  OverviewOptions options;
  options.workers = static_cast<int>(state.range(1));
  size_t findings = 0;
  for (auto _ : state) {
    findings = 0;
    ComputeOverview(ctx, options, [&](const Finding&) { ++findings; });
  }
  ShutdownProgramState(ctx);
  state.counters["findings"] = static_cast<double>(findings);
  state.counters["sites"] = sites;
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_Overview)
    ->ArgNames({"sites", "workers"})
    ->Args({20, 1})
    ->Args({20, 2})
    ->Args({200, 1})
    ->Args({200, 2})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace sm

BENCHMARK_MAIN();
