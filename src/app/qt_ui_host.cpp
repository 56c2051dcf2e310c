/*
 * Answers the program's user-interface requests with Qt widgets and may be called from any thread.
 * Status, progress and busy changes are posted to the application object's thread without waiting,
 * while messages, input and check messages make a worker thread wait for the answer. When
 * unattended, no dialog is shown: the text goes to stderr and a fixed answer is returned. While no
 * status display is set, status and progress are dropped.
 */
#include "app/qt_ui_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QThread>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <cstdio>
#include <utility>

#include "app/on_thread.h"

namespace sm {
namespace {

QMessageBox::Icon IconFor(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::Plain: return QMessageBox::NoIcon;
  }
  // Reached only for a value outside the enumerators.
  return QMessageBox::NoIcon;
}

struct ButtonMap {
  unsigned ours;
  QMessageBox::StandardButton theirs;
  MessageAnswer answer;
};
constexpr ButtonMap kButtons[] = {
    {kButtonYes, QMessageBox::Yes, MessageAnswer::Yes},       {kButtonNo, QMessageBox::No, MessageAnswer::No},
    {kButtonOk, QMessageBox::Ok, MessageAnswer::Ok},          {kButtonCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
    {kButtonAbort, QMessageBox::Abort, MessageAnswer::Abort}, {kButtonRetry, QMessageBox::Retry, MessageAnswer::Retry},
    {kButtonIgnore, QMessageBox::Ignore, MessageAnswer::Ignore}, {kButtonHelp, QMessageBox::Help, MessageAnswer::Help},
};

// The application object lives on the thread that created QApplication, which is the one allowed
// to show widgets.
bool OnWindowThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Runs `show` on the window's thread: at once there, queued from elsewhere.
template <typename F>
void Show(F show) {
  OnThreadOf(QCoreApplication::instance(), std::move(show));
}

// Runs `ask` on the window's thread and gives its answer; from a worker the
// worker waits for it.
template <typename F>
auto Ask(F ask) -> decltype(ask()) {
  // On the window thread the call is made directly, since a blocking queued call to one's own
  // thread would deadlock.
  if (OnWindowThread()) return ask();
  decltype(ask()) answer{};
  // Capturing by reference works only because the caller waits until ask has run.
  QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace

void QtUiHost::ShowStatus(const std::string& text) {
  Show([this, text] {
    if (display_) display_->ShowStatusMessage(text);
  });
}

void QtUiHost::ShowProgress(int position, int max) {
  Show([this, position, max] {
    // Computed in long long so position times 100 cannot overflow int; for example, 3 of 4 gives
    // 75, and a max of 0 gives 0.
    if (display_) display_->ShowProgressPercent(max > 0 ? static_cast<int>(100LL * position / max) : 0);
  });
}

void QtUiHost::SetBusy(bool busy) {
  if (!OnWindowThread()) {
    // Re-posted without waiting, so busy_depth_ is only ever touched on the window thread.
    Show([this, busy] { SetBusy(busy); });
    return;
  }
  // Nested: only the outermost pair changes the cursor.
  if (busy) {
    // Two calls with true and one with false keep the wait cursor; a false at depth 0 is ignored.
    if (busy_depth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busy_depth_ > 0 && --busy_depth_ == 0) {
    QApplication::restoreOverrideCursor();
  }
}

MessageAnswer QtUiHost::ShowMessage(const std::string& text, MessageKind kind, unsigned buttons) {
  if (!OnWindowThread()) return Ask([&] { return ShowMessage(text, kind, buttons); });
  if (unattended_) {
    std::fprintf(stderr, "stallminder: %s\n", text.c_str());
    if (buttons & kButtonCancel) return MessageAnswer::Cancel;
    // Cancel is returned when offered, else No, else Ok; for example, Yes|No gives No.
    return (buttons & kButtonNo) ? MessageAnswer::No : MessageAnswer::Ok;
  }
  QMessageBox box(IconFor(kind), "Stallminder", QString::fromStdString(text), QMessageBox::NoButton,
                  QApplication::activeWindow());
  for (const ButtonMap& b : kButtons)
    if (buttons & b.ours) box.addButton(b.theirs);
  if (box.buttons().isEmpty()) box.addButton(QMessageBox::Ok);
  const int chosen = box.exec();
  for (const ButtonMap& b : kButtons)
    if (chosen == b.theirs) return b.answer;
  // A result missing from the table falls back to Cancel when offered, else Ok.
  return (buttons & kButtonCancel) ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

std::optional<std::string> QtUiHost::InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& value) {
  if (!OnWindowThread()) return Ask([&] { return InputBox(caption, prompt, value); });
  if (unattended_) return std::nullopt;
  bool ok = false;
  QString text = QInputDialog::getText(QApplication::activeWindow(), QString::fromStdString(caption),
                                       QString::fromStdString(prompt), QLineEdit::Normal,
                                       QString::fromStdString(value), &ok);
  // Only a cancelled dialog gives nothing; accepted empty text gives an empty string.
  if (!ok) return std::nullopt;
  return text.toStdString();
}

bool QtUiHost::ShowCheckMessage(const std::string& text, const std::string& check_caption, bool checked) {
  if (!OnWindowThread()) return Ask([&] { return ShowCheckMessage(text, check_caption, checked); });
  if (unattended_) {
    std::fprintf(stderr, "stallminder: %s\n", text.c_str());
    return checked;
  }
  QMessageBox box(QMessageBox::Information, "Stallminder Message", QString::fromStdString(text), QMessageBox::Ok,
                  QApplication::activeWindow());
  // setCheckBox gives the box ownership of the checkbox, so it is read before the box leaves
  // scope.
  auto* check = new QCheckBox(QString::fromStdString(check_caption));
  check->setChecked(checked);
  box.setCheckBox(check);
  box.exec();
  return check->isChecked();
}

bool QtUiHost::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), args);
}

}  // namespace sm
