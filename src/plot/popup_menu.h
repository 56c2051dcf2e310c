// Context menus open with their first usable item current, so that the
// keyboard can take over at once.
#pragma once

#include <QPoint>

class QMenu;

namespace sm {

void PopUpWithFirstItem(QMenu& menu, const QPoint& global);

}  // namespace sm
