#include "charts/visible_export.h"

#include <algorithm>
#include <cmath>

#include "charts/graph_object.h"
#include "core/numbers.h"

namespace sm {

std::string VisibleRangeCsv(const TGraphObject& graph, int first, int end, const FormatSettings& formats) {
  std::string text = "DATE,TIME";
  size_t points = 0;
  for (const auto& series : graph.SeriesList) {
    text += "," + series->title;
    points = std::max(points, series->values.size());
  }
  text += "\r\n";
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
