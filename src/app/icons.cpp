#include "app/icons.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

// The pictures are compiled into a static library: registered by hand, as
// nothing else would pull them into the program.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace sm {
namespace {

void EnsureIconResources() {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
}

}  // namespace

QIcon ProgramIcon() {
  EnsureIconResources();
  return QIcon(":/icons/stallminder.svg");
}

QIcon CommandIcon(const QString& command) {
  EnsureIconResources();
  // The desktop's icon theme first (freedesktop names), so that the bars
  // match the other programs; our own picture or the style's where the
  // theme has none. Every command looks different from every other.
  struct Picture {
    const char* command;
    const char* theme;  // nullptr: no freedesktop name fits
    const char* own;    // nullptr: the style's standard picture
    QStyle::StandardPixmap standard;
  };
  static const Picture pictures[] = {
      {"Download", nullptr, "download", {}},
      {"Exit", "application-exit", nullptr, QStyle::SP_DialogCloseButton},
      {"RunNodax", "system-run", nullptr, QStyle::SP_ComputerIcon},
      {"ToReport", "x-office-spreadsheet", nullptr, QStyle::SP_FileDialogDetailedView},
      {"FastBack", "media-seek-backward", nullptr, QStyle::SP_MediaSeekBackward},
      {"SlowBack", "go-previous", nullptr, QStyle::SP_ArrowLeft},
      {"SlowFwd", "go-next", nullptr, QStyle::SP_ArrowRight},
      {"FastFwd", "media-seek-forward", nullptr, QStyle::SP_MediaSeekForward},
      {"YUp", "go-up", nullptr, QStyle::SP_ArrowUp},
      {"YDown", "go-down", nullptr, QStyle::SP_ArrowDown},
      {"ZoomBack", nullptr, "zoom-back", {}},
      {"ZoomFit", "zoom-fit-best", "zoom-fit", {}},
      {"XZoomIn", nullptr, "x-zoom-in", {}},
      {"XZoomOut", nullptr, "x-zoom-out", {}},
      {"YZoomIn", nullptr, "y-zoom-in", {}},
      {"YZoomOut", nullptr, "y-zoom-out", {}},
      {"ToSingle", nullptr, "single-pane", {}},
      {"CopyChart", "edit-copy", "copy-chart", {}},
      {"PrintChart", "document-print", "print-chart", {}},
      {"PrintPreview", "document-print-preview", "print-preview", {}},
      {"RangeStats", nullptr, "range-stats", {}},
      {"ExportVisible", nullptr, "export-visible", {}},
      {"CompareBatches", nullptr, "compare-batches", {}},
  };
  for (const Picture& p : pictures) {
    if (command != p.command) continue;
    if (p.theme && QIcon::hasThemeIcon(p.theme)) return QIcon::fromTheme(p.theme);
    if (p.own) return QIcon(QString(":/icons/%1.svg").arg(p.own));
    return QApplication::style()->standardIcon(p.standard);
  }
  return {};
}

void DecorateToolBar(QToolBar& bar) {
  bar.setToolButtonStyle(Qt::ToolButtonIconOnly);
  for (QAction* action : bar.actions()) {
    const QIcon icon = CommandIcon(action->objectName());
    if (icon.isNull()) continue;  // widgets and captions without a picture keep their text
    action->setIcon(icon);
    if (!action->statusTip().isEmpty()) action->setToolTip(action->statusTip());
  }
}

}  // namespace sm
