// Speed of the log manager over a generated site of two years of 5-minute
// records of 64 series (made on first run in $SM_BENCH_SITE, default
// /tmp/stallminder-bench-site): opening with catalogue, start and end; a
// 50-day range load of 30 series at 900 s; a one-year export of 30 series,
// repeated (files decoded already) and cold (first after opening). Then the
// growth of opening and of a 50-day load of every series over sites of 1, 2,
// 5 and 10 years of 64 and 256 series (made on first run in
// $SM_BENCH_SITES, default /tmp/stallminder-bench-sites). Google
// Benchmark prints the machine's load with its context.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "bench_sites.h"
#include "core/app_context.h"
#include "logdata/data_export.h"
#include "logdata/range_load.h"
#include "logdata/range_load_state.h"
#include "site_generator.h"

namespace {

using namespace sm;

struct Bench {
  bench::NullUi ui;
  FixedClock clock{46000};
  AppContext ctx{ui, clock, Environment{"/tmp/stallminder-bench-registry.ini", "/tmp", "/tmp", "/tmp", "/tmp/"}};
  std::string folder;
  Bench() {
    bench::GeneratedSite site;
    const char* env = std::getenv("SM_BENCH_SITE");
    site.folder = env ? env : "/tmp/stallminder-bench-site";
    folder = bench::EnsureSite(site);
  }
  std::unique_ptr<TMyLogMgr> Open() { return std::make_unique<TMyLogMgr>(ctx, folder, "Bench", std::vector<std::string>{}, true); }
};

Bench& Shared() {
  static Bench b;
  return b;
}

void BM_OpenSiteCatalogueStartEnd(benchmark::State& state) {
  Bench& b = Shared();
  for (auto _ : state) {
    auto mgr = b.Open();
    benchmark::DoNotOptimize(mgr->Names().size());
    benchmark::DoNotOptimize(mgr->Start());
    benchmark::DoNotOptimize(mgr->End());
  }
}
BENCHMARK(BM_OpenSiteCatalogueStartEnd)->Unit(benchmark::kMillisecond);

void BM_LoadRange50Days30Series900s(benchmark::State& state) {
  Bench& b = Shared();
  auto mgr = b.Open();
  std::vector<TDataSeries> series(30);
  std::vector<TDataSeries*> list;
  for (int i = 0; i < 30; ++i) {
    series[i].name = mgr->Names()[static_cast<size_t>(i * 2)];
    list.push_back(&series[i]);
  }
  const TDateTime end = std::trunc(mgr->End());
  for (auto _ : state) {
    RangeRequest r;
    r.series = list;
    r.start = end - 50;
    r.end = end;
    r.interval = 900;
    LoadRange(b.ctx, *mgr, r);
    benchmark::DoNotOptimize(series[0].values.data());
  }
  state.counters["rows"] = RangeLoad(b.ctx).RowCount;
}
BENCHMARK(BM_LoadRange50Days30Series900s)->Unit(benchmark::kMillisecond);

ExportOptions YearOf30Series(TMyLogMgr& mgr) {
  ExportOptions options;
  options.end_date = std::trunc(mgr.End()) - 1;
  options.start_date = options.end_date - 364;
  options.interval = 900;
  options.ticked.assign(static_cast<size_t>(mgr.Width()), false);
  for (int i = 0; i < 30; ++i) options.ticked[static_cast<size_t>(i * 2)] = true;
  return options;
}

// The whole text in memory, as the Export Data dialog writes it to a file.
void BM_Export1Year30Series900s(benchmark::State& state) {
  Bench& b = Shared();
  auto mgr = b.Open();
  const ExportOptions options = YearOf30Series(*mgr);
  size_t bytes = 0;
  for (auto _ : state) bytes = ExportData(*mgr, options).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Export1Year30Series900s)->Unit(benchmark::kMillisecond);

// Piece by piece, as smtool export writes to standard output.
void BM_Export1Year30Series900sStreamed(benchmark::State& state) {
  Bench& b = Shared();
  auto mgr = b.Open();
  const ExportOptions options = YearOf30Series(*mgr);
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    ExportData(*mgr, options, [&bytes](std::string_view piece) { bytes += piece.size(); });
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Export1Year30Series900sStreamed)->Unit(benchmark::kMillisecond);

// The same export as the first after opening: every file read and decoded.
void BM_Export1Year30Series900sCold(benchmark::State& state) {
  Bench& b = Shared();
  size_t bytes = 0;
  for (auto _ : state) {
    auto mgr = b.Open();
    bytes = ExportData(*mgr, YearOf30Series(*mgr)).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Export1Year30Series900sCold)->Unit(benchmark::kMillisecond);

// A generated site of `years` years of `series` series at five minutes,
// ending before the bench clock's day.
const std::string& SiteOf(int years, int series) {
  static std::map<std::pair<int, int>, std::string> made;
  auto& folder = made[{years, series}];
  if (folder.empty()) {
    const char* env = std::getenv("SM_BENCH_SITES");
    bench::GeneratedSite site;
    site.folder = std::string(env ? env : "/tmp/stallminder-bench-sites") + "/" + std::to_string(years) + "y" +
                  std::to_string(series) + "s";
    site.days = years * 365 + years / 4;
    site.series = series;
    site.first_year = 2025 - years;
    folder = bench::EnsureSite(site);
  }
  return folder;
}

// Every `step`-th series of the site's catalogue, `count` of them at most.
struct PickedSeries {
  std::vector<TDataSeries> series;
  std::vector<TDataSeries*> list;
  PickedSeries(const TMyLogMgr& mgr, size_t step, size_t count)
      : series(std::min(count, (mgr.Names().size() + step - 1) / step)) {
    for (size_t i = 0; i < series.size(); ++i) {
      series[i].name = mgr.Names()[i * step];
      list.push_back(&series[i]);
    }
  }
};

// The site sizes the growth is measured over.
void SiteSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"years", "series"});
  for (int series : {64, 256})
    for (int years : {1, 2, 5, 10}) b->Args({years, series});
  b->Unit(benchmark::kMillisecond);
}

