// The number draw over the generated two-year site of 64 series at 5-minute
// records: 900-second rows, every logged value moving a ball.
#include <benchmark/benchmark.h>

#include "bench_sites.h"
#include "charts/number_draw.h"
#include "opened_site.h"

namespace sm {
namespace {

class SilentDraw : public DrawObserver {
 public:
  void ShowSite(const std::string&) override {}
  void StartDays(int) override {}
  void ShowNumbers(const std::string&) override {}
  void ShowDay(int) override {}
  void LetMessagesRun() override {}
  bool Running() const override { return true; }
};

void BM_NumberDraw(benchmark::State& state) {
  const std::string folder = bench::EnsureReportSite();
  bench::NullUi ui;
  SystemClock clock;
  AppContext ctx(ui, clock, bench::OpenedSite::SettingsBeside(folder));
  SilentDraw observer;
  int64_t taken = 0;
  std::string numbers;
  for (auto _ : state) {
    DrawBalls balls;
    taken += DrawSite(ctx, folder, "bench", balls, observer);
    numbers = balls.NumbersText();
  }
  if (taken == 0) state.SkipWithError("the site gave no values");
  state.counters["values/s"] = benchmark::Counter(static_cast<double>(taken), benchmark::Counter::kIsRate);
  state.SetLabel(numbers);
}
BENCHMARK(BM_NumberDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sm

BENCHMARK_MAIN();
