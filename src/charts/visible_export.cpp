/*
 * Builds comma-separated text from a graph's series. UniqueColumnNames makes distinct header names
 * from (pane name, title) pairs, and VisibleRangeCsv writes one line per point index: the view's
 * date and time, then each series' value.
 */
#include "charts/visible_export.h"

#include <algorithm>
#include <cmath>

#include "charts/graph_object.h"
#include "core/numbers.h"
#include "core/text.h"

namespace sm {

namespace {

std::string WithoutCommas(std::string text) {
  std::replace(text.begin(), text.end(), ',', ' ');
  return text;
}

}  // namespace

std::vector<std::string> UniqueColumnNames(const std::vector<std::pair<std::string, std::string>>& series) {
  auto count_of = [&](const std::string& title) {
    return std::count_if(series.begin(), series.end(), [&](const auto& s) { return IEquals(s.second, title); });
  };
  std::vector<std::string> names;
  std::vector<std::string> taken{"date", "time"};
  for (const auto& [pane, title] : series) {
    std::string name = title;
    // The pane prefix is added only for titles repeated (ignoring case) and only when the pane
    // name is not blank.
    if (count_of(title) > 1 && !Trim(pane).empty()) name = pane + " " + title;
    name = WithoutCommas(Trim(name));
    const std::string base = name;
    // Numbers from 2 until the lowered name is unused: two series titled "Temp" with blank panes
    // give "Temp" and "Temp 2". Since "date" and "time" are taken from the start, no column
    // clashes with the first two.
    for (int n = 2; std::find(taken.begin(), taken.end(), ToLowerAscii(name)) != taken.end(); ++n)
      name = base + " " + std::to_string(n);
    taken.push_back(ToLowerAscii(name));
    names.push_back(name);
  }
  return names;
}

std::string VisibleRangeCsv(const TGraphObject& graph, int first, int end, const FormatSettings& formats) {
  std::string text = "DATE,TIME";
  size_t points = 0;
  std::vector<std::pair<std::string, std::string>> titles;
  for (const auto& series : graph.SeriesList) {
    // The pane's name: its title is often a whole sentence.
    titles.emplace_back(series->pane.Key.empty() ? series->pane.Title : series->pane.Key, series->title);
    points = std::max(points, series->values.size());
  }
  for (const std::string& name : UniqueColumnNames(titles)) text += "," + name;
  text += "\r\n";
  // Clamped to the longest series, so a shorter series leaves empty fields past its end, as a NaN
  // value does.
  first = std::clamp(first, 0, static_cast<int>(points));
  end = std::clamp(end, first, static_cast<int>(points));
  for (int i = first; i < end; ++i) {
    const TDateTime t = graph.view->PointDate(i);
    text += DateToStr(t, formats) + "," + TimeToStr(t, formats);
    for (const auto& series : graph.SeriesList) {
      text += ",";
      const size_t k = static_cast<size_t>(i);
      if (k < series->values.size() && !std::isnan(series->values[k]))
        text += FormatGeneral(series->values[k], '.', 7);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace sm