void BM_OpenSite(benchmark::State& state) {
  Bench& b = Shared();
  const std::string& folder = SiteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    TMyLogMgr mgr(b.ctx, folder, "Bench", std::vector<std::string>{}, true);
    benchmark::DoNotOptimize(mgr.Start());
    benchmark::DoNotOptimize(mgr.End());
  }
}
BENCHMARK(BM_OpenSite)->Apply(SiteSizes);

// Every series of the site, the last 50 days at 900 s, loaded again and
// again as a chart that scrolls back and forth does.
void BM_LoadRange50DaysEverySeries(benchmark::State& state) {
  Bench& b = Shared();
  const std::string& folder = SiteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TMyLogMgr mgr(b.ctx, folder, "Bench", std::vector<std::string>{}, true);
  PickedSeries picked(mgr, 1, mgr.Names().size());
  const TDateTime end = std::trunc(mgr.End());
  for (auto _ : state) {
    RangeRequest r;
    r.series = picked.list;
    r.start = end - 50;
    r.end = end;
    r.interval = 900;
    LoadRange(b.ctx, mgr, r);
    benchmark::DoNotOptimize(picked.series[0].values.data());
  }
}
BENCHMARK(BM_LoadRange50DaysEverySeries)->Apply(SiteSizes);

// A year at 900 s, then the year before it and back, as scrolling a
// 365-day chart does: the second and third loads find the files decoded.
void BM_LoadRange365DaysScrolled(benchmark::State& state) {
  Bench& b = Shared();
  const std::string& folder = SiteOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  TMyLogMgr mgr(b.ctx, folder, "Bench", std::vector<std::string>{}, true);
  PickedSeries picked(mgr, 4, 12);
  const TDateTime end = std::trunc(mgr.End());
  int step = 0;
  for (auto _ : state) {
    RangeRequest r;
    r.series = picked.list;
    r.end = end - (step++ % 2) * 30;
    r.start = r.end - 365;
    r.interval = 900;
    LoadRange(b.ctx, mgr, r);
    benchmark::DoNotOptimize(picked.series[0].values.data());
  }
}
BENCHMARK(BM_LoadRange365DaysScrolled)->ArgNames({"years", "series"})->Args({2, 64})->Args({2, 256})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
