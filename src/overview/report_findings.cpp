/*
 * Turns one airspace's computed report into low and high findings by comparing each column's value
 * in a chosen view with its model band. A view is found by its place among the day views, or as
 * the current-batch view. Model data comes from the first model file in the site's model folder.
 */
#include "overview/report_findings.h"

#include "airspace/model.h"
#include "airspace/report.h"
#include "airspace/views.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "site/site.h"

namespace sm {

void LoadSiteModel(TAirspace& airspace) {
  // Not ListModelFiles: a site without model data is no news here.
  std::vector<std::string> files = ListFiles(airspace.site().model_folder, "*.mdl");
  // No model file is no error: nothing is imported.
  if (files.empty()) return;
  ImportModel(airspace, FileNameOf(files.front()));
}

const TView* FindView(const TAirspace& airspace, const std::string& name) {
  // A live batch shorter than a view shortens its caption ("7" becomes "3"),
  // so the day views are found by their place.
  const auto& day_views = DayViewNames();
  for (size_t i = 0; i < day_views.size(); ++i)
    if (name == day_views[i]) return i < airspace.views.size() ? airspace.views[i].get() : nullptr;
  if (!IsCurrentViewName(name)) return nullptr;
  for (const auto& view : airspace.views)
    if (view->kind == 1) return view.get();
  return nullptr;
}

const std::vector<std::string>& DayViewNames() {
  static const std::vector<std::string> names = {"1", "7", "14", "30"};
  return names;
}

bool IsCurrentViewName(const std::string& name) {
  // Each site names its batches ("Current Batch", "Current Flock").
  return IEquals(name, "current") || (name.size() > 8 && IEquals(name.substr(0, 8), "current "));
}

std::vector<Finding> ReportFindings(const TAirspace& airspace, const std::string& view_name) {
  std::vector<Finding> found;
  if (const TView* view = FindView(airspace, view_name)) {
    if (!view->has_model_texts) return found;
    for (size_t i = 0; i < view->value_texts.size() && i < airspace.report_items.size(); ++i) {
      // A model row shorter than the value row gives an empty model text for the columns it lacks.
      auto model = [&](int j) { return i < view->model_texts[j].size() ? view->model_texts[j][i] : std::string(); };
      const std::string& text = view->value_texts[i];
      CellColour colour = ViewCellColour(text, model(0), model(1), model(2), true);
      // Black cells are skipped; red becomes Low and any other colour High.
      if (colour == kBlack) continue;
      std::optional<ModelBand> band = ViewModelBand(model(0), model(1), model(2));
      found.push_back({"", airspace.name, colour == kRed ? FindingKind::Low : FindingKind::High,
                       airspace.report_items[i]->short_name, text,
                       band ? band->low_text + "-" + band->high_text : std::string()});
    }
  }
  return found;
}

}  // namespace sm
