/*
 * Edits one chart pane's axis titles, units, bounds and height share through nine CheckedFields,
 * all sharing one problem label and using Cancel as the escape widget. by_param_ lists the fields
 * in PaneFields order, so Fill and Fields copy text by index. Run fills the fields, centres the
 * dialog and runs it modally. Save goes through the overridden accept, which checks every enabled
 * field before the dialog may close. ctx is captured by reference in the bound check, so it must
 * outlive the dialog.
 */
#include "app/chart_edit_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/checked_field.h"
#include "charts/chart_definition.h"
#include "core/app_context.h"

namespace sm {

ChartEditDlg::ChartEditDlg(const AppContext& ctx, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Edit Chart");
  setModal(true);
  // Titles and units take any text, unchanged.
  auto any = [](const QString& text) -> std::optional<QString> { return text; };
  auto height = [](const QString& text) -> std::optional<QString> {
    if (!IsValidHeightText(text.toStdString())) return std::nullopt;
    return text;
  };
  // Reads the decimal separator when the check runs, not when the dialog is built.
  auto bound = [&ctx](const QString& text) -> std::optional<QString> {
    if (!IsValidBoundText(text.toStdString(), ctx.DisplayFormats().decimal_separator)) return std::nullopt;
    return text;
  };
  // The dialog owns each field; the object name lets a field be found by name.
  auto field = [this](CheckedField::Check check, const char* name) {
    auto* f = new CheckedField(std::move(check), this);
    f->setObjectName(name);
    return f;
  };
  edLeftTitle = field(any, "edLeftTitle");
  edLeftUnits = field(any, "edLeftUnits");
  edLeftMin = field(bound, "edLeftMin");
  edLeftMax = field(bound, "edLeftMax");
  edHeight = field(height, "edHeight");
  edRightTitle = field(any, "edRightTitle");
  edRightUnits = field(any, "edRightUnits");
  edRightMin = field(bound, "edRightMin");
  edRightMax = field(bound, "edRightMax");
  // Must match PaneFields order, because Fill and Fields index both arrays with the same i.
  by_param_ = {edLeftTitle, edLeftUnits, edRightTitle, edRightUnits, edHeight,
               edLeftMin,   edLeftMax,   edRightMin,   edRightMax};

  // QFormLayout(box) installs the form on the group box, and addRow reparents each field into it.
  auto group = [this](const char* caption, std::initializer_list<std::pair<const char*, CheckedField*>> rows) {
    auto* box = new QGroupBox(caption, this);
    auto* form = new QFormLayout(box);
    for (const auto& [label, f] : rows) form->addRow(label, f);
    return box;
  };
  auto* left = group("Left Axis", {{"Title", edLeftTitle}, {"Units", edLeftUnits}, {"Minimum", edLeftMin},
                                   {"Maximum", edLeftMax}});
  auto* general = group("General", {{"Height (%)", edHeight}});
  RightAxisGroup = group("Right Axis", {{"Title", edRightTitle}, {"Units", edRightUnits}, {"Minimum", edRightMin},
                                        {"Maximum", edRightMax}});
  buttSave = new QPushButton("&Save and Exit", this);
  buttCancel = new QPushButton("Cancel", this);
  buttSave->setDefault(true);
  problem_ = NewProblemLabel(this);
  for (CheckedField* f : by_param_) {
    // Moving from a field to Cancel skips its check, so a dialog holding a bad value can still be
    // cancelled.
    f->SetEscapeWidget(buttCancel);
    f->SetProblemLabel(problem_);
  }
  edHeight->SetExpected("a whole number from 10 to 90");
  for (CheckedField* f : {edLeftMin, edLeftMax, edRightMin, edRightMax})
    f->SetExpected("a number, or nothing for a bound set by the data");
  connect(buttSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* columns = new QHBoxLayout;
  auto* middle = new QVBoxLayout;
  middle->addWidget(general);
  middle->addStretch();
  columns->addWidget(left);
  columns->addLayout(middle);
  columns->addWidget(RightAxisGroup);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(buttSave);
  buttons->addWidget(buttCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(problem_);
  layout->addLayout(buttons);
}

void ChartEditDlg::Fill(const TMyChart& pane) {
  const PaneFields fields = EditFieldsOf(pane);
  // Assumes PaneFields has no more entries than by_param_, which has nine.
  for (size_t i = 0; i < fields.size(); ++i) by_param_[i]->setText(QString::fromStdString(fields[i]));
  // Disabling the group also disables its fields, so accept skips their checks when the pane has
  // no right axis.
  RightAxisGroup->setEnabled(pane.HasRightAxis);
}

bool ChartEditDlg::Run(const TMyChart& pane) {
  Fill(pane);
  problem_->clear();
  // Centred on the main window: the size must be known before the move.
  adjustSize();
  // For example, a main window centred at (800,450) and a 400x300 dialog move the dialog to
  // (600,300).
  if (parentWidget()) move(parentWidget()->window()->geometry().center() - QPoint(width() / 2, height() / 2));
  // True only after accept, because the overridden accept refuses while any enabled field fails.
  return exec() == QDialog::Accepted;
}

PaneFields ChartEditDlg::Fields() const {
  PaneFields fields;
  // Texts are read as shown, including any rewrite a check made when it accepted.
  for (size_t i = 0; i < fields.size(); ++i) fields[i] = by_param_[i]->text().toStdString();
  return fields;
}

void ChartEditDlg::accept() {
  // The field being left has not been checked yet when Enter is pressed.
  for (CheckedField* f : by_param_)
    if (f->isEnabled() && !f->CheckNow()) return;
  QDialog::accept();
}

}  // namespace sm
