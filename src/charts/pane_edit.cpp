/*
 * Moves a pane's parameters into the edit fields and back. EditFieldsOf copies the leading
 * parameters, and the two checks guard the height and bound texts. ApplyPaneEdit writes the edited
 * fields into Params, stores them joined with commas as the pane's override in the user ini file
 * and reloads. If the reload throws, the earlier override is put back and reloaded before a
 * runtime_error is thrown.
 */
#include "charts/pane_edit.h"

#include <stdexcept>

#include "charts/chart_definition.h"
#include "charts/graph_object.h"
#include "core/text.h"

namespace sm {

PaneFields EditFieldsOf(const TMyChart& pane) {
  PaneFields fields;
  // Fields past the end of Params stay empty; parameters past the last field are not shown.
  for (size_t i = 0; i < fields.size() && i < pane.Params.size(); ++i) fields[i] = pane.Params[i];
  return fields;
}

bool IsValidHeightText(const std::string& text) {
  long long value = 0;
  // The text is trimmed first, so " 40 " passes; 9 and 91 fail.
  return TryParseInt(Trim(text), value) && value >= 10 && value <= 90;
}

bool IsValidBoundText(const std::string& text, char decimal_separator) {
  return Trim(text).empty() || ReadNumber(Trim(text), decimal_separator).has_value();
}

void ApplyPaneEdit(TMyChart& pane, const PaneFields& edited, const std::function<void()>& relayout) {
  std::vector<std::string>& params = pane.Params;
  // Growing Params first keeps every field index in range.
  if (params.size() < edited.size()) params.resize(edited.size());
  for (int field : {kLeftTitle, kLeftUnits, kLeftMin, kLeftMax}) params[field] = edited[field];
  // Right-axis fields are taken only when the pane has right-axis series; otherwise the stored
  // ones stay as they were.
  if (pane.HasRightAxis)
    for (int field : {kRightTitle, kRightUnits, kRightMin, kRightMax}) params[field] = edited[field];
  // The height is compared before it is overwritten, so the relayout below runs only on a real
  // change.
  const bool height_changed = edited[kHeight] != params[kHeight];
  if (height_changed) params[kHeight] = edited[kHeight];

  std::string joined;
  for (size_t i = 0; i < params.size(); ++i) joined += (i ? "," : "") + params[i];
  IniFile& user_ini = pane.graph.airspace.site().user_ini;
  // Both the existence and the value are kept so that a failed reload can restore exactly,
  // deleting the key rather than leaving an empty override.
  const bool had_override = user_ini.ValueExists(pane.Section, pane.Key);
  const std::string old_value = user_ini.ReadString(pane.Section, pane.Key);
  user_ini.SaveChange([&](IniFile& ini) { ini.WriteString(pane.Section, pane.Key, joined); });
  try {
    pane.LoadParams(false);
  } catch (const std::exception&) {
    user_ini.SaveChange([&](IniFile& ini) {
      if (had_override)
        ini.WriteString(pane.Section, pane.Key, old_value);
      else
        ini.DeleteKey(pane.Section, pane.Key);
    });
    pane.LoadParams(false);
    // The height may have changed on screen before the failure, so the layout is redone here too.
    if (height_changed && relayout) relayout();
    throw std::runtime_error("Invalid chart parameters");
  }
  if (height_changed && relayout) relayout();
}

}  // namespace sm
