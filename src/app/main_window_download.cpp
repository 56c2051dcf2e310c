// The main window's download commands: "Download data..." shows the site
// selection and runs the download in the download window; the open site is
// released for the run and opened again afterwards.
#include <QSignalBlocker>
#include <QComboBox>

#include "app/download_form.h"
#include "app/fleet_sync_runner.h"
#include "app/main_window.h"
#include "app/overview_page.h"
#include "app/select_download_sites_dialog.h"
#include "core/files.h"
#include "download/download_log.h"
#include "download/download_run.h"
#include "download/download_services.h"
#include "download/mn_ras.h"

namespace sm {
namespace {

constexpr const char* kOverviewOffer = "Open the overview to see what needs attention";

// The dial-up manager's states go to the download window during the run.
class DialUpStatusRoute {
 public:
  DialUpStatusRoute(TMNRas& ras, TDownloadRun& run) : ras_(ras) {
    ras_.OnStateChange = [&run](int, int state) {
      run.ShowProgress(std::nullopt, TMNRas::StateText(state), LogMode::Status);
    };
  }
  ~DialUpStatusRoute() { ras_.OnStateChange = nullptr; }
  DialUpStatusRoute(const DialUpStatusRoute&) = delete;
  DialUpStatusRoute& operator=(const DialUpStatusRoute&) = delete;

 private:
  TMNRas& ras_;
};

// Why a run failed, for the window to keep showing; empty when it went
// well or was cancelled.
std::string RunOutcome(TDownloadRun& run) {
  run.Run();
  if (run.Cancelled()) return {};
  if (!run.ServerReached() && !run.Problems().empty()) return "no download server answered.";
  std::string text;
  for (const std::string& problem : run.Problems()) text += "\n" + problem;
  return text.empty() ? text : "not up to date:" + text;
}

}  // namespace

void MainWindow::CreateDownloadServices() { ctx_.download = sm::CreateDownloadServices(ctx_); }

std::vector<TRegSite*> MainWindow::RegisteredSites() const {
  std::vector<TRegSite*> sites;
  for (const auto& s : reg_sites_) sites.push_back(s.get());
  return sites;
}

// Without a server there is nothing to choose sites for.
bool MainWindow::DownloadServerSet() {
  if (!DownloadHosts(ctx_.Section("Settings")).empty()) return true;
  ctx_.ui.ShowMessage(kNoDownloadServerMessage, MessageKind::Information, kButtonOk);
  return false;
}

void MainWindow::FileDownload1Execute() {
  if (!DownloadServerSet()) return;
  TSelectDownloadSitesDlg dialog(this, ctx_.ui);
  if (dialog.Execute(RegisteredSites()) == QDialog::Accepted) DownloadData1Click();
}

void MainWindow::DownloadData1Click() {
  Guarded([this] {
    if (!DownloadServerSet()) return;
    const bool overview_shown = overview_->isVisible();
    const std::string remembered = overview_shown ? std::string() : SitesCombo->currentText().toStdString();
    overview_->Stop();  // it would read the folders the run writes
    busy_ = true;
    ReleaseSite();
    {
      QSignalBlocker block(SitesCombo);
      SitesCombo->setCurrentIndex(-1);
    }
    busy_ = false;
    repaint();
    bool update_started = false;
    bool overview_taken = false;
    {
      DownloadLog log(ctx_);
      TDownloadForm form(this, (ctx_.startup.diag & 1) != 0);
      DownloadServices& services = *ctx_.download;
      TDownloadRun run(ctx_, *ctx_.http, log, form, RegisteredSites(), *services.secure, services.ras.get());
      DialUpStatusRoute route(*services.ras, run);
      // Whoever follows several sites sees next what needs attention.
      if (reg_sites_.size() > 1 && ctx_.ui.Attended()) form.OfferOverview(kOverviewOffer);
      form.Execute([&] { return RunOutcome(run); }, [&] { run.Cancel(); });
      update_started = run.UpdateStarted();
      overview_taken = form.overview_taken();
    }
    if (update_started) {
      close();
      return;
    }
    std::vector<std::string> brought_data;
    for (const auto& site : reg_sites_)
      if (site->DataFilesDownloaded > 0) brought_data.push_back(site->Name);
    // The run may have brought the template and whole sites: the list and
    // the template are read again, so a first download opens at once.
    const std::string template_path = ctx_.folders.main_log_dir + "smt.dat";
    ctx_.global_template = FileExists(template_path) ? std::make_unique<IniFile>(template_path) : nullptr;
    FillSiteSelector();
    const bool overview_computed = overview_->computed();
    if (overview_taken || overview_shown) {
      overview_->Compute();
      ShowOverview();
    } else {
      if (overview_computed) overview_->Compute();
      if (!remembered.empty())
        SelectSite(remembered);
      else if (reg_sites_.size() == 1)
        SitesCombo->setCurrentIndex(FirstSiteEntry());
    }
    fleet_sync_->SyncAfterDownload(brought_data);
  });
}

}  // namespace sm
