// The welcome page of a first start and its three ways to data.
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <algorithm>

#include "app/main_window.h"
#include "app/overview_page.h"
#include "app/welcome_page.h"
#include "core/files.h"
#include "core/text.h"
#include "demo/demo_site.h"
#include "download/download_run.h"
#include "site/site_registration.h"

namespace sm {
namespace {

constexpr const char* kDemoSite = "Demo1";
constexpr int kPreferencesDownloadPage = 2;

}  // namespace

// Openable means the site file exists and the folder is present, the first two checks
// OpenChosenSite makes.
bool MainWindow::AnySiteOpenable() const {
  return std::any_of(reg_sites_.begin(), reg_sites_.end(),
                     [](const auto& s) { return s->HasSiteFile && !s->FolderMissing; });
}

void MainWindow::UpdateWelcome() {
  // The welcome page appears only when no site, site tabs or overview are showing and no site
  // could open; SM3Label shows whenever it does not.
  const bool welcome = !open_.site() && PageControl1->isHidden() && overview_->isHidden() && !AnySiteOpenable();
  if (welcome == !welcome_->isHidden()) return;
  welcome_->setVisible(welcome);
  SM3Label->setVisible(!welcome);
}

void MainWindow::OpenDemoFarm() {
  Guarded([this] {
    const std::string folder = ctx_.folders.main_log_dir + kDemoSite;
    // The demo data is generated only when its site.ini is missing, with yesterday as its last
    // day.
    if (!FileExists(folder + "/site.ini")) {
      ShowStatusMessage("Making the demonstration farm...");
      BusyScope busy(ctx_.ui);
      demo::DemoOptions options;
      options.main_dir = ctx_.folders.main_log_dir;
      options.site_name = kDemoSite;
      options.end_day = static_cast<int64_t>(ctx_.Today()) - 1;
      demo::GenerateDemoSite(options);
    }
    if (!IsSiteRegistered(ctx_, kDemoSite)) RegisterSite(ctx_, folder);
    FillSiteSelector();
    // Selecting it through the refilled selector opens it.
    SelectSite(kDemoSite);
  });
}

void MainWindow::WelcomeDownload() {
  // Without a server the Download page of the preferences asks for one.
  if (DownloadHosts(ctx_.Section("Settings")).empty()) {
    PreferencesCommand(kPreferencesDownloadPage);
    // The preferences may be closed without a server being added; the download then does not
    // start.
    if (DownloadHosts(ctx_.Section("Settings")).empty()) return;
  }
  FileDownload1Execute();
}

}  // namespace sm
