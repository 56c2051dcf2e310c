// An edit field that checks its text when the focus leaves it: a text the
// check rejects takes the focus back with its text selected, and the
// dialog's problem line says what was refused and what the field takes.
// The check may rewrite the text (a date read as yyyy-mm-dd is shown in the
// user's format).
#pragma once

#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <optional>

class QLabel;

namespace sm {

class CheckedField : public QLineEdit {
  Q_OBJECT
 public:
  // Answers the text to show, or nothing when the text is not acceptable.
  using Check = std::function<std::optional<QString>(const QString&)>;
  CheckedField(Check check, QWidget* parent = nullptr);
  // Leaving towards this widget (a Cancel button) skips the check.
  void SetEscapeWidget(QWidget* widget) { escape_ = widget; }
  // Runs the check now; on failure the field takes the focus back.
  bool CheckNow();
  // What the field takes, in words ("a whole number from 10 to 90"); also
  // its tooltip.
  void SetExpected(const QString& expected);
  // The line where a refusal is explained; fields of one dialog may share it.
  void SetProblemLabel(QLabel* label);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void ShowProblem(bool refused);

  Check check_;
  QWidget* escape_ = nullptr;
  QString expected_;
  QPointer<QLabel> problem_;
};

// A check for dates typed in the user's format or as yyyy-mm-dd.
class AppContext;
CheckedField::Check TypedDateCheck(const AppContext& ctx);
// "a date as day/month/year (13/12/26) or as yyyy-mm-dd", with today as
// the example; without the second form where the user's format is that.
QString ExpectedDateText(const AppContext& ctx);
// A red, wrapping line for a dialog's refusals, empty until one happens.
QLabel* NewProblemLabel(QWidget* parent);

}  // namespace sm
