/*
 * Lays out and updates the status bar. The message stretches at the left, and the date buttons and
 * fields, the date and value read-outs and the progress bar stay fixed at the right. Set applies a
 * StatusUpdate field by field. ShowHint and EndHint lay a hint over the message and keep the
 * replaced text in message_under_hint_. Any new message drops that saved text, so a later EndHint
 * cannot bring back an outdated message.
 */
#include "app/window_status_bar.h"

#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

#include "app/airspace_commands.h"
#include "app/qt_dates.h"

namespace sm {

WindowStatusBar::WindowStatusBar(QStatusBar* bar, AppContext& ctx) : ctx_(ctx) {
  bar->setObjectName("StatusBar");
  message = new QLabel(bar);
  message->setObjectName("StatusMsg");
  message->setMinimumWidth(200);
  start_button = new QPushButton("Start", bar);
  start_field = new QDateEdit(bar);
  end_button = new QPushButton("End", bar);
  end_field = new QDateEdit(bar);
  // Both date fields and both buttons start disabled.
  for (QDateEdit* d : {start_field, end_field}) {
    d->setCalendarPopup(true);
    d->setEnabled(false);
  }
  ShowDatesInUserFormat();
  start_button->setEnabled(false);
  end_button->setEnabled(false);
  date = new QLabel(bar);
  left = new QLabel(bar);
  right = new QLabel(bar);
  // Fixed widths: a read-out appearing must not move the date fields.
  const QFontMetrics metrics(date->font());
  // The widths are measured in the label font on sample texts as wide as the widest expected
  // read-outs.
  date->setFixedWidth(metrics.horizontalAdvance("2026-12-31 23:45(Day 9999) "));
  for (QLabel* value : {left, right}) value->setFixedWidth(metrics.horizontalAdvance("-99999.99 m3/h   "));
  progress = new QProgressBar(bar);
  progress->setRange(0, 100);
  progress->setValue(0);
  progress->setMaximumWidth(120);
  progress->setTextVisible(false);
  bar->addWidget(message, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{start_button, start_field, end_button, end_field, date, left,
                                                    right, progress})
    bar->addPermanentWidget(w);
}

void WindowStatusBar::ShowDatesInUserFormat() {
  // As wide as the format's longest date needs in the font and scale in
  // use, and no wider: fixed, so a read-out appearing moves nothing.
  for (QDateEdit* d : {start_field, end_field}) {
    d->setDisplayFormat(QtDateFormat(UserFormats(ctx_)));
    d->setMinimumWidth(0);
    d->setMaximumWidth(QWIDGETSIZE_MAX);
    // The old fixed width is released first, then the width is fixed again from the size hint for
    // the current format.
    d->setFixedWidth(d->sizeHint().width());
  }
}

void WindowStatusBar::Set(const StatusUpdate& u) {
  auto put = [](QLabel* label, const std::string& text) {
    if (text != "-") label->setText(QString::fromStdString(text));
  };
  // A real message discards the text saved under a hint, so EndHint will not overwrite this new
  // message.
  if (u.message != "-") message_under_hint_.reset();  // a new message ends the hint
  put(message, u.message);
  put(left, u.left);
  put(right, u.right);
  put(date, u.date);
  // A non-negative date_time replaces u.date with the user's date and short time.
  if (u.date_time >= 0) {
    const FormatSettings& f = ctx_.DisplayFormats();
    date->setText(QString::fromStdString(DateToStr(u.date_time, f) + " " + FormatDateTime(f.short_time, u.date_time, f)));
  }
  for (auto [field, value] : {std::pair{start_field, u.start}, std::pair{end_field, u.end}}) {
    if (value < 0) continue;
    // The blocker keeps the field from emitting its change signal while an update, not the user,
    // sets the date.
    QSignalBlocker block(field);
    field->setDate(ToQDate(value));
  }
}

void WindowStatusBar::ShowMessage(const std::string& text) {
  message_under_hint_.reset();
  message->setText(QString::fromStdString(text));
}

// Out-of-range values are clamped, e.g. 130 shows as 100 and -5 as 0.
void WindowStatusBar::SetProgress(int percent) { progress->setValue(std::clamp(percent, 0, 100)); }

void WindowStatusBar::ShowHint(const QString& tip) {
  if (tip.isEmpty()) return EndHint();
  // Only the first of consecutive hints saves the message, so EndHint restores the message rather
  // than an earlier hint.
  if (!message_under_hint_) message_under_hint_ = message->text();
  message->setText(tip);
}

void WindowStatusBar::EndHint() {
  if (!message_under_hint_) return;
  message->setText(*message_under_hint_);
  message_under_hint_.reset();
}

}  // namespace sm
