// Copying the shown panes to the clipboard as one picture and printing
// them on one page. Each pane draws itself straight onto the picture's or
// the printer's painter, so a print or PDF holds vectors and text; a page
// is laid out in points whatever the printer's resolution.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "plot/chart_frame.h"
#include "plot/chart_pane.h"
#include "plot/outage_strip.h"
#include "charts/print_layout.h"

namespace sm {
namespace {

// A sheet of A4 across its longer side, in points: what a picture file of
// the page stands for.
constexpr double kA4LongSidePoints = 842;
// The short side stands for the width when the picture is taller than it is wide.
constexpr double kA4ShortSidePoints = 595;
// The copy takes the print margins as pixels, counted at this resolution.
constexpr int kNominalDotsPerInch = 600;

// Rounds to whole pixels and keeps at least 1, so a very small scale still gives a valid font; for
// example, 8 points at 96/72 pixels a point is 10.67, which gives 11 pixels.
QFont PageFont(double pixels, bool bold = false, bool italic = false) {
  QFont font("Times New Roman");
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

// A Rect's right and bottom lie just outside it, while QRect's corner points are inside, hence the
// -1: left 0 and right 100 give a QRect 100 wide.
QRect ToQRect(const Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// Measures with the painter's present font, so the caller sets the legend font first. PlaceLegend
// decides where every item goes, and drawText's y is a baseline, hence top plus ascent.
void DrawLegend(QPainter& painter, const StackSpacing& spacing, const Rect& r, const TMyChart& model) {
  const QFontMetrics fm(painter.font());
  auto measure = [&](const std::string& text) {
    return TextSize{fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
  };
  for (const PlacedLegendItem& item : PlaceLegend(spacing, r, model.LegendItems, measure)) {
    painter.setPen(Qt::black);
    painter.drawText(item.text_left, item.text_top + fm.ascent(), QString::fromStdString(item.text));
    painter.fillRect(QRect(QPoint(item.swatch.left, item.swatch.top), QPoint(item.swatch.right, item.swatch.bottom)),
                     QColor(item.colour.red, item.colour.green, item.colour.blue));
  }
}

// Drops trailing slashes but keeps a lone "/", then takes the parent: "/data/logs/" gives "/data",
// a directory without a slash gives ".", and one directly under the root gives "/". The name
// carries the time to the second.
std::string PdfBesideMainLogDir(const AppContext& ctx) {
  std::string dir = ctx.folders.main_log_dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const size_t slash = dir.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
  return parent + "/Stallminder Chart " + stamp.toStdString() + ".pdf";
}

// The shares keep the order of the shown panes, so the rects StackRenderedPanes returns line up
// with them index for index.
std::vector<int> SharesOf(const std::vector<ChartPane*>& panes) {
  std::vector<int> shares;
  for (const ChartPane* p : panes) shares.push_back(p->model().HeightShare);
  return shares;
}

}  // namespace

// When the dialog is accepted, the choices made in it are already set on `printer`.
bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

// Answers one rect per shown pane, in the same order, for PaintPage's titles.
std::vector<Rect> ChartFrame::DrawPanes(QCPPainter& painter, const StackSpacing& spacing, const PageArea& page,
                                        double pixels_per_point, double points, double legend_points) {
  const std::vector<ChartPane*> shown = ShownPanes();
  const std::vector<Rect> rects = StackRenderedPanes(spacing, page, SharesOf(shown));
  for (size_t i = 0; i < shown.size(); ++i) {
    // A pane with no room is not drawn and gets no outage strip, but its legend is still placed.
    if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top) {
      const QRect plot = shown[i]->DrawOn(painter, ToQRect(rects[i]), pixels_per_point, points);
      // A few points high, clear of the legend and title above the pane.
      const double height = 3 * pixels_per_point, bottom = rects[i].top - spacing.legend_rise - pixels_per_point;
      // `plot` is the pane's plot area in page coordinates, so the strip spans exactly the columns
      // of the first plot.
      if (i == 0) DrawOutageStrip(painter, QRectF(plot.left(), bottom - height, plot.width(), height), shown[i]->model());
    }
    // For example, 8 legend points on a page at 1 pixel a point give 8 pixels; a copy at 96 dpi
    // gives 96/72 of the screen size.
    painter.setFont(PageFont(legend_points * pixels_per_point));
    DrawLegend(painter, spacing, rects[i], shown[i]->model());
  }
  return rects;
}

void ChartFrame::CopyCharts() {
  if (!HasView()) return;
  BusyScope busy(ctx_.ui);
  // The picture is as big as the frame. The print margins, worked out at 600 dpi, are used
  // directly as pixels.
  QImage image(size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  const double pixels_per_point = logicalDpiY() / 72.0;
  const PageArea page{image.width(), image.height(), graph_->PrintMargins(kNominalDotsPerInch)};
  QCPPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  DrawPanes(painter, kCopySpacing, page, pixels_per_point, ChartPane::kScreenPoints, ChartPane::kScreenPoints);
  // The painter has to finish before the picture is handed to the clipboard.
  painter.end();
  QApplication::clipboard()->setImage(image);
}

// Margins at 72 dpi come out in points, matching the painter's units, so DrawPanes gets 1 pixel a
// point.
void ChartFrame::PaintPage(QCPPainter& painter, QSize page_points) {
  if (!HasView()) return;
  const auto margins = graph_->PrintMargins(72);
  const PageArea page{page_points.width(), page_points.height(), margins};
  const std::vector<Rect> rects = DrawPanes(painter, kPrintSpacing, page, 1, ChartPane::kPaperPoints, 8);
  const std::vector<ChartPane*> shown = ShownPanes();
  painter.setPen(Qt::black);
  painter.setFont(PageFont(9, true, true));
  const QFontMetrics title_metrics(painter.font());
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string& title = shown[i]->model().Title;
    // Panes without a title leave their title line blank.
    if (title.empty()) continue;
    painter.drawText(rects[i].left + kPrintSpacing.title_indent,
                     rects[i].top - kPrintSpacing.legend_rise + title_metrics.ascent(), QString::fromStdString(title));
  }
  QFont heading_font = PageFont(12, true);
  heading_font.setUnderline(true);
  painter.setFont(heading_font);
  // The heading sits margins[3] across and 4 points below margins[0], and takes its detail from
  // the first shown pane.
  painter.drawText(margins[3] + kPrintSpacing.title_indent, margins[0] + 4 + QFontMetrics(heading_font).ascent(),
                   QString::fromStdString(PrintHeading(*graph_, shown.front()->model())));
}

// Only a printer made for this print takes the startup orientation; the program's printer keeps
// its own settings.
void ChartFrame::PrintCharts(bool automatic) {
  if (!HasView()) return;
  QPrinter own(QPrinter::HighResolution);
  if (!printer_) own.setPageOrientation(ctx_.startup.print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrinter& printer = printer_ ? *printer_ : own;
  printer.setDocName("Stallminder Chart");
  printer.setCreator("Stallminder");
  bool chosen = false;
  if (automatic) {
    const std::string name = ctx_.startup.auto_printer;
    if (!QPrinterInfo::printerInfo(QString::fromStdString(name)).isNull()) {
      printer.setPrinterName(QString::fromStdString(name));
    } else {
      // Nobody may be there to answer a dialog: the page goes to a file.
      const std::string path = PdfBesideMainLogDir(ctx_);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(path));
      // The print still goes ahead, to the file, and the error log records where the page went.
      ReportError(ctx_, "Automatic print: printer \"" + name + "\" not found; the chart was printed to " + path, 100);
    }
    chosen = true;
  }
  // Without a dialog runner, a print that is not automatic counts as cancelled.
  if (!chosen && !(print_dialog_ && print_dialog_(printer))) return;
  PrintTo(printer);
}

void ChartFrame::PreviewPrint() {
  QPrinter own(QPrinter::HighResolution);
  QPrinter& printer = printer_ ? *printer_ : own;
  QPrintPreviewDialog preview(&printer, window());
  preview.setObjectName("PrintPreview");
  preview.setWindowTitle("Print Preview");
  // The preview asks for pages whenever it needs them. RunGuarded shows what PrintTo throws, such
  // as a printer that cannot be opened, rather than letting it leave the dialog.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    host_.RunGuarded([this, target] { PrintTo(*target); });
  });
  preview.resize(window()->size() * 0.8);
  preview.exec();
}

void ChartFrame::PrintTo(QPrinter& printer) {
  QCPPainter painter;
  // A failed begin throws, so callers never paint on an inactive painter.
  if (!painter.begin(&printer)) throw std::runtime_error("Cannot print to " + printer.printerName().toStdString());
  // In vectorized mode PaneBars send each pane's bars as a single path.
  painter.setMode(QCPPainter::pmVectorized);
  // One unit a point: the page looks alike at every printer resolution.
  const double dots_per_point = printer.resolution() / 72.0;
  painter.scale(dots_per_point, dots_per_point);
  PaintPage(painter, printer.pageLayout().paintRect(QPageLayout::Point).size().toSize());
  painter.end();
}

QImage ChartFrame::PageImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The picture stands for A4 across its longer side: 1684 pixels wide and landscape gives a scale
  // of 2. The page handed on is the picture's size divided by that scale.
  const double points = size.width() >= size.height() ? kA4LongSidePoints : kA4ShortSidePoints;
  const double scale = size.width() / points;
  QCPPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  PaintPage(painter, QSize(static_cast<int>(size.width() / scale), static_cast<int>(size.height() / scale)));
  return image;
}

}  // namespace sm
