// Copying the shown panes to the clipboard as one picture and printing
// them on one page: each pane drawn once as a picture at about screen
// size, then stretched into its place.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "app/chart_frame.h"
#include "app/chart_pane.h"
#include "charts/print_layout.h"

namespace sm {
namespace {

// The resolution the print spacings are counted in when a page has no
// printer behind it (a picture file).
constexpr int kNominalDotsPerInch = 600;

// The pixel size is points times dpi over 72, using integer division: 10 pt at 600 dpi gives 83
// px, and 8 pt at 96 dpi gives 10 px. It is never below 1.
QFont PageFont(int points, int dpi, bool bold = false, bool italic = false) {
  QFont font("Times New Roman");
  font.setPixelSize(std::max(1, points * dpi / 72));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

struct RenderedPane {
  QImage image;
  // Points into the ChartPane's own model, so it is valid only while that pane lives.
  const TMyChart* model = nullptr;
};

// Skips a null image or an empty place. QRect built from two points includes both corners, so the
// minus one gives a width of exactly right − left (left 100, right 300 gives 200).
void StretchInto(QPainter& painter, const RenderedPane& pane, const Rect& r) {
  if (pane.image.isNull() || r.right <= r.left || r.bottom <= r.top) return;
  painter.drawImage(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)), pane.image);
}

void DrawLegend(QPainter& painter, const StackSpacing& spacing, const Rect& r, const TMyChart& model) {
  // Legend text is measured with whatever font the caller has set on the painter, so that font
  // must be set before this call.
  const QFontMetrics fm(painter.font());
  auto measure = [&](const std::string& text) {
    return TextSize{fm.horizontalAdvance(QString::fromStdString(text)), fm.height()};
  };
  for (const PlacedLegendItem& item : PlaceLegend(spacing, r, model.LegendItems, measure)) {
    painter.setPen(Qt::black);
    // drawText takes a baseline, so the ascent is added to the placed top.
    painter.drawText(item.text_left, item.text_top + fm.ascent(), QString::fromStdString(item.text));
    painter.fillRect(QRect(QPoint(item.swatch.left, item.swatch.top), QPoint(item.swatch.right, item.swatch.bottom)),
                     QColor(item.colour.red, item.colour.green, item.colour.blue));
  }
}

std::string PdfBesideMainLogDir(const AppContext& ctx) {
  // Trailing slashes are removed first, but a lone "/" is kept.
  std::string dir = ctx.folders.main_log_dir;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const size_t slash = dir.find_last_of('/');
  // A folder without a slash has "." as its parent, and one directly under the root has "/". For
  // example, "/data/logs/" gives "/data".
  const std::string parent = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
  // The seconds in the stamp keep files from the same minute apart.
  const QString stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss");
  return parent + "/Stallminder Chart " + stamp.toStdString() + ".pdf";
}

}  // namespace

