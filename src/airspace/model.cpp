/*
 * Reads model (target) data for report columns and shows it beside live values. ImportModel checks
 * a model file and opens a source log manager for it. LoadModel then resolves each report item's
 * low, value and high series through FindModelSeries, reads one row per live-batch day into the
 * items' model values, and has ComputeModelTexts average them over each view's days. SaveAsModel
 * runs the other way, writing a stored batch file in the model layout.
 */
#include "airspace/model.h"

#include <algorithm>
#include <cmath>

#include "core/comma_text.h"
#include "core/files.h"
#include "core/folder_lock.h"
#include "core/numbers.h"
#include "core/text.h"
#include "logdata/csv_data.h"
#include "logdata/busy_display.h"

namespace sm {
namespace {

// The order matches model_indices and model_values: index 0 low, 1 value, 2 high.
constexpr const char* kModelSuffixes[3] = {"Low", "", "High"};

}  // namespace

std::vector<std::string> ListModelFiles(TSite& site) {
  std::vector<std::string> files = ListFiles(site.model_folder, "*.mdl");
  // The message is shown, but the empty list is still returned.
  if (files.empty())
    site.ctx.ui.ShowMessage("No model data is available for this site", MessageKind::Information, kButtonOk);
  return files;
}

bool FindModelSeries(TReportDI& item, const TMyLogMgr& manager) {
  if (item.model_name.empty()) return false;
  // All three indices are rewritten on each call. A series the manager lacks gets its IndexOf
  // result, and the item still counts as modelled.
  for (int j = 0; j < 3; ++j) item.model_indices[j] = manager.IndexOf(item.model_name + kModelSuffixes[j]);
  return true;
}

void LoadModel(TAirspace& airspace, TMyLogMgr& manager) {
  const size_t width = static_cast<size_t>(std::max(manager.Width(), 0));
  std::vector<double> values(width, 0.0);
  std::vector<uint8_t> status(width, 128);
  // Whole days from live batch start to live end; for example, starts at day 45000.3 and 45007.8
  // give 7.
  const int days = static_cast<int>(Truncate(airspace.live_end) - Truncate(airspace.live_batch_start));
  std::vector<TReportDI*> items;
  for (auto& item : airspace.report_items)
    if (FindModelSeries(*item, manager)) {
      items.push_back(item.get());
      for (int j = 0; j < 3; ++j) {
        // Cleared first, so a series that is no longer found leaves no values from an earlier
        // load.
        item->model_values[j].clear();
        if (item->model_indices[j] < 0) continue;
        status[static_cast<size_t>(item->model_indices[j])] = 0;
        item->model_values[j].assign(static_cast<size_t>(std::max(days, 0)), 0.0f);
      }
    }
  // Without a handle, no rows are read: the modelled series keep their zero-filled days, yet texts
  // are computed and model_loaded is still set.
  if (manager.Handle() != 0) {
    {
      // The busy display is scoped to the expansion setup only.
      BusyDisplay busy(airspace.site().ctx.ui, "Loading Model Data...");
      manager.InitExpansion(86400, values, status, std::trunc(manager.Start()));
    }
    // One NextRow per live-batch day, so row r is read as day r of the batch.
    for (int r = 0; r < days; ++r) {
      manager.NextRow();
      for (TReportDI* item : items)
        for (int j = 0; j < 3; ++j)
          if (item->model_indices[j] >= 0) {
            // A blank cell is no target: not 0, which would colour every
            // cell as above its band.
            const size_t x = static_cast<size_t>(item->model_indices[j]);
            item->model_values[j][static_cast<size_t>(r)] = status[x] == 1 ? static_cast<float>(values[x]) : NAN;
          }
    }
  }
  ComputeModelTexts(airspace);
  airspace.model_loaded = true;
}

// A CSV error is rethrown as "path:line: reason".
void CheckModelFile(const std::string& path) {
  CsvTable table;
  try {
    table = ParseCsvData(ReadFileBytes(path));
  } catch (const CsvError& e) {
    throw std::runtime_error(path + ":" + std::to_string(e.line()) + ": " + e.what() + "; no model data loaded");
  }
  if (table.layout != CsvLayout::Model) throw std::runtime_error(path + ":1: a model file begins with Date");
  if (table.RowCount() == 0) throw std::runtime_error(path + ": the model file holds no rows");
}

void ImportModel(TAirspace& airspace, const std::string& file_name) {
  if (!IsPlainFileName(file_name))
    throw std::runtime_error("\"" + EscapeControls(file_name) + "\" is not a file of the model folder");
  // The library leaves out a file it cannot read whole and delivers nothing
  // for it, which would show as model values of 0 and coloured cells.
  CheckModelFile(airspace.site().model_folder + file_name);
  // The manager is created from a spec naming the checked file.
  auto manager = airspace.site().CreateSourceLogMgr("mdldata," + file_name + "," + " " + "," + "csv");
  LoadModel(airspace, *manager);
}

// Each view's three text lists are rebuilt, one entry pushed per report item, so model_texts[j][i]
// belongs to item i. A text is empty when the item has no model series, the view has no days, or
// every day is blank.
void ComputeModelTexts(TAirspace& airspace) {
  for (auto& view : airspace.views) {
    for (auto& texts : view->model_texts) texts.clear();
    view->has_model_texts = true;
    const long long days = Truncate(view->end) - Truncate(view->start);
    // For example, live_days 10 and a 7-day view give first 2, averaging model days 2 to 8.
    const long long first = airspace.live_days - days - 1;
    for (auto& item : airspace.report_items)
      for (int j = 0; j < 3; ++j) {
        const std::vector<float>& model = item->model_values[j];
        std::string text;
        if (!item->model_name.empty() && item->model_indices[j] >= 0 && !model.empty() && days > 0) {
          double sum = 0;
          long long counted = 0;
          for (long long p = first; p < first + days; ++p) {
            // Before the model's first row takes that row, past its end the last.
            size_t at = static_cast<size_t>(std::clamp<long long>(p, 0, static_cast<long long>(model.size()) - 1));
            if (std::isnan(model[at])) continue;  // a day the model leaves blank
            sum += model[at];
            ++counted;
          }
          if (counted > 0) text = FormatSignificant5(sum / static_cast<double>(counted), 2);
        }
        view->model_texts[j].push_back(text);
      }
  }
}

// Reads the batch file with its first line as the header. Each item with a model name is matched
// to the first header cell equal to its short name, ignoring case. Items whose short name is not
// in the header are left out. An empty file therefore exports nothing, warns and returns false.
bool SaveAsModel(TAirspace& airspace, const TBatch& batch, const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : ReadLines(batch.file)) rows.push_back(SplitCommaText(line));
  std::vector<std::string> header = rows.empty() ? std::vector<std::string>{} : rows[0];
  std::vector<std::pair<std::string, size_t>> exported;  // model name, batch column
  for (const auto& item : airspace.report_items) {
    if (item->model_name.empty()) continue;
    // Two columns may share a model name; a file naming it twice could not
    // be read back.
    auto same = [&](const auto& e) { return IEquals(e.first, item->model_name); };
    if (std::any_of(exported.begin(), exported.end(), same)) continue;
    for (size_t c = 0; c < header.size(); ++c)
      if (IEquals(header[c], item->short_name)) {
        exported.emplace_back(item->model_name, c);
        break;
      }
  }
  if (exported.empty()) {
    airspace.site().ctx.ui.ShowMessage("No batch series are marked for export", MessageKind::Warning, kButtonOk);
    return false;
  }
  std::vector<std::string> cells{"Date"};
  for (const auto& [model_name, column] : exported) cells.push_back(model_name);
  // Quotes are removed from each joined line.
  std::vector<std::string> lines{ReplaceAll(JoinCommaText(cells), "\"", "")};
  for (size_t r = 1; r < rows.size(); ++r) {
    // Each row keeps its first cell as the date; a row too short for a column gets an empty cell.
    cells.assign(1, rows[r].empty() ? std::string() : rows[r][0]);
    for (const auto& [model_name, column] : exported) cells.push_back(column < rows[r].size() ? rows[r][column] : "");
    lines.push_back(ReplaceAll(JoinCommaText(cells), "\"", ""));
  }
  // The site folder stays locked while the file is written.
  FolderLock lock(airspace.site().folder);
  WriteLinesAtomically(path, lines);
  return true;
}

}  // namespace sm
