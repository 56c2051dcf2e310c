/*
 * Builds the report's rows: the day views and current-batch view over the live data, and the
 * stored batches read back from their files. BuildViews works only from the site's record range
 * and the airspace's live batch start. LoadBatches lists the batch folder, keeps only names that
 * BatchFileDay accepts for this airspace's code, and has ReadBatch turn each file into one text
 * per report item: the mean of the column whose header matches the item's short name. SpanDays
 * rounds a span to whole days.
 */
#include "airspace/views.h"

#include <cmath>

#include "airspace/airspace.h"
#include "core/comma_text.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "logdata/busy_display.h"

namespace sm {

void BuildViews(TAirspace& airspace) {
  airspace.views.clear();
  // Every view ends at the live end of the site's last record; only the starts differ.
  const TDateTime end = airspace.LiveEndOf(airspace.site().LastRecord());
  // `n` is a copy of each list value, so clipping it below changes only this view's caption. For
  // example, with end 100.0 and live_batch_start 95.5, the 7-day view starts at 95.5 and is
  // captioned "4" (Truncate(4.5)).
  for (int n : {1, 7, 14, 30}) {
    TDateTime start = end - n;
    if (start < airspace.live_batch_start) {
      start = airspace.live_batch_start;
      n = static_cast<int>(Truncate(end - start));
    }
    auto view = std::make_unique<TView>();
    view->caption = std::to_string(n);
    view->start = start;
    view->end = end;
    airspace.views.push_back(std::move(view));
  }
  // The current-batch view exists only when the site's records reach back to the live batch start.
  if (airspace.site().FirstRecord() <= airspace.live_batch_start) {
    auto view = std::make_unique<TView>();
    view->caption = "Current " + airspace.site().batch_type;
    view->kind = 1;
    view->start = airspace.live_batch_start;
    view->end = end;
    airspace.views.push_back(std::move(view));
  }
}

namespace {

// The mean of a column's numeric cells, or nothing when it has none.
std::optional<double> ColumnMean(const std::vector<std::vector<std::string>>& rows, size_t column) {
  double sum = 0;
  int count = 0;
  // Row 0 holds the headers and is skipped. Short rows and cells that do not parse are left out,
  // so the cells "2", "x" and "4" give a mean of 3.
  for (size_t r = 1; r < rows.size(); ++r) {
    double v;
    if (column < rows[r].size() && TryParseDouble(rows[r][column], v)) {
      sum += v;
      ++count;
    }
  }
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::unique_ptr<TBatch> ReadBatch(TAirspace& airspace, const std::string& path, long long day) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : ReadLines(path)) rows.push_back(SplitCommaText(line));
  // A file that is empty or holds only a header line gives no batch and no error.
  if (rows.size() < 2) return nullptr;
  const FormatSettings fixed = FixedFormats();
  // The batch's dates come from the first cell of the first data row and of the last row, read in
  // the fixed formats.
  auto first = rows[1].empty() ? std::nullopt : TryStrToDate(rows[1][0], fixed);
  auto last = rows.back().empty() ? std::nullopt : TryStrToDate(rows.back()[0], fixed);
  // This throw is caught by LoadBatches, which reports the file and leaves it out.
  if (!first || !last) throw std::runtime_error("Batch file " + path + " has no readable dates");
  // The name's day is the batch's first day: "H145311.bch" is House 1's
  // batch of day 45311, not House 14's of day 5311.
  if (Truncate(*first) != day) return nullptr;
  auto batch = std::make_unique<TBatch>();
  batch->file = path;
  batch->start = *first;
  batch->end = *last;
  AppContext& ctx = airspace.site().ctx;
  // texts[0] is the start date in display format, so item i's text sits at texts[i+1].
  batch->texts.push_back(DateToStr(batch->start, ctx.DisplayFormats()));
  for (auto& item : airspace.report_items) {
    size_t column = 0;
    while (column < rows[0].size() && !IEquals(rows[0][column], item->short_name)) ++column;
    if (column == rows[0].size()) {
      batch->texts.emplace_back();
      continue;
    }
    auto mean = ColumnMean(rows, column);
    // A column with no numeric cell gives "N/A", and the units are appended to it as well.
    std::string text = (mean ? FormatSignificant5(*mean, item->decimals) : std::string("N/A")) + " " + item->units;
    item->NoteText(text);
    batch->texts.push_back(text);
  }
  return batch;
}

}  // namespace

std::vector<std::unique_ptr<TBatch>> LoadBatches(TAirspace& airspace) {
  AppContext& ctx = airspace.site().ctx;
  BusyDisplay busy(ctx.ui, "Loading Historical Batches");
  std::vector<std::unique_ptr<TBatch>> batches;
  // The wildcard also matches files of longer codes with this prefix; BatchFileDay rejects those.
  std::vector<std::string> files = ListFiles(airspace.site().batch_folder, airspace.code + "*.bch");
  for (const std::string& name : files) {
    const std::optional<long long> day = BatchFileDay(airspace.code, name);
    if (!day) continue;
    // The busy display advances only for names that carry a valid day.
    busy.Step();
    try {
      auto batch = ReadBatch(airspace, airspace.site().batch_folder + name, *day);
      if (batch) batches.push_back(std::move(batch));
    } catch (const std::exception& e) {
      // One unreadable file does not stop the loading; the others are still read.
      ReportError(ctx, e.what(), 100);
    }
  }
  return batches;
}

std::optional<long long> BatchFileDay(std::string_view code, std::string_view file_name) {
  constexpr std::string_view kExtension = ".bch";
  // The name must be longer than code plus extension, so the day part has at least one character.
  if (file_name.size() <= code.size() + kExtension.size()) return std::nullopt;
  if (!IEquals(file_name.substr(0, code.size()), code)) return std::nullopt;
  if (!IEquals(file_name.substr(file_name.size() - kExtension.size()), kExtension)) return std::nullopt;
  // The day part is whatever lies between the code and the extension.
  std::string_view day = file_name.substr(code.size(), file_name.size() - code.size() - kExtension.size());
  // Digits as a day number is written: no sign, no leading zero, no more
  // than a date can need.
  if (day.size() > 7 || day.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  // For code "H1", "H1045311.bch" leaves "045311" and is rejected here. A lone "0" is still
  // accepted.
  if (day.size() > 1 && day[0] == '0') return std::nullopt;
  // At most seven digits, so the conversion cannot overflow.
  return std::stoll(std::string(day));
}

// Rounds to the nearest whole day: a span of 6.6 gives floor(7.1) = 7, and 6.4 gives 6.
int SpanDays(TDateTime start, TDateTime end) { return static_cast<int>(std::floor(end - start + 0.5)); }

}  // namespace sm
