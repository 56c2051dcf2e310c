/*
 * Maps help context numbers to page file names and shows the chosen page in a parentless window
 * whose text browser searches the help folder. HelpFolder joins the program folder with a relative
 * path, so the program folder must end with a slash.
 */
#include "app/help_window.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace sm {

// For "/opt/sm/bin/" the result is "/opt/sm/bin/../share/stallminder/help/".
std::string HelpFolder(const std::string& program_folder) { return program_folder + "../share/stallminder/help/"; }

std::string HelpPageFor(int context) {
  switch (context) {
    case kHelpIndexContext: return "help-index.html";
    case 9: return "chart-view.html";
    // Contexts 11, 17 and 18 all open the preferences page.
    case 11:
    case 17:
    case 18: return "preferences.html";
    case 19: return "add-remove-sites.html";
    case 13: return "main-logging-directory.html";
    case 14: return "properties-editor.html";
    case 15: return "edit-current-batch.html";
    case 16: return "save-data.html";
    default: return "index.html";
  }
}

HelpWindow::HelpWindow(std::string folder) : QDialog(nullptr), folder_(std::move(folder)) {
  setWindowTitle("Stallminder Help");
  auto* layout = new QVBoxLayout(this);
  browser_ = new QTextBrowser(this);
  browser_->setOpenLinks(true);
  browser_->setSearchPaths({QString::fromStdString(folder_)});
  layout->addWidget(browser_);
  resize(640, 520);
}

void HelpWindow::ShowContext(int context) {
  // Context 19 with folder F opens F + "add-remove-sites.html"; the window is then raised and
  // activated even if it is already open.
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(folder_ + HelpPageFor(context))));
  show();
  raise();
  activateWindow();
}

}  // namespace sm