bool RunPrintDialog(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  // Lets the user pick a file instead of a printer in the dialog.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

namespace {

// Every shown pane laid out about as wide as the screen, in the shape of
// the place it is stretched into (so text and markers keep theirs), and
// drawn as finely as that place shows it on the device, up to three times.
std::vector<RenderedPane> RenderPanes(const std::vector<ChartPane*>& shown, const std::vector<Rect>& places,
                                      QSize screen, double device_scale) {
  std::vector<RenderedPane> rendered;
  // places must hold at least as many entries as shown; entry i is pane i's place.
  for (size_t i = 0; i < shown.size(); ++i) {
    const Rect& place = places[i];
    // For example, a 1920-wide screen gives 1870. The width never drops below 200.
    const int width = std::max(200, screen.width() - 50);
    // Height over width of the place, or 0.2 when the place has no width. A 1000x300 place gives
    // 0.3, so the image is 1870x561.
    const double shape = place.right > place.left ? static_cast<double>(place.bottom - place.top) /
                                                        (place.right - place.left)
                                                  : 0.2;
    const QSize size(width, std::max(20, static_cast<int>(std::lround(width * shape))));
    // The place's device width over the image width, clamped to 1 to 3. A 1000-wide place at scale
    // 1 gives 0.53, which becomes 1. A 4000-wide one gives 2.14.
    const double fineness = std::clamp((place.right - place.left) * device_scale / width, 1.0, 3.0);
    RenderedPane r;
    r.image = shown[i]->RenderImage(size, fineness);
    r.model = &shown[i]->model();
    rendered.push_back(std::move(r));
  }
  return rendered;
}

std::vector<int> SharesOf(const std::vector<ChartPane*>& panes) {
  std::vector<int> shares;
  // One share per pane, in the same order as the panes, as StackRenderedPanes pairs them with
  // places.
  for (const ChartPane* p : panes) shares.push_back(p->model().HeightShare);
  return shares;
}

}  // namespace

void ChartFrame::CopyCharts() {
  // Nothing is copied without a view.
  if (!HasView()) return;
  BusyScope busy(ctx_.ui);
  // Markers are hidden only while the panes are rendered and are shown again at the end.
  SetMarkersHidden(true);
  // A render size set on the frame overrides the primary screen's size.
  const QSize screen = render_size_.isValid() ? render_size_ : QGuiApplication::primaryScreen()->size();
  // The picture is as large as the frame widget. Its spacings are counted as if at 600 dpi.
  QImage image(size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  // The margins are computed at the nominal resolution, since a picture has no printer behind it.
  const PageArea page{image.width(), image.height(), graph_->PrintMargins(kNominalDotsPerInch)};
  const std::vector<ChartPane*> shown = ShownPanes();
  const std::vector<Rect> rects = StackRenderedPanes(kCopySpacing, page, SharesOf(shown), graph_->HeightTotal);
  // Scale 1, since the picture is drawn in its own pixels.
  std::vector<RenderedPane> rendered = RenderPanes(shown, rects, screen, 1.0);
  QPainter painter(&image);
  painter.setFont(PageFont(8, 96));
  for (size_t i = 0; i < rendered.size(); ++i) {
    StretchInto(painter, rendered[i], rects[i]);
    DrawLegend(painter, kCopySpacing, rects[i], *rendered[i].model);
  }
  painter.end();
  QApplication::clipboard()->setImage(image);
  SetMarkersHidden(false);
}

// The page size and dpi are in device units. Under PageImage, the painter is already scaled down.
void ChartFrame::PaintPage(QPainter& painter, QSize page_size, int dpi) {
  if (!HasView()) return;
  SetMarkersHidden(true);
  const QSize screen = render_size_.isValid() ? render_size_ : QGuiApplication::primaryScreen()->size();
  const auto margins = graph_->PrintMargins(dpi);
  const PageArea page{page_size.width(), page_size.height(), margins};
  const std::vector<ChartPane*> shown = ShownPanes();
  const std::vector<Rect> rects = StackRenderedPanes(kPrintSpacing, page, SharesOf(shown), graph_->HeightTotal);
  // The painter's horizontal world scale tells RenderPanes how large each place really shows on
  // the device.
  std::vector<RenderedPane> rendered = RenderPanes(shown, rects, screen, painter.worldTransform().m11());
  // The heading is taken from the first shown pane's model.
  const std::string heading = PrintHeading(*graph_, *rendered.front().model);

  painter.setFont(PageFont(10, dpi));
  for (size_t i = 0; i < rendered.size(); ++i) {
    // Legends are drawn in the 10 pt font. Titles and the heading come after, each in its own
    // font.
    StretchInto(painter, rendered[i], rects[i]);
    DrawLegend(painter, kPrintSpacing, rects[i], *rendered[i].model);
  }
  painter.setFont(PageFont(10, dpi, true, true));
  const QFontMetrics title_metrics(painter.font());
  for (size_t i = 0; i < rendered.size(); ++i) {
    if (rendered[i].model->Title.empty()) continue;
    // Each title sits above its pane, raised by legend_rise and indented by title_indent.
    painter.drawText(rects[i].left + kPrintSpacing.title_indent,
                     rects[i].top - kPrintSpacing.legend_rise + title_metrics.ascent(),
                     QString::fromStdString(rendered[i].model->Title));
  }
  QFont heading_font = PageFont(12, dpi, true);
  heading_font.setUnderline(true);
  painter.setFont(heading_font);
  // The heading sits 150 dots across and 30 dots down from the margin corner.
  painter.drawText(margins[3] + 150, margins[0] + 30 + QFontMetrics(heading_font).ascent(),
                   QString::fromStdString(heading));
  SetMarkersHidden(false);
}

void ChartFrame::PrintCharts(bool automatic) {
  if (!HasView()) return;
  QPrinter own(QPrinter::HighResolution);
  // Orientation comes from the startup setting only for a freshly made printer. A printer already
  // held by the frame keeps its own.
  if (!printer_) own.setPageOrientation(ctx_.startup.print_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrinter& printer = printer_ ? *printer_ : own;
  // All print spacings are counted at the nominal 600 dpi.
  printer.setResolution(kNominalDotsPerInch);
  printer.setDocName("Stallminder Chart");
  printer.setCreator("Stallminder");
  bool chosen = false;
  if (automatic) {
    const std::string name = ctx_.startup.auto_printer;
    // A printer is used only if a printer with that name exists.
    if (!QPrinterInfo::printerInfo(QString::fromStdString(name)).isNull()) {
      printer.setPrinterName(QString::fromStdString(name));
    } else {
      // Nobody may be there to answer a dialog: the page goes to a file.
      const std::string path = PdfBesideMainLogDir(ctx_);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(path));
      // The user is told where the file went, because no dialog was shown.
      ReportError(ctx_, "Automatic print: printer \"" + name + "\" not found; the chart was printed to " + path, 100);
    }
    chosen = true;
  }
  // In manual mode, printing needs a print dialog callback that returns true; otherwise nothing is
  // printed.
  if (!chosen && !(print_dialog_ && print_dialog_(printer))) return;
  PrintTo(printer);
}

void ChartFrame::PrintTo(QPrinter& printer) {
  // A PDF target is set back to the nominal resolution, since the dialog may have changed the
  // target after the earlier setting.
  if (printer.outputFormat() == QPrinter::PdfFormat) printer.setResolution(kNominalDotsPerInch);
  QPainter painter;
  // A painter that cannot start on the printer throws, naming the printer.
  if (!painter.begin(&printer)) throw std::runtime_error("Cannot print to " + printer.printerName().toStdString());
  // The page's printable area in device pixels at the printer's resolution, which sets the size
  // PaintPage lays out into.
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  PaintPage(painter, area.size(), printer.resolution());
  painter.end();
}

QImage ChartFrame::PageImage(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The page's spacings are printer dots: the picture stands for a sheet
  // of A4 across its longer side, drawn at the nominal printer resolution.
  const double inches = size.width() >= size.height() ? 11.69 : 8.27;
  // For example, a 2339x3307 picture gives 2339/4962 ≈ 0.471, so PaintPage lays out a page of
  // about 4962x7015 dots.
  const double scale = size.width() / (inches * kNominalDotsPerInch);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  PaintPage(painter, QSize(static_cast<int>(size.width() / scale), static_cast<int>(size.height() / scale)),
            kNominalDotsPerInch);
  return image;
}

}  // namespace sm
