/*
 * Puts a CheckedField and a calendar tool button in one borderless row, with the field taking the
 * extra width. The button's menu holds a QCalendarWidget, which opens on the field's typed date or
 * on today. A day picked there is written into the field in the user's format and then checked by
 * the field's own check.
 */
#include "app/date_field.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

#include "app/airspace_commands.h"
#include "app/checked_field.h"
#include "app/qt_dates.h"
#include "core/app_context.h"

namespace sm {

QWidget* WithCalendar(CheckedField* field, const AppContext& ctx, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // The field moves into the row. The caller places the returned row instead of the field.
  field->setParent(row);
  layout->addWidget(field, 1);

  auto* button = new QToolButton(row);
  button->setObjectName("calendarButton");
  button->setIcon(QIcon::fromTheme("x-office-calendar"));
  // Falls back to text when the theme has no calendar icon.
  if (button->icon().isNull()) button->setText("...");
  button->setToolTip("Choose the date in a calendar");
  // Tab goes from field to field; the mouse opens the calendar.
  button->setFocusPolicy(Qt::NoFocus);
  // A press opens the menu at once, without a separate arrow part.
  button->setPopupMode(QToolButton::InstantPopup);
  // Hides the menu arrow the style would otherwise draw.
  button->setStyleSheet("QToolButton::menu-indicator { image: none; width: 0px; }");
  auto* menu = new QMenu(button);
  auto* calendar = new QCalendarWidget(menu);
  calendar->setObjectName("calendar");
  calendar->setGridVisible(true);
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(calendar);
  menu->addAction(action);
  button->setMenu(menu);
  QObject::connect(menu, &QMenu::aboutToShow, calendar, [field, calendar, &ctx] {
    // A text that cannot be read as a date opens the calendar on today.
    const std::optional<TypedDate> typed = ReadTypedDate(field->text().toStdString(), ctx);
    const QDate day = typed ? ToQDate(typed->date) : ToQDate(ctx.Today());
    calendar->setSelectedDate(day);
    calendar->setCurrentPage(day.year(), day.month());
  });
  QObject::connect(calendar, &QCalendarWidget::activated, menu, [field, menu, &ctx](const QDate& day) {
    field->setText(QString::fromStdString(UserDateText(FromQDate(day), ctx)));
    // Runs the check so the text is confirmed and any earlier refusal by this field is cleared.
    field->CheckNow();
    menu->close();
  });
  // A single click is treated as picking the day, the same as activated.
  QObject::connect(calendar, &QCalendarWidget::clicked, calendar, &QCalendarWidget::activated);
  layout->addWidget(button);
  return row;
}

}  // namespace sm
