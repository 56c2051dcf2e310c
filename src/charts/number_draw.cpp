#include "charts/number_draw.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/ini_file.h"
#include "core/text.h"
#include "logdata/site_log.h"

namespace sm {
namespace {

constexpr int kRowSeconds = 900;

// Days in the progress maximum; a broken span must not overflow it.
int SpanDays(TDateTime start, TDateTime end) {
  const double days = std::nearbyint(end - start);
  return static_cast<int>(std::clamp(days, 0.0, 1.0e9));
}

// The day number modulo 7: it changes with every day of rows.
int WeekDaySlot(TDateTime t) { return static_cast<int>(std::fmod(std::floor(t), 7.0)); }

int64_t ReadRows(TMyLogMgr& mgr, DrawBalls& balls, DrawObserver& observer) {
  const size_t width = static_cast<size_t>(mgr.SeriesCount());
  // Status 0 everywhere asks for every series.
  std::vector<double> values(width);
  std::vector<uint8_t> status(width, 0);
  const TDateTime start = mgr.Start(), end = mgr.End();
  observer.StartDays(SpanDays(start, end));
  mgr.InitExpansion(kRowSeconds, values, status, start);
  int64_t taken = 0;
  int days_read = 0, slot = -1;
  while (observer.Running()) {
    const TDateTime t = mgr.NextRow();
    if (t >= end) break;
    for (size_t l = 0; l < width; ++l) {
      if (status[l] != 1) continue;
      balls.Take(values[l]);
      ++taken;
    }
    const int d = WeekDaySlot(t);
    if (d != slot) {
      observer.ShowNumbers(balls.NumbersText());
      observer.ShowDay(++days_read);
      observer.LetMessagesRun();
      slot = d;
    }
  }
  // The day's refresh came after its first row: the draw as it stands after
  // the site's last row is shown once more.
  observer.ShowNumbers(balls.NumbersText());
  return taken;
}

}  // namespace

std::vector<std::string> DrawIgnoreList(const std::string& main_log_dir) {
  const IniFile iis(WithTrailingSlash(main_log_dir) + "iis.ini");
  return SplitCommaText(iis.ReadString("Sites", "Ignore", ""));
}

int64_t DrawSite(AppContext& ctx, const std::string& folder, const std::string& name, DrawBalls& balls,
                 DrawObserver& observer) {
  if (!FileExists(WithTrailingSlash(folder) + "site.ini")) return 0;
  try {
    std::unique_ptr<TMyLogMgr> mgr = OpenSiteLogMgr(ctx, folder, /*quiet=*/true);
    if (mgr->SeriesCount() == 0) return 0;
    observer.ShowSite(name);
    const int64_t taken = ReadRows(*mgr, balls, observer);
    mgr->Close();
    return taken;
  } catch (const std::exception& e) {
    // A broken site must not end the draw; the user learns of it from the log.
    ReportError(ctx, name + ": " + e.what(), 100);
    return 0;
  }
}

int64_t RunNumberDraw(AppContext& ctx, DrawBalls& balls, DrawObserver& observer) {
  const std::vector<std::string> names = TIniReg(ctx.env.registry_path, "Sites").KeyNames();
  const std::vector<std::string> ignore = DrawIgnoreList(ctx.folders.main_log_dir);
  int64_t taken = 0;
  for (const std::string& name : names) {
    if (!observer.Running()) break;
    if (std::any_of(ignore.begin(), ignore.end(), [&](const std::string& i) { return IEquals(i, name); }))
      continue;
    // A registry entry is no proof of a sane name: it must stay a folder of
    // the Main Logging Directory.
    if (!IsPlainFileName(name)) continue;
    taken += DrawSite(ctx, ctx.folders.main_log_dir + name, name, balls, observer);
  }
  return taken;
}

}  // namespace sm
