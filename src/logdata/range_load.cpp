#include "logdata/range_load.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "logdata/busy_display.h"
#include "logdata/range_load_state.h"

namespace sm {
namespace {

void WriteRowsDump(AppContext& ctx, const TMyLogMgr& mgr, const RangeRequest& request) {
  const RangeLoadState& state = RangeLoad(ctx);
  std::vector<std::string> lines;
  std::vector<std::string> cells{""};
  for (const TDataSeries* s : request.series) cells.push_back(s->name);
  lines.push_back(JoinCommaText(cells));
  const FormatSettings& formats = ctx.formats.FileFormats();
  for (int r = 0; r < state.RowCount; ++r) {
    cells.assign(1, DateTimeToStr(state.RowTimes[r], formats));
    for (const TDataSeries* s : request.series) {
      std::string value = FormatGeneral(s->values[r], formats.decimal_separator);
      cells.push_back(s->status[r] == 1 ? value : "X" + value);
    }
    lines.push_back(JoinCommaText(cells));
  }
  try {
    WriteLinesAtomically(mgr.Folder() + SafeFileName(request.dump_name) + ".csv", lines);
  } catch (const std::exception& e) {
    ReportError(ctx, e.what(), 100);
  }
}

// Rows from `start` whose interval (t - interval, t] begins before the last
// record: the row that holds the last record is the last row with data.
int RowsUpTo(TDateTime last_record, TDateTime start, int interval, int row_count) {
  const int64_t step = int64_t{interval} * 1000;
  const double millis = (last_record - start) * 86400000.0;
  if (!(millis > -1e15)) return 0;
  const int64_t after_start = std::llround(std::min(millis, 1e15));
  const int64_t through = after_start + step;  // the row at k holds records up to k * step
  if (through <= 0) return 0;
  return static_cast<int>(std::min<int64_t>((through + step - 1) / step, row_count));
}

// A counter's last reading before the load, so that its first increment and
// an outage spread across the load's start count as inside a longer load.
// `first_row` is the time of row 0 in library time.
void ReadRecordsBefore(TMyLogMgr& mgr, std::span<const std::pair<TDataSeries*, int>> wanted, TDateTime first_row,
                       int interval) {
  const double row_days = interval / 86400.0;
  for (const auto& [s, index] : wanted) {
    if (!s->counter || s->status.empty()) continue;
    const std::optional<LoggedRecord> before = mgr.RecordBefore(index, first_row - kRecordBeforeLookBackDays);
    if (!before) continue;
    // At most -1: the record lies at or before the start of row 0's stretch.
    const double position = std::min(-1.0, (before->time - first_row) / row_days);
    s->record_before = RecordBeforeLoad{position, static_cast<float>(before->value)};
  }
}

}  // namespace

void LoadRange(AppContext& ctx, TMyLogMgr& mgr, RangeRequest& request, const std::function<void()>& prepare) {
  if (request.interval < 1) throw std::invalid_argument("The interval must be at least one second");
  BusyDisplay busy(ctx.ui, "Loading Data...");
  RangeLoadState& state = RangeLoad(ctx);

  request.end = std::trunc(request.end) + request.day_start;
  request.start = std::trunc(request.start) + request.day_start;
  // A range that ends before it starts holds no rows rather than a negative count.
  // Days are counted in double first: a far-fetched range must not overflow.
  const double span = std::trunc(request.end - request.start);
  const int64_t days = span > 0 ? static_cast<int64_t>(std::min(span, 1e12)) : 0;
  const int64_t rows_per_day = 86400 / request.interval;
  const int64_t row_count = rows_per_day * std::min<int64_t>(days, kMaxLoadCells + 1);
  const int64_t cells = row_count * std::max<int64_t>(1, static_cast<int64_t>(request.series.size()));
  if (row_count > kMaxLoadCells || cells > kMaxLoadCells)
    throw std::runtime_error("The range of " + std::to_string(days) + " days at " + std::to_string(request.interval) +
                             " seconds is too long to load: more than " + std::to_string(kMaxLoadCells) + " values");
  state.NumDays = static_cast<int>(days);
  state.RowCount = static_cast<int>(row_count);
  state.Interval = request.interval;

  std::vector<double> row_values(static_cast<size_t>(mgr.Width()), 0.0);
  std::vector<uint8_t> row_status(static_cast<size_t>(mgr.Width()), 128);
  const bool any_counter =
      std::any_of(request.series.begin(), request.series.end(), [](const TDataSeries* s) { return s->counter; });
  std::vector<double> record_times(any_counter ? row_values.size() : 0, 0.0);
  mgr.InitExpansion(request.interval, row_values, row_status, request.start - state.DisplayTimeOffset, record_times);

  // The library's end is in library time; the range is in display time.
  state.RowsWithData = RowsUpTo(mgr.End() + state.DisplayTimeOffset, request.start, request.interval, state.RowCount);
  state.RowsAfterEnd = state.RowCount - state.RowsWithData;

  const size_t rows = static_cast<size_t>(state.RowCount);
  std::vector<std::pair<TDataSeries*, int>> wanted;  // series with their catalogue index
  for (TDataSeries* s : request.series) {
    s->prepared = false;
    s->values.assign(rows, 0.0f);
    s->status.assign(rows, 0);
    s->record_lags.assign(s->counter ? rows : 0, 0.0f);
    s->record_before.reset();
    int index = mgr.IndexOf(s->name);
    if (index < 0) continue;
    row_status[static_cast<size_t>(index)] = 0;
    wanted.emplace_back(s, index);
  }

  state.RowTimes.resize(rows);
  const double row_days = request.interval / 86400.0;
  const size_t progress_step = rows / 10;
  for (size_t r = 0; r < rows; ++r) {
    const TDateTime library_time = mgr.NextRow();
    state.RowTimes[r] = library_time + state.DisplayTimeOffset;
    for (auto& [s, index] : wanted) {
      const size_t x = static_cast<size_t>(index);
      s->values[r] = static_cast<float>(row_values[x]);
      s->status[r] = row_status[x];
      if (s->counter && row_status[x] == 1)
        s->record_lags[r] = static_cast<float>(std::clamp((library_time - record_times[x]) / row_days, 0.0, 0.999999));
    }
    if (progress_step > 0 && (r + 1) % progress_step == 0) busy.Step();
  }
  ReadRecordsBefore(mgr, wanted, request.start - state.DisplayTimeOffset, request.interval);

  if (prepare) prepare();
  if (ctx.command_line.rows_dump) WriteRowsDump(ctx, mgr, request);
}

}  // namespace sm
