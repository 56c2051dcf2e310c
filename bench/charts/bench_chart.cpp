// Opening a 6-pane chart view of 50 days (4800 points x 12 series), load
// and fill included, and the statistics of its series at several range
// lengths, from the generated two-year site of 5-minute records.
#include <benchmark/benchmark.h>

#include "bench_sites.h"
#include "opened_site.h"
#include "charts/open_chart_view.h"
#include "charts/range_stats.h"

namespace sm {
namespace {

void BM_OpenChartView(benchmark::State& state) {
  bench::OpenedSite opened(bench::EnsureChartSite());
  TAirspace& house = opened.house();
  opened.ctx.stored_status.view_end = opened.site->LastRecord() - 100;  // 50 days well inside the two years
  opened.ctx.stored_status.view_days = 50;
  std::unique_ptr<TGraphObject> graph;
  for (auto _ : state) {
    if (!OpenChartView(house, "Six", graph)) {
      state.SkipWithError("the view did not open");
      return;
    }
    benchmark::DoNotOptimize(graph->SeriesList.back()->values.data());
  }
  state.counters["points"] = static_cast<double>(graph->SeriesList.front()->values.size());
  state.counters["series"] = static_cast<double>(graph->SeriesList.size());
}
BENCHMARK(BM_OpenChartView)->Unit(benchmark::kMillisecond);

// The statistics every pane shows, over all 12 series of the view: 50 days
// of 15-minute points, 200 days of hourly points and 730 of daily points.
void BM_RangeStats(benchmark::State& state) {
  bench::OpenedSite opened(bench::EnsureChartSite());
  TAirspace& house = opened.house();
  opened.ctx.stored_status.view_end = -1;
  opened.ctx.stored_status.view_days = static_cast<int>(state.range(0));
  std::unique_ptr<TGraphObject> graph;
  if (!OpenChartView(house, "Six", graph)) {
    state.SkipWithError("the view did not open");
    return;
  }
  for (auto _ : state)
    for (const auto& series : graph->SeriesList) {
      const SeriesStats stats = StatsOf(*series, 0, static_cast<int>(series->values.size()), *graph->view);
      benchmark::DoNotOptimize(stats.min_time);
    }
  state.counters["points"] = static_cast<double>(graph->SeriesList.front()->values.size());
  state.counters["series"] = static_cast<double>(graph->SeriesList.size());
}
BENCHMARK(BM_RangeStats)->Arg(50)->Arg(200)->Arg(730)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sm

BENCHMARK_MAIN();
