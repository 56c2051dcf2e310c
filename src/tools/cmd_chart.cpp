// smtool chart: a chart view rendered as the window prints it, without a
// display, to a PNG picture or a PDF page (see chart_render.cpp).
#include "tools/chart_run.h"
#include "tools/command.h"

namespace sm::tool {

// The command runs RunChart. In smtool that function replaces the process with smtool-chart from
// smtool's own folder, passing "smtool chart" and then the same arguments. In the chart program
// the same function renders the chart.
Command ChartCommand() {
  return {"chart", "render a chart view to a PNG or PDF file as the window prints it",
          "SITEDIR [--airspace NAME] --chart VIEW [--end DATE] [--days N] [--compare-batches N] --out FILE.png|FILE.pdf "
          "[--size WxH]",
          "Opens the chart view of the airspace named (by name or code; the first one by default) over\n"
          "the stored view range, or the --days ending with --end (yyyy-mm-dd), and renders the page the\n"
          "window's Print Chart prints: the heading, each pane with its title and legend. Points are 15\n"
          "minutes up to 50 days, hourly means up to 200 days and daily means beyond.\n"
          "A .png file is --size pixels (default 1600x1000) and stands for an A4 sheet across its longer\n"
          "side; a .pdf file is one A4 page, landscape unless the setting PrintLandscape is false, drawn\n"
          "as vectors with selectable text.\n"
          "--compare-batches N draws the current batch and the N (0-3) most recent stored batches side by\n"
          "side on an axis of batch days (Day 1 is each batch's first day), the stored ones in lighter\n"
          "shades, each series named with its batch's start date; --end and --days do not apply.",
          RunChart};
}

}  // namespace sm::tool
