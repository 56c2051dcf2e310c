/*
 * Opens the menu at a screen point with its first visible, enabled, non-separator action current,
 * if it has one.
 */
#include "plot/popup_menu.h"

#include <QAction>
#include <QMenu>

namespace sm {

void PopUpWithFirstItem(QMenu& menu, const QPoint& global) {
  QAction* first = nullptr;
  for (QAction* action : menu.actions())
    if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
      first = action;
      break;
    }
  menu.popup(global, first);
  if (first) menu.setActiveAction(first);
}

}  // namespace sm
