// The main window's status bar: the message (with the hints that stand over
// it while a menu or a button shows one), the chart's start and end fields
// with their buttons, the read-outs under the cross-hair and the progress
// of long work.
#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/app_context.h"
#include "plot/status_update.h"

class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace sm {

class WindowStatusBar {
 public:
  // Fills `bar` (the window owns it and the widgets made on it).
  WindowStatusBar(QStatusBar* bar, AppContext& ctx);

  // The fields an update names; "-" and negative dates leave theirs.
  void Set(const StatusUpdate& update);
  void ShowMessage(const std::string& text);
  void SetProgress(int percent);
  // A hint stands over the message until an empty one (or a new message)
  // ends it.
  void ShowHint(const QString& tip);
  void EndHint();
  // The date fields in the user's date format, sized for it.
  void ShowDatesInUserFormat();

  QLabel* message = nullptr;
  QPushButton* start_button = nullptr;
  QDateEdit* start_field = nullptr;
  QPushButton* end_button = nullptr;
  QDateEdit* end_field = nullptr;
  QLabel* date = nullptr;
  QLabel* left = nullptr;
  QLabel* right = nullptr;
  QProgressBar* progress = nullptr;

 private:
  AppContext& ctx_;
  std::optional<QString> message_under_hint_;
};

}  // namespace sm
