// The in-program help window: the page of docs/help behind a help context
// number, shown in a text browser.
#pragma once

#include <QDialog>
#include <string>

class QTextBrowser;

namespace sm {

// The help folder, share/stallminder/help beside the program's folder: the
// build tree holds a copy where an installation has it.
std::string HelpFolder(const std::string& program_folder);
// The help index: every page of the help by title.
inline constexpr int kHelpIndexContext = 2;

// The page for a context number; the contents page for unknown numbers.
std::string HelpPageFor(int context);

class HelpWindow : public QDialog {
  Q_OBJECT
 public:
  // A window of its own, with no parent: the program's dialogs block only
  // the main window, so the help stays usable over any of them.
  explicit HelpWindow(std::string folder);
  void ShowContext(int context);
  QTextBrowser* browser() const { return browser_; }

 private:
  std::string folder_;
  QTextBrowser* browser_;
};

}  // namespace sm
