/*
 * Keeps an airspace's batches as comma-text files in the site's batch folder, named from the
 * airspace code and the start day. DefineBatch checks the days, loads the range at 900 s under the
 * site folder lock, computes daily values with ComputeDays, frees the rows, writes the file with
 * WriteBatchFile and reloads the list. DeleteBatch removes a file under the same lock and reloads
 * too, so airspace.batches follows the folder after each change.
 */
#include "airspace/batches.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "airspace/report.h"
#include "core/comma_text.h"
#include "core/files.h"
#include "core/folder_lock.h"
#include "core/numbers.h"

namespace sm {

std::string BatchFilePath(const TAirspace& airspace, long long start_day) {
  // Checked before any path is built, so a separator or NUL in the code throws rather than naming
  // a file elsewhere.
  if (airspace.code.find_first_of("/\\") != std::string::npos || airspace.code.find('\0') != std::string::npos)
    throw std::runtime_error("The airspace code \"" + airspace.code + "\" cannot name a batch file");
  // batch_folder is joined without a separator. Example: code "H1", day 46000 gives "H146000.bch"
  // in that folder.
  return airspace.site().batch_folder + airspace.code + std::to_string(start_day) + ".bch";
}

bool DefineBatch(TAirspace& airspace, long long start_day, long long end_day) {
  TSite& site = airspace.site();
  if (start_day > end_day) {
    site.ctx.ui.ShowMessage("The batch start must not be later than its end", MessageKind::Warning, kButtonOk);
    return false;
  }
  // The start day is compared without the day start; the end day may not pass live_end.
  if (site.FirstRecord() > static_cast<double>(start_day) || static_cast<double>(end_day) > airspace.live_end) {
    site.ctx.ui.ShowMessage("Batch dates must be within batch parameters", MessageKind::Warning, kButtonOk);
    return false;
  }
  // Built before the lock and the load, so a bad code throws before any data is read.
  const std::string path = BatchFilePath(airspace, start_day);
  FolderLock lock(site.folder);
  airspace.range_start = static_cast<double>(start_day) + airspace.DayStart;
  // Example: days 46000 to 46002 with DayStart 0.25 load 46000.25 to 46003.25, three whole days.
  airspace.range_end = static_cast<double>(end_day) + 1 + airspace.DayStart;
  airspace.scope.Load(
      airspace.range_start, airspace.range_end, airspace.DayStart, 900,
      [&] {
        for (auto& item : airspace.report_items) item->expression->Prepare();
      },
      airspace.name);
  ComputeDays(airspace, DayMode::Batch);
  // The rows are freed before writing; the daily values stay on the items until written.
  airspace.ReleaseData();
  WriteBatchFile(airspace, path);
  for (auto& item : airspace.report_items) {
    // Cleared once written: the file is now the only copy of the batch's figures.
    item->batch_day_values.clear();
    item->batch_day_logged.clear();
  }
  airspace.batches = LoadBatches(airspace);
  return true;
}

void WriteBatchFile(TAirspace& airspace, const std::string& path) {
  std::vector<std::string> cells{"Date"};
  for (const auto& item : airspace.report_items) cells.push_back(item->short_name);
  std::vector<std::string> lines{JoinCommaText(cells)};
  // The first item's day count sets the rows; with no items the file holds only the header line.
  size_t days = airspace.report_items.empty() ? 0 : airspace.report_items[0]->batch_day_values.size();
  for (size_t p = 0; p < days; ++p) {
    cells.assign(1, FormatDateTime("yyyy-mm-dd", airspace.range_start + static_cast<double>(p), FixedFormats()));
    for (const auto& item : airspace.report_items) {
      // A day without a record of the column's series has no figure: its
      // cell stays empty and out of the batch's mean.
      const bool logged = p >= item->batch_day_logged.size() || item->batch_day_logged[p];
      const bool known = p < item->batch_day_values.size() && logged;
      cells.push_back(known ? FormatSignificant5(item->batch_day_values[p], 2) : "");
    }
    lines.push_back(JoinCommaText(cells));
  }
  WriteLinesAtomically(path, lines);
}

bool DeleteBatch(TAirspace& airspace, size_t batch_index, bool ask) {
  if (batch_index >= airspace.batches.size()) return false;
  TBatch& batch = *airspace.batches[batch_index];
  AppContext& ctx = airspace.site().ctx;
  if (ask) {
    std::string date = DateToStr(batch.start, ctx.DisplayFormats());
    MessageAnswer answer = ctx.ui.ShowMessage("Delete batch commencing " + date + "?", MessageKind::Confirmation,
                                              kButtonYes | kButtonNo | kButtonCancel);
    // No and Cancel both leave the batch in place.
    if (answer != MessageAnswer::Yes) return false;
  }
  {
    FolderLock lock(airspace.site().folder);
    // The lock ends with this block, also when the delete throws.
    if (!DeleteFile(batch.file)) throw std::runtime_error("Cannot delete " + batch.file + ": " + std::strerror(errno));
  }
  airspace.batches = LoadBatches(airspace);
  return true;
}

bool ToggleShowBatches(TAirspace& airspace, bool shown) {
  // The caller passes the current state; the flipped one is stored and returned.
  shown = !shown;
  airspace.site().site_ini.SaveChange([&](IniFile& ini) { ini.WriteBool(airspace.name, "ShowBatches", shown); });
  return shown;
}

}  // namespace sm
