/*
 * Builds each airspace of an open site from site.ini and smuser.ini: its name and upper-case code,
 * its report columns, chart view list and live window of days. Create fixes the order of steps:
 * the day start is read first because LiveEndOf and SetLiveStart add it, and live_end must exist
 * before StoredLiveStart clamps against it. A report column that cannot be found or built is
 * reported and skipped, so report_items can be shorter than report_column_names.
 */
#include "airspace/airspace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/text.h"

namespace sm {

// Width every grid column starts with; kWidthTableSize columns get it up front and
// LoadReportColumns adds more when the report needs them.
constexpr int kInitialColumnWidth = 5;
constexpr int kWidthTableSize = 30;

TAirspace::TAirspace(TSite& site, std::string airspace_name, std::string airspace_code)
    : name(std::move(airspace_name)),
      code(ToUpperAscii(airspace_code)),
      column_widths(kWidthTableSize, kInitialColumnWidth),
      scope(site, name, code) {}

std::unique_ptr<TAirspace> TAirspace::Create(TSite& site, const std::string& entry) {
  std::unique_ptr<TAirspace> a(new TAirspace(site, RemoveBracketed(entry, false), BracketContent(entry, false)));
  // The airspace's own ReportCols wins over the site-wide one.
  std::string columns = site.site_ini.ReadString(a->name, "ReportCols", "");
  if (columns.empty()) columns = site.site_ini.ReadString("Site", "ReportCols", "");
  a->report_column_names = SplitText(columns, ',');
  // An empty setting gives no columns at all, whatever splitting an empty text would return.
  if (columns.empty()) a->report_column_names.clear();

  // An unreadable SetStart leaves the day start at 0, the day's midnight.
  auto day_start = TryStrToTime(site.site_ini.ReadString("Site", "SetStart", "00:00"), FixedFormats());
  a->DayStart = day_start ? *day_start : 0;
  a->live_end = a->LiveEndOf(site.LastRecord());

  a->SetLiveStart(a->StoredLiveStart());
  a->LoadChartViewList();
  a->LoadReportColumns();
  BuildViews(*a);
  return a;
}

long long TAirspace::StoredLiveStart() const {
  // Example: live_end 46000.25 gives day 45970.
  const long long fallback = Truncate(live_end - 30);
  const IniFile& user_ini = site().user_ini;
  if (!user_ini.ValueExists(name, "LiveBatchStart")) return fallback;
  std::string text = user_ini.ReadString(name, "LiveBatchStart", "");
  long long day;
  if (!TryParseInt(text, day)) {
    // One bad value must not close the site: it is logged and the default taken.
    ReportError(site().ctx,
                user_ini.Path() + ": [" + name + "] LiveBatchStart: '" + EscapeControls(text) +
                    "' is not a valid integer value",
                100);
    return fallback;
  }
  // A start after the data would give views that end before they begin.
  return std::min<long long>(day, Truncate(live_end) - 1);
}

TDateTime TAirspace::LiveEndOf(TDateTime last_record) const {
  // Example with DayStart 0.25: last record 46000.5 gives 46000.25; last record 46000.2 lies
  // before 46000.25 and gives 45999.25.
  TDateTime end = std::trunc(last_record) + DayStart;
  if (last_record < end) end -= 1;
  return end;
}

void TAirspace::SetLiveStart(long long day) {
  live_batch_start = static_cast<double>(day) + DayStart;
  const TDateTime first = site().FirstRecord();
  // Example: day 45970, DayStart 0.25, first record 45980.5: the start becomes 45980.25, still
  // before the record, so 45981.25.
  if (first > live_batch_start) {
    live_batch_start = std::trunc(first) + DayStart;
    if (first > live_batch_start) live_batch_start += 1;
  }
  live_days = static_cast<int>(Truncate(live_end - live_batch_start));
}

void TAirspace::LoadReportColumns() {
  const IniFile* template_ini = site().Template();
  for (size_t k = 0; k < report_column_names.size(); ++k) {
    const std::string& column = report_column_names[k];
    std::string definition = site().site_ini.ReadString("Report Columns", column, "");
    if (definition.empty() && template_ini) definition = template_ini->ReadString("Report Columns", column, "");
    // Without a template but with places it was looked for, the error is said once per site and
    // every column lacking a definition is skipped.
    if (definition.empty() && !template_ini && !site().missing_template_places.empty()) {
      if (!site().missing_template_said)
        ReportError(site().ctx, "No template smt.dat in " + site().missing_template_places +
                                    ": report columns such as " + column + " cannot be found", 100);
      site().missing_template_said = true;
      continue;
    }
    if (definition.empty()) {
      ReportError(site().ctx, "Cannot find report column " + column, 100);
      continue;
    }
    const std::string what =
        "Report column " + column + " (column " + std::to_string(k + 1) + " of " + name + ")";
    try {
      // Both an item marked invalid and one whose attributes throw end in NoteDroppedItem; neither
      // stops the other columns.
      auto item = TReportDI::Create(scope, definition, column);
      if (!item->invalid)
        report_items.push_back(std::move(item));
      else
        NoteDroppedItem(scope, what, definition, item->invalid_reason);
    } catch (const std::exception& e) {
      NoteDroppedItem(scope, what, definition, e.what());
    }
  }
  // column_widths keeps at least two more entries than report_items.
  if (column_widths.size() < report_items.size() + 2) column_widths.resize(report_items.size() + 2, kInitialColumnWidth);
}

void TAirspace::LoadChartViewList() {
  std::string charts = site().site_ini.ReadString(name, "Charts", "");
  if (charts.empty()) charts = site().site_ini.ReadString("Site", "Charts", "");
  // The list is never empty: airspace setting, then site setting, then "Charts1".
  if (charts.empty()) charts = "Charts1";
  chart_view_list = SplitText(charts, ',');
  if (chart_view_list.empty()) chart_view_list = {"Charts1"};
}

void CreateAirspaces(TSite& site) {
  AppContext& ctx = site.ctx;
  BusyScope busy(ctx.ui);
  ctx.ui.ShowStatus("Creating Airspaces ...");
  // No window events run in between: whatever they did could release the
  // site being filled.
  for (const auto& [key, entry] : site.site_ini.Values("Airspaces")) site.airspaces.push_back(TAirspace::Create(site, entry));
  ctx.ui.ShowStatus("");
}

}  // namespace sm
