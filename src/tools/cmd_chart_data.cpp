// smtool chart-data: a chart view's panes and points as the window opens it.
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "airspace/airspace.h"
#include "charts/open_chart_view.h"
#include "charts/range_stats.h"
#include "core/comma_text.h"
#include "core/numbers.h"
#include "core/text.h"
#include "tools/airspace_arguments.h"
#include "tools/arguments.h"
#include "tools/chart_arguments.h"
#include "tools/command.h"
#include "tools/tool_context.h"

namespace sm::tool {
namespace {

// Answers "auto" for an automatic bound; any other bound is formatted with a "." separator and
// precision 7.
std::string Bound(bool automatic, double value) { return automatic ? "auto" : FormatGeneral(value, '.', 7); }

// When both ends are automatic the answer is a single "auto"; otherwise it is "min/max". For
// example, an automatic min with a max of 40 gives "auto/40".
std::string Bounds(const ValueAxis& axis) {
  if (axis.auto_min && axis.auto_max) return "auto";
  return Bound(axis.auto_min, axis.min) + "/" + Bound(axis.auto_max, axis.max);
}

std::string TimeText(TDateTime t) { return FormatDateTime("yyyy-mm-dd hh:nn", t, FixedFormats()); }

// A point's time comes from the view's PointDate, so every pane's rows are dated by the same view.
std::string TimeText(const TGraphObject& graph, int point) { return TimeText(graph.view->PointDate(point)); }

// Writes the "# pane" line, then the CSV header and one row per point. The row count comes from
// the first series; a pane without series prints only its "# pane" line and "time".
std::string PaneBlock(const TGraphObject& graph, const TMyChart& pane) {
  std::string text = "# pane " + pane.Key + ": " + pane.Title + " | " + pane.left.title + " | " + pane.right.title +
                     " | " + std::to_string(pane.HeightShare) + " | L:" + Bounds(pane.left) +
                     " R:" + (pane.right_repeats_left ? std::string("=L") : Bounds(pane.right)) + "\n";
  std::vector<std::string> header{"time"};
  for (const TMySeries* s : pane.series) header.push_back(s->title);
  text += JoinCommaText(header) + "\n";
  const size_t points = pane.series.empty() ? 0 : pane.series.front()->values.size();
  for (size_t i = 0; i < points; ++i) {
    text += TimeText(graph, static_cast<int>(i));
    for (const TMySeries* s : pane.series) {
      text += ",";
      // The comma is written for every series, so a gap, or a series shorter than the first,
      // leaves an empty field and the columns stay aligned.
      if (i < s->values.size() && !s->IsGap(i)) text += FormatGeneral(s->values[i], '.', 7);
    }
    text += "\n";
  }
  return text;
}

// One line per series: what the whole range of points says about it.
std::string StatsTable(const TGraphObject& graph) {
  std::string text = "pane,series,mean,min,min_time,max,max_time,logged_share\n";
  auto number = [](double v) { return FormatGeneral(v, '.', 7); };
  for (const auto& pane : graph.Charts)
    for (const TMySeries* s : pane->series) {
      // The statistics cover every point of the series, from 0 to its value count.
      const SeriesStats stats = StatsOf(*s, 0, static_cast<int>(s->values.size()), *graph.view);
      // The key and title are quoted where needed, so the rest of the line can be joined with
      // plain commas.
      std::vector<std::string> fields{QuoteIfNeeded(pane->Key), QuoteIfNeeded(s->title)};
      if (stats.HasValue())
        fields.insert(fields.end(), {number(stats.mean), number(stats.min), TimeText(stats.min_time),
                                     number(stats.max), TimeText(stats.max_time)});
      else
        fields.insert(fields.end(), 5, "");
      fields.push_back(number(stats.LoggedShare()));
      text += JoinText(fields, ",") + "\n";
    }
  return text;
}

int Run(const std::vector<std::string>& args) {
  // The value options come first and the flags second; --list and --stats take no value.
  Arguments a(args, {"airspace", "chart", "end", "days", "compare-batches"}, {"list", "stats"});
  a.RequirePositional(1, 1);
  ToolContext tool;
  std::unique_ptr<TSite> site = TSite::Create(tool.ctx(), a.Positional()[0]);
  CreateAirspaces(*site);
  TAirspace& airspace = PickAirspace(*site, a.Value("airspace"));
  std::string text;
  // --list answers before ApplyViewArguments and OpenChartArgument, so it needs no --chart and
  // leaves the stored status as it is.
  if (a.Flag("list")) {
    for (const std::string& name : airspace.chart_view_list) text += name + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  ApplyViewArguments(a, tool.ctx().stored_status, site->LastRecord());
  std::unique_ptr<TGraphObject> graph = OpenChartArgument(a, airspace);
  // --stats prints the statistics table in place of the pane blocks, over the same opened view.
  if (a.Flag("stats"))
    text = StatsTable(*graph);
  else
    for (const auto& pane : graph->Charts) text += PaneBlock(*graph, *pane);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

}  // namespace

Command ChartDataCommand() {
  return {"chart-data", "print a chart view's panes and points",
          "SITEDIR [--airspace NAME] --chart VIEW [--end DATE] [--days N] [--compare-batches N] [--stats] | "
          "SITEDIR [--airspace NAME] --list",
          "Opens the chart view of the airspace named (by name or code; the first one by default) as the\n"
          "program does: the range ends at the stored view end and covers the stored view days, or\n"
          "--end (yyyy-mm-dd) and --days, no longer than the logged period. Points are 15 minutes up to\n"
          "50 days, hourly means up to 200 days and daily means beyond. Per pane it prints\n"
          "  # pane KEY: title | left axis title | right axis title | height share | bounds\n"
          "where bounds is L:min/max R:min/max (each bound a number or auto, an axis wholly automatic\n"
          "as auto, R:=L for a right axis that repeats the left one), then time,<series title>... and a\n"
          "line per point (yyyy-mm-dd hh:mm, the point's start), empty fields for gaps.\n"
          "--stats prints instead, over the same points, the header\n"
          "  pane,series,mean,min,min_time,max,max_time,logged_share\n"
          "and a line per series: the pane's key, the series' title, the mean of the points, the lowest\n"
          "and highest of the 15-minute values behind them (whatever the points drawn) with the time of\n"
          "the first of each, on the series' own dates, and the fraction (0..1) of points with a value;\n"
          "gaps are left out, and a series without a value has empty fields but its share.\n"
          "--compare-batches N prints the comparison `chart --compare-batches N` draws: the points of the\n"
          "current batch's days, then per pane the series of each stored batch (titles ending in the\n"
          "batch's start date), point i of each batch i/96 days after its start at 15-minute points.\n"
          "--list prints the airspace's chart views, one a line.",
          Run};
}

}  // namespace sm::tool
