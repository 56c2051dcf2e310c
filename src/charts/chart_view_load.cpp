/*
 * Turns one chart view of site.ini into a chart definition list for the graph object. Each key of
 * the view's section is a pane that names its series. Each series' definition text is split into
 * expression and style and compiled into a data item, which the airspace keeps in chart_items. The
 * list holds a pane header before a pane's first usable series, then one entry per compiled series
 * pointing at its item.
 */
#include "charts/chart_view_load.h"

#include <stdexcept>

namespace sm {
namespace {

// The definition from site.ini, else from the template in use; empty when
// neither has it.
std::string SeriesDefinitionText(const TSite& site, const std::string& name) {
  std::string text = site.site_ini.ReadString("Chart Series", name);
  if (text.empty() && site.Template()) text = site.Template()->ReadString("Chart Series", name);
  return text;
}

}  // namespace

ChartDefinitionList LoadChartView(TAirspace& airspace, const std::string& view_name) {
  // Items of any earlier view are dropped here; the returned entries point at the items this call
  // adds.
  airspace.chart_items.clear();
  TSite& site = airspace.site();
  ChartDefinitionList list;
  for (const auto& [key, value] : site.site_ini.Values(view_name)) {
    PaneValue pane = SplitPaneValue(view_name, key, value);
    bool header_added = false;
    for (const std::string& name : pane.series_names) {
      std::string text = SeriesDefinitionText(site, name);
      if (text.empty()) {
        ReportError(site.ctx,
                    "Cannot create chart series " + name + ". Series not found in " +
                        (site.Template() ? site.Template()->Path() : std::string("smt.dat")),
                    100);
        // A missing definition ends this pane's series; later panes are still read.
        break;
      }
      SeriesDefinition definition = SplitSeriesDefinition(name, text);
      SeriesStyle style = ParseSeriesStyle(name, definition.style);
      std::unique_ptr<TDataItem> item;
      const std::string what = "Chart series " + name + " (pane " + key + " of " + view_name + ")";
      try {
        item = std::make_unique<TDataItem>(airspace.scope, definition.expression, name);
      } catch (const std::exception& e) {
        NoteDroppedItem(airspace.scope, what, text, e.what());
        continue;
      }
      if (item->invalid) {
        NoteDroppedItem(airspace.scope, what, text, item->invalid_reason);
        continue;
      }
      // The header waits for the first series that compiles, so a pane whose series all fail
      // leaves nothing in the list.
      if (!header_added) list.push_back(PaneHeader{view_name + "," + key});
      header_added = true;
      list.push_back(SeriesEntry{definition.style, style, item.get()});
      airspace.chart_items.push_back(std::move(item));
    }
  }
  return list;
}

}  // namespace sm
