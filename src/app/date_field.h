// A date text field with a calendar beside it: the day picked there is
// written into the field in the user's format.
#pragma once

#include <QWidget>

namespace sm {

class AppContext;
class CheckedField;

// The field and its calendar button in one row; the field keeps its place
// in the dialog's tab order and its own check.
QWidget* WithCalendar(CheckedField* field, const AppContext& ctx, QWidget* parent);

}  // namespace sm
