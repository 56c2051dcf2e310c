/*
 * Builds the airspace report: one load of the live range for every view, per-day values for each
 * report column, and a mean text per view and column. ComputeReport runs ComputeViews once until
 * `computed` is cleared, then frees the rows and loads the stored batches newest first. The
 * remaining functions read those texts to build the grid captions, cell texts, column widths,
 * colours against the model band, column hints and saved lines.
 */
#include "airspace/report.h"

#include <algorithm>
#include <cmath>

#include "core/comma_text.h"
#include "core/numbers.h"
#include "core/text.h"
#include "logdata/range_load_state.h"

namespace sm {

// Vectors are sized by the current NumDays. DaysWithRecords runs here, before EvaluateDays,
// because that call leaves NumDays at 1 and cuts the series to the last day.
void ComputeDays(TAirspace& airspace, DayMode mode) {
  const int days = RangeLoad(airspace.site().ctx).NumDays;
  std::vector<TExpr*> trees;
  for (auto& item : airspace.report_items) {
    trees.push_back(item->expression.get());
    if (mode == DayMode::View) {
      item->view_day_values.assign(static_cast<size_t>(days), 0.0f);
      item->view_day_valid.assign(static_cast<size_t>(days), false);
      item->view_day_logged = airspace.scope.DaysWithRecords(*item->expression);
    } else {
      item->batch_day_values.assign(static_cast<size_t>(days), 0.0f);
      item->batch_day_logged = airspace.scope.DaysWithRecords(*item->expression);
    }
  }
  auto store = [&](size_t i, int day, float value, bool valid) {
    TReportDI& item = *airspace.report_items[i];
    if (mode == DayMode::View) {
      item.view_day_values[static_cast<size_t>(day)] = value;
      item.view_day_valid[static_cast<size_t>(day)] = valid;
    } else {
      item.batch_day_values[static_cast<size_t>(day)] = value;
    }
  };
  if (mode == DayMode::Batch) {
    // A batch file holds every column's figure: one that cannot be had
    // stops the batch with its message.
    airspace.scope.EvaluateDays(trees, store);
    return;
  }
  // In the report one bad value (a site constant that is no number) costs
  // its own column, said once, and not the whole report.
  std::vector<bool> failed(trees.size(), false);
  airspace.scope.EvaluateDays(trees, store, [&](size_t i, const std::string& message) {
    if (!failed[i]) ReportError(airspace.site().ctx, message, 200);
    failed[i] = true;
  });
  for (size_t i = 0; i < failed.size(); ++i)
    if (failed[i]) airspace.report_items[i]->view_day_logged.assign(static_cast<size_t>(days), false);
}

namespace {

// The first item whose short name contains "pigs" in any case.
const TReportDI* PigsItem(const TAirspace& airspace) {
  for (const auto& item : airspace.report_items)
    if (ToLowerAscii(item->short_name).find("pigs") != std::string::npos) return item.get();
  return nullptr;
}

// Only water or feed columns are restricted, and only when a pigs column exists.
bool Restricted(const TReportDI& item, const TReportDI* pigs) {
  if (!pigs) return false;
  std::string s = ToLowerAscii(item.short_name);
  return s.find("water") != std::string::npos || s.find("feed") != std::string::npos;
}

// For a restricted column, any day in the range whose pigs value is missing, invalid or 0 makes
// the whole mean "N/A". Days without records are skipped; for example, values 10, unlogged, 14
// give 12.
std::string ViewMean(const TReportDI& item, const TReportDI* pigs, bool restricted, int first, int days) {
  double sum = 0;
  int counted = 0;
  for (int d = first; d < first + days; ++d) {
    const size_t i = static_cast<size_t>(d);
    if (restricted) {
      bool has_pigs = i < pigs->view_day_values.size() && pigs->view_day_valid[i] && pigs->view_day_values[i] != 0;
      if (!has_pigs) return "N/A";
    }
    // A day without a single record of the column's series is no figure (a
    // dead logger), not a zero.
    if (i < item.view_day_values.size() && item.view_day_logged[i]) {
      sum += item.view_day_values[i];
      ++counted;
    }
  }
  if (counted == 0) return "N/A";
  double mean = sum / counted;
  // A non-finite mean can only come from non-finite data; it is no figure.
  if (!std::isfinite(mean)) return "N/A";
  return FormatSignificant5(mean, item.decimals);
}

}  // namespace

// Returns early when every view already has texts, including when there are no views. Otherwise it
// loads once and fills only the views still empty.
void ComputeViews(TAirspace& airspace) {
  if (airspace.report_items.empty()) return;  // nothing to load for
  if (std::all_of(airspace.views.begin(), airspace.views.end(), [](const auto& v) { return !v->value_texts.empty(); }))
    return;

  TDateTime start = airspace.live_batch_start;
  // With more than three views, the load starts at the earlier of view 3's start and the live
  // batch start.
  if (airspace.views.size() > 3) start = std::min(airspace.views[3]->start, airspace.live_batch_start);
  airspace.range_start = start;
  airspace.range_end = airspace.live_end;
  airspace.scope.Load(
      airspace.range_start, airspace.range_end, airspace.DayStart, airspace.site().ctx.startup.report_interval,
      [&] {
        // Every expression is prepared once the rows are in, before any is evaluated.
        for (auto& item : airspace.report_items) item->expression->Prepare();
      },
      airspace.name);
  ComputeDays(airspace, DayMode::View);

  const TReportDI* pigs = PigsItem(airspace);
  for (auto& view : airspace.views) {
    if (!view->value_texts.empty()) continue;
    const int days = static_cast<int>(Truncate(view->end - view->start));
    // A view covers the last `days` loaded days; for example, live_days 30 and a 7-day view give
    // days 23 to 29. The start is clamped at 0.
    const int first = std::max(0, airspace.live_days - days);
    for (auto& item : airspace.report_items) {
      std::string text = ViewMean(*item, pigs, Restricted(*item, pigs), first, days);
      view->value_texts.push_back(text);
      item->NoteText(text);
    }
  }
}

void ComputeReport(TAirspace& airspace) {
  if (!airspace.computed) {
    ComputeViews(airspace);
    airspace.computed = true;
    // Rows are freed once the view texts exist. Batches are sorted by start, newest first, and the
    // stable sort keeps the file order of equal starts.
    airspace.ReleaseData();
    airspace.batches = LoadBatches(airspace);
    std::stable_sort(airspace.batches.begin(), airspace.batches.end(),
                     [](const auto& a, const auto& b) { return a->start > b->start; });
  }
}

ReportGrid FillGrid(TAirspace& airspace, bool show_batches) {
  ReportGrid grid;
  grid.show_batches = show_batches;
  grid.row_captions.push_back("");
  for (const auto& view : airspace.views) grid.row_captions.push_back(view->caption);
  // The ShowBatches setting adds batch rows and turns show_batches on even when the argument was
  // false.
  if (airspace.site().site_ini.ReadBool(airspace.name, "ShowBatches", false) && !airspace.batches.empty()) {
    grid.show_batches = true;
    const FormatSettings& user = airspace.site().ctx.DisplayFormats();
    for (const auto& batch : airspace.batches) grid.row_captions.push_back(DateTimeToStr(batch->start, user));
  }
  grid.headers.push_back("");
  // Headers are a blank caption column, the short names, and a trailing blank.
  for (const auto& item : airspace.report_items) grid.headers.push_back(item->short_name);
  grid.headers.push_back("");
  return grid;
}

std::string CellText(const TAirspace& airspace, int row, int column) {
  const size_t item = static_cast<size_t>(column - 1);
  // Row 0 and column 0 hold captions, so they have no cell text.
  if (column < 1 || item >= airspace.report_items.size() || row < 1) return {};
  const size_t view = static_cast<size_t>(row - 1);
  if (view < airspace.views.size()) {
    const auto& texts = airspace.views[view]->value_texts;
    // View texts get the column's units after a space.
    return item < texts.size() ? texts[item] + " " + airspace.report_items[item]->units : std::string();
  }
  const size_t batch = view - airspace.views.size();
  if (batch < airspace.batches.size()) {
    const auto& texts = airspace.batches[batch]->texts;
    // Batch texts carry one leading cell before the column values, hence item + 1.
    return item + 1 < texts.size() ? texts[item + 1] : std::string();
  }
  return {};
}

std::vector<int> ColumnWidths(TAirspace& airspace, int column_count, int default_width) {
  std::vector<int> widths(static_cast<size_t>(std::max(column_count, 0)), default_width);
  // The caption column defaults to twice the width.
  if (!widths.empty()) widths[0] = 2 * default_width;
  std::vector<std::string> stored = SplitText(airspace.site().user_ini.ReadString(airspace.name, "GridCols", ""), ',');
  for (size_t i = 0; i < stored.size() && i < widths.size(); ++i) {
    long long w;
    // Stored entries that do not parse, or lie outside 0 to 99999, keep the default; extra entries
    // are ignored.
    if (TryParseInt(stored[i], w) && w >= 0 && w < 100000) widths[i] = static_cast<int>(w);
  }
  airspace.column_widths = widths;
  return widths;
}

CellColour ViewCellColour(const std::string& value_text, const std::string& model_low, const std::string& model_value,
                          const std::string& model_high, bool show_model) {
  // Colour is only given when the model is shown, the value is a number and a model band can be
  // formed.
  if (!show_model || value_text == "N/A" || model_value.empty()) return kBlack;
  double value;
  std::optional<ModelBand> band = ViewModelBand(model_low, model_value, model_high);
  if (!band || !TryParseDouble(value_text, value)) return kBlack;
  // A value equal to a limit stays black.
  if (value > band->high) return kAboveModel;
  if (value < band->low) return kRed;
  return kBlack;
}

std::optional<ModelBand> ViewModelBand(const std::string& model_low, const std::string& model_value,
                                       const std::string& model_high) {
  double model;
  // A missing limit falls back to 10% either side of the model value; for example, model 50 with a
  // blank low gives low 45, shown with 2 decimals.
  if (model_value.empty() || !TryParseDouble(model_value, model)) return std::nullopt;
  ModelBand band;
  auto side = [&](const std::string& text, double fallback, double& limit, std::string& limit_text) {
    if (TryParseDouble(text, limit)) {
      limit_text = text;
    } else {
      limit = fallback;
      limit_text = FormatSignificant5(fallback, 2);
    }
  };
  side(model_low, model - model * 0.1, band.low, band.low_text);
  side(model_high, model + model * 0.1, band.high, band.high_text);
  return band;
}

namespace {

// True when this node or any node beneath it is a TExprRSeries.
bool ReadsCounter(const TExpr& node) {
  if (dynamic_cast<const TExprRSeries*>(&node)) return true;
  return std::any_of(node.args.begin(), node.args.end(), [](const auto& a) { return ReadsCounter(*a); });
}

// Whole hours read as hours: 3600 gives "1 hour" and 7200 gives "2 hours". Otherwise minutes are
// used, with one decimal when the seconds are not whole minutes; for example, 900 gives 15
// minutes.
std::string MinutesText(int seconds) {
  const int minutes = seconds / 60;
  return minutes % 60 == 0 && minutes > 0
             ? std::to_string(minutes / 60) + (minutes == 60 ? " hour" : " hours")
             : FormatSignificant5(seconds / 60.0, seconds % 60 == 0 ? 0 : 1) + (seconds == 60 ? " minute" : " minutes");
}

}  // namespace

std::string ColumnHint(const TReportDI& item, int report_interval) {
  if (!item.expression || !ReadsCounter(*item.expression)) return item.description;
  // The interval is floored at 1 for the wording, while the raw setting is quoted in the text.
  const std::string before = MinutesText(std::max(report_interval, 1));
  std::string hint = item.description.empty() ? std::string() : item.description + "\n";
  return hint + "A day counts the use logged from " + before + " before the day's start to " + before +
         " before its end (ReportInterval " + std::to_string(report_interval) + " s); charts and batches count at 15 minutes";
}

std::vector<std::string> SaveDataLines(TAirspace& airspace, bool with_batches) {
  ReportGrid grid = FillGrid(airspace, with_batches);
  std::vector<std::string> lines;
  std::string header;
  // The trailing blank header leaves a final comma, and quotes are removed.
  for (size_t c = 0; c < grid.headers.size(); ++c) header += (c ? "," : "") + grid.headers[c];
  lines.push_back(ReplaceAll(header, "\"", ""));
  for (const auto& view : airspace.views) {
    std::string line = view->caption;
    // View lines carry the texts without units.
    for (const std::string& text : view->value_texts) line += "," + text;
    lines.push_back(line);
  }
  // Batch lines follow the argument only, not the grid's ShowBatches setting.
  if (with_batches)
    for (const auto& batch : airspace.batches) {
      std::string line;
      for (size_t i = 0; i < batch->texts.size(); ++i) line += (i ? "," : "") + batch->texts[i];
      lines.push_back(line);
    }
  return lines;
}

}  // namespace sm
