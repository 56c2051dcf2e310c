/*
 * Keeps the view status between runs in the Settings section. Load reads the fields and keeps a
 * snapshot of them as text. Save compares the current text with that snapshot field by field and
 * writes only what changed, using the typed writer for numbers and flags.
 */
#include "core/stored_status.h"

#include <algorithm>
#include <cstdio>

#include "core/comma_text.h"
#include "core/text.h"

namespace sm {

void TStoredStatus::Load(const TIniReg& settings, TDateTime today) {
  chart_list = SplitCommaText(settings.ReadString("ChartList", ""));
  site_name = settings.ReadString("SiteName", "");
  airspace = settings.ReadString("Airspace", "");
  view_end = settings.ReadFloat("ViewEnd", today);
  view_days = settings.ReadInteger("ViewDays", 7);
  is_batch = settings.ReadBool("IsBatch", false);
  show_report = settings.ReadBool("ShowReport", true);
  show_range_stats = settings.ReadBool("ShowRangeStats", false);
  // The snapshot has Stored's field order, which Save relies on when it compares by index. A value
  // that is missing gets a single NUL byte as its text, so Save sees a difference and writes it.
  loaded_ = Stored();
  // A value that was not stored is stored at exit, as every value was.
  for (auto& [name, text] : loaded_)
    if (!settings.ValueExists(name)) text = std::string(1, '\0');
}

std::vector<std::pair<std::string, std::string>> TStoredStatus::Stored() const {
  std::vector<std::string> charts = chart_list;
  if (charts.size() > kMaxStoredCharts) charts.resize(kMaxStoredCharts);
  char end[40];
  // %.17g keeps enough digits for the double to read back unchanged.
  std::snprintf(end, sizeof end, "%.17g", view_end);
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  return {{"ChartList", charts.empty() ? std::string() : JoinCommaText(charts)},
          {"SiteName", site_name},
          {"Airspace", airspace},
          {"ViewEnd", end},
          {"ViewDays", std::to_string(view_days)},
          {"IsBatch", flag(is_batch)},
          {"ShowReport", flag(show_report)},
          {"ShowRangeStats", flag(show_range_stats)}};
}

void TStoredStatus::Save(TIniReg& settings) const {
  const auto now = Stored();
  for (size_t i = 0; i < now.size(); ++i) {
    // Without a Load, loaded_ is empty and every field is written.
    if (!loaded_.empty() && loaded_[i].second == now[i].second) continue;
    const std::string& name = now[i].first;
    if (name == "ViewEnd")
      settings.WriteFloat(name, view_end);
    else if (name == "ViewDays")
      settings.WriteInteger(name, view_days);
    else if (name == "IsBatch" || name == "ShowReport" || name == "ShowRangeStats")
      settings.WriteBool(name, now[i].second == "1");
    else
      settings.WriteString(name, now[i].second);
  }
}

void TStoredStatus::ChartChosen(const std::string& name) {
  // Any earlier entry that is equal without regard to ASCII case is dropped, so a name appears
  // once. The list is not cut here; only its stored text is cut.
  std::erase_if(chart_list, [&](const std::string& c) { return IEquals(c, name); });
  chart_list.insert(chart_list.begin(), name);
}

}  // namespace sm
