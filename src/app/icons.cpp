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
  struct Standard {
    const char* command;
    QStyle::StandardPixmap pixmap;
  };
  static const Standard standard[] = {
      {"Download", QStyle::SP_ArrowDown},          {"Exit", QStyle::SP_DialogCloseButton},
      {"RunNodax", QStyle::SP_ComputerIcon},       {"ToReport", QStyle::SP_FileDialogDetailedView},
      {"FastBack", QStyle::SP_MediaSeekBackward},  {"SlowBack", QStyle::SP_ArrowLeft},
      {"SlowFwd", QStyle::SP_ArrowRight},          {"FastFwd", QStyle::SP_MediaSeekForward},
      {"YUp", QStyle::SP_ArrowUp},                 {"YDown", QStyle::SP_ArrowDown},
  };
  for (const Standard& s : standard)
    if (command == s.command) return QApplication::style()->standardIcon(s.pixmap);
  static const std::pair<const char*, const char*> drawn[] = {
      {"XZoomIn", "x-zoom-in"},     {"XZoomOut", "x-zoom-out"}, {"YZoomIn", "y-zoom-in"},
      {"YZoomOut", "y-zoom-out"},   {"ToSingle", "single-pane"}, {"CopyChart", "copy-chart"},
      {"PrintChart", "print-chart"}, {"RangeStats", "range-stats"}, {"ExportVisible", "export-visible"},
      {"CompareBatches", "compare-batches"},
  };
  for (const auto& [name, file] : drawn)
    if (command == name) return QIcon(QString(":/icons/%1.svg").arg(file));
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
