// The program's icon and the pictures of its tool-bar buttons: Qt's
// standard icons where one fits, small drawings of our own elsewhere.
#pragma once

#include <QIcon>
#include <QString>

class QToolBar;

namespace sm {

QIcon ProgramIcon();
// The picture for a command by its name; a null icon when it has none.
QIcon CommandIcon(const QString& command);
// Gives each button of the bar its picture and its hint as tool tip; the
// captions stay in the menus.
void DecorateToolBar(QToolBar& bar);

}  // namespace sm
