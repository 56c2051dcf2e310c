// Registered sites of generated data in a private home, and the draw worked
// out from the records themselves, without the log manager.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "charts/number_draw.h"
#include "core/app_context.h"
#include "core/files.h"
#include "core/startup.h"
#include "logdata_fixture.h"
#include "support/fake_ui_host.h"
#include "support/private_environment.h"
#include "support/temp_dir.h"

namespace sm::test {

// A site's records: one value column per series, NaN where nothing was
// logged, at 15-minute steps from a UTC midnight.
struct DrawSiteData {
  std::string name;
  std::vector<std::vector<double>> series;
  size_t RecordCount() const { return series.front().size(); }
};

// Varied values: negatives, fractions, exact multiples of 42, gaps.
inline DrawSiteData GeneratedSite(std::string name, int series, int records, int seed) {
  DrawSiteData site{std::move(name), {}};
  for (int s = 0; s < series; ++s) {
    std::vector<double> values;
    for (int i = 0; i < records; ++i) {
      const int n = (i * 37 + s * 101 + seed * 13) % 997;
      if ((i + s + seed) % 7 == 0)
        values.push_back(std::nan(""));
      else if (n % 11 == 0)
        values.push_back(42.0 * (n % 60));
      else
        values.push_back(n * 0.75 - 200);
    }
    site.series.push_back(std::move(values));
  }
  return site;
}

// The rule written out plainly: pick by the multiple of 42, add the
// remainder, walk up past smaller amounts (or down past larger ones for no
// remainder) and swap with the last ball passed.
struct PlainBalls {
  std::vector<std::pair<int, double>> row;  // number, amount
  PlainBalls() {
    for (int n = 1; n <= 49; ++n) row.push_back({n, 0.0});
  }
  void Take(double h) {
    const double m = std::floor(h / 42);
    const int p = static_cast<int>(std::fmod(std::fabs(m), 49.0));
    const double r = h - 42 * m;
    row[p].second += r;
    int q = p;
    if (r > 0)
      while (q + 1 < 49 && row[q + 1].second < row[p].second) ++q;
    else
      while (q > 0 && row[q - 1].second > row[p].second) --q;
    std::swap(row[p], row[q]);
  }
  // Every record but the last, series in order, logged values only; the
  // numbers are shown after the first record of each day and at the end.
  long long Read(const DrawSiteData& site) {
    long long taken = 0;
    for (size_t i = 0; i + 1 < site.RecordCount(); ++i) {
      for (const auto& values : site.series)
        if (!std::isnan(values[i])) {
          Take(values[i]);
          ++taken;
        }
      if (i % 96 == 0) shown = Numbers();
    }
    // The refresh of the last day came after its first row; the site's end
    // shows the draw as it stands.
    day_refresh = shown;
    shown = Numbers();
    return taken;
  }
  std::string Numbers() const {
    std::string text;
    char two[4];
    for (int i = 0; i < 6; ++i) {
      std::snprintf(two, sizeof two, "%02d", row[i].first);
      text += std::string(two) + " ";
    }
    return text;
  }
  std::string shown = "01 02 03 04 05 06 ";
  std::string day_refresh;  // what the last day's refresh showed
};

class DrawHome {
 public:
  DrawHome() : clock(EncodeDateTime(2026, 12, 11, 8, 0, 0)), ctx(ui, clock, PrivateEnvironment(home)) {
    StartProgramState(ctx, FixedFormats(), ProgramRole::Tool);
    // The window's error log, which quiet log managers write to.
    ctx.error_log = std::make_unique<TErrorLog>(MainDir() + "SMErrLog.txt", [] { return TErrorLog::Location{}; });
  }
  std::string MainDir() const { return ctx.folders.main_log_dir; }

  // Writes the site into the Main Logging Directory, records from 1 March
  // 2026, and registers it there.
  void AddSite(const DrawSiteData& data, const std::string& extra_site_ini = {}) {
    const std::string proc_id = "p" + std::to_string(++sites_written_);
    SiteFolder site{MainDir() + data.name + "/", proc_id};
    CreateDirectories(site.path);
    site.WriteFile("site.ini", "[Site]\r\nProcID=" + proc_id + "\r\n" + extra_site_ini);
    std::vector<SeriesDescription> described;
    for (size_t s = 0; s < data.series.size(); ++s)
      described.push_back({"Series " + std::to_string(s), "S" + std::to_string(s), 0x30, ""});
    site.WriteFile(proc_id + ".ste", FormatSiteDescription(Describe(std::move(described))));
    constexpr size_t kPerDay = 96;
    for (size_t first = 0; first < data.RecordCount(); first += kPerDay) {
      const size_t last = std::min(first + kPerDay, data.RecordCount());
      std::vector<int64_t> times;
      for (size_t i = first; i < last; ++i) times.push_back(Utc(2026, 3, 1) + static_cast<int64_t>(i) * 900);
      std::vector<Column> columns;
      for (size_t s = 0; s < data.series.size(); ++s)
        columns.push_back({"S" + std::to_string(s), {data.series[s].begin() + first, data.series[s].begin() + last}});
      site.WriteDay(Records(std::move(times), columns));
    }
    Register(data.name);
  }
  void Register(const std::string& name) {
    TIniReg(ctx.env.registry_path, "Sites\\" + name).WriteString("Path", MainDir());
  }

  TempDir home;
  FakeUiHost ui;
  FixedClock clock;
  AppContext ctx;

 private:
  int sites_written_ = 0;
};

}  // namespace sm::test
