/*
 * Checks an edit field's text when the focus leaves it or when CheckNow is called. An accepted
 * text may be rewritten by the check, and a refused one writes the shared problem line and puts
 * the focus back with the text selected. Fields of one dialog can share a problem label, because
 * each refusal records which field wrote it and only that field clears it. Also builds the date
 * check and its wording, and the problem label, which is emptied each time its dialog is shown.
 */
#include "app/checked_field.h"

#include <QApplication>
#include <cctype>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>

#include "app/airspace_commands.h"
#include "core/app_context.h"

namespace sm {

CheckedField::CheckedField(Check check, QWidget* parent) : QLineEdit(parent), check_(std::move(check)) {}

void CheckedField::SetExpected(const QString& expected) {
  expected_ = expected;
  // An empty expectation removes the tooltip.
  setToolTip(expected.isEmpty() ? QString() : "Takes " + expected);
}

void CheckedField::SetProblemLabel(QLabel* label) { problem_ = label; }

void CheckedField::ShowProblem(bool refused) {
  // Without a label, a refusal only moves the focus back.
  if (!problem_) return;
  constexpr const char* kOwner = "refusedBy";
  if (refused) {
    // For example, "abc" with the expectation "a whole number from 10 to 90" gives: "abc" is not
    // accepted: type a whole number from 10 to 90.
    QString line = text().trimmed().isEmpty() ? QString("An empty field is not accepted")
                                              : QString("\"%1\" is not accepted").arg(text());
    if (!expected_.isEmpty()) line += ": type " + expected_;
    problem_->setText(line + ".");
    // Records which field wrote the line, so that a different field passing its check does not
    // wipe it.
    problem_->setProperty(kOwner, QVariant::fromValue(static_cast<QObject*>(this)));
    // A long explanation makes the dialog taller rather than being cut.
    if (const int needed = problem_->heightForWidth(problem_->width()); needed > problem_->height()) {
      // The label's minimum height only grows here, so a later short line keeps the taller dialog.
      problem_->setMinimumHeight(needed);
      problem_->window()->adjustSize();
    }
  } else if (problem_->property(kOwner).value<QObject*>() == this) {
    problem_->clear();
    problem_->setProperty(kOwner, QVariant());
  }
}

bool CheckedField::CheckNow() {
  if (std::optional<QString> shown = check_(text())) {
    // The text is set again only when the check changed it.
    if (*shown != text()) setText(*shown);
    ShowProblem(false);
    return true;
  }
  ShowProblem(true);
  // Back into the field once the focus change has finished.
  QTimer::singleShot(0, this, [this] {
    setFocus();
    selectAll();
  });
  return false;
}

void CheckedField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Losing focus to another window or a popup (such as the calendar menu) is not a real leaving of
  // the field, so no check runs.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  if (escape_ && QApplication::focusWidget() == escape_) return;
  // A closing dialog is hidden, so its fields are not checked on the way out.
  if (!window()->isVisible()) return;
  CheckNow();
}

CheckedField::Check TypedDateCheck(const AppContext& ctx) {
  // ctx is captured by reference and must outlive the returned check.
  return [&ctx](const QString& text) -> std::optional<QString> {
    std::optional<TypedDate> date = ReadTypedDate(text.toStdString(), ctx);
    if (!date) return std::nullopt;
    // The accepted text is the date's own text, which is how input typed as yyyy-mm-dd is shown in
    // the user's format.
    return QString::fromStdString(date->text);
  };
}

QString ExpectedDateText(const AppContext& ctx) {
  const std::string format = UserFormats(ctx).short_date;
  std::string words;
  for (size_t i = 0; i < format.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    size_t run = 1;
    while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == c) ++run;
    // For example, "dd/MM/yyyy" becomes "day/month/year". Separators and other letters are copied
    // as they stand.
    if (c == 'd' || c == 'm' || c == 'y')
      words += c == 'd' ? "day" : c == 'm' ? "month" : "year";
    else
      words.append(format, i, run);
    i += run;
  }
  QString text = QString("a date as %1 (%2)")
                     .arg(QString::fromStdString(words), QString::fromStdString(UserDateText(ctx.Today(), ctx)));
  // The second form is offered only when the user's format differs from the fixed one.
  if (format != FixedFormats().short_date) text += " or as yyyy-mm-dd";
  return text;
}

namespace {

// Empties the problem line whenever its dialog opens again.
class ClearOnShow : public QObject {
 public:
  // Parented to the label, so it is deleted with it. It watches the label's top-level window.
  ClearOnShow(QLabel* label, QWidget* dialog) : QObject(label), label_(label) { dialog->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) label_->clear();
    // Returns false, so the show event still reaches the dialog.
    return false;
  }

 private:
  QLabel* label_;
};

}  // namespace

QLabel* NewProblemLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  // parent must be non-null, because its window gets the filter.
  new ClearOnShow(label, parent->window());
  label->setObjectName("lblProblem");
  label->setWordWrap(true);
  label->setStyleSheet("color: #b00000");
  // Holds its line even when empty, so that a refusal does not move the buttons.
  label->setMinimumHeight(2 * label->fontMetrics().height());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

}  // namespace sm
