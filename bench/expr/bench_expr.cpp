// A 20-node tree over 60 days x 10 series: row mode (EvalFirst, then EvalAt
// per row) and day mode (each day's 96 rows, EvalFirst alone; the days are
// cut out before the timing).
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/text.h"
#include "expr/parser.h"
#include "logdata/data_series.h"

namespace sm {
namespace {

constexpr int kDays = 60;
constexpr const char* kTree =
    "@SUM(@AVE(S0),@DAILYMEAN(S1),@MULT(S2,S9),@DIV(3,S3),@MAX(S4),@MIN(S5),@CHANGE(5,S6),@TOTAL(S7))";

class Source : public ExprSource, public SeriesCatalogue {
 public:
  Source() {
    for (int s = 0; s < 10; ++s) {
      TDataSeries& series = all_["S" + std::to_string(s)];
      series.name = "S" + std::to_string(s);
      for (int r = 0; r < kDays * kRowsPerDay; ++r) {
        series.values.push_back(static_cast<float>(20 + 5 * std::sin(r * 0.05 + s)));
        series.status.push_back(r % 17 ? 1 : 0);
      }
    }
  }
  std::optional<std::string> KindOf(const std::string& name) const override {
    return all_.count(ToUpperAscii(name)) ? std::optional<std::string>("N") : std::nullopt;
  }
  TDataSeries* DataSeries(const std::string& name) override {
    auto it = all_.find(ToUpperAscii(name));
    return it == all_.end() ? nullptr : &it->second;
  }
  std::string SiteConstant(const std::string&) const override { return "1"; }
  const TableLookup* Table(const std::string&) const override { return nullptr; }
  int NumDays() const override { return num_days; }
  int LoadInterval() const override { return 900; }

  std::map<std::string, TDataSeries> all_;
  int num_days = kDays;
};

void BM_RowMode(benchmark::State& state) {
  Source source;
  auto tree = TParser(source).Parse(kTree, "");
  tree->Bind(source);
  double sink = 0;
  for (auto _ : state) {
    bool valid = true;
    sink += tree->EvalFirst(valid);
    for (int r = 1; r < kDays * kRowsPerDay; ++r) {
      valid = true;
      sink += tree->EvalAt(r, valid);
    }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["rows/s"] = benchmark::Counter(double(kDays * kRowsPerDay), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RowMode)->Unit(benchmark::kMillisecond);

void BM_DayMode(benchmark::State& state) {
  Source source;
  auto tree = TParser(source).Parse(kTree, "");
  tree->Bind(source);
  // Each day's values, cut out before the timing: in the loop a day is
  // swapped into the series and out again, which costs next to nothing.
  std::vector<std::vector<TDataSeries>> days(kDays);
  for (int d = 0; d < kDays; ++d)
    for (const auto& [name, s] : source.all_) {
      TDataSeries& day = days[d].emplace_back();
      day.values.assign(s.values.begin() + d * kRowsPerDay, s.values.begin() + (d + 1) * kRowsPerDay);
      day.status.assign(s.status.begin() + d * kRowsPerDay, s.status.begin() + (d + 1) * kRowsPerDay);
    }
  source.num_days = 1;
  auto swap_in = [&source](std::vector<TDataSeries>& day) {
    size_t i = 0;
    for (auto& [name, s] : source.all_) {
      s.values.swap(day[i].values);
      s.status.swap(day[i].status);
      ++i;
    }
  };
  double sink = 0;
  for (auto _ : state) {
    for (std::vector<TDataSeries>& day : days) {
      swap_in(day);
      bool valid = true;
      sink += tree->EvalFirst(valid);
      swap_in(day);  // back, so the next round finds the same
    }
  }
  benchmark::DoNotOptimize(sink);
  state.counters["rows/s"] = benchmark::Counter(double(kDays * kRowsPerDay), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DayMode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sm

BENCHMARK_MAIN();
