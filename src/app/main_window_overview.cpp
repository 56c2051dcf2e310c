// The overview page: reached from the site selector's first entry and the
// View menu; its findings lead to the report or chart that shows them.
#include <QComboBox>
#include <QTabWidget>
#include <cmath>

#include "app/main_window.h"
#include "app/overview_page.h"
#include "app/welcome_page.h"
#include "core/formats.h"
#include "core/text.h"

namespace sm {
namespace {

// Around a silence: the day before, the day of the last record, the day after.
constexpr int kSilenceDays = 3;

}  // namespace

int MainWindow::FirstSiteEntry() const { return reg_sites_.empty() ? 0 : 1; }

void MainWindow::ShowOverview() {
  ReleaseSite();
  PageControl1->hide();
  welcome_->hide();
  {
    QSignalBlocker block(SitesCombo);
    SitesCombo->setCurrentIndex(reg_sites_.empty() ? -1 : 0);
  }
  SetStatus({.message = "", .left = "", .right = "", .date = ""});
  overview_->show();
  if (!overview_->computed()) overview_->Compute();
}

void MainWindow::OpenFinding(const Finding& f) {
  auto registered = [&]() -> const TRegSite* {
    for (const auto& s : reg_sites_)
      if (IEquals(ProperCase(s->Name), f.site)) return s.get();
    return nullptr;
  };
  const TRegSite* reg = registered();
  if (!reg) {
    // Registered since the selector was filled (smtool, another window).
    FillSiteSelector();
    reg = registered();
  }
  // A site that cannot be opened has nothing more to show than its reason.
  if (!reg || reg->FolderMissing || !reg->HasSiteFile) {
    ShowStatusMessage(f.site + ": " + f.value);
    return;
  }
  if (f.kind == FindingKind::Silent) {
    const std::optional<TDateTime> last = TryStrToDateTime(f.value, FixedFormats());
    if (last) {
      ctx_.stored_status.view_end = std::trunc(*last) + kSilenceDays - 1;
      ctx_.stored_status.view_days = kSilenceDays;
      ctx_.stored_status.is_batch = false;
    }
  }
  if (!SelectSite(f.site) || !open_.site()) return;
  switch (f.kind) {
    case FindingKind::Low:
    case FindingKind::High:
      if (SelectAirspacePage(f.airspace)) ShowReportPage();
      break;
    case FindingKind::Silent: {
      // Opening the airspace may store a range of its own.
      const TDateTime end = ctx_.stored_status.view_end;
      const int days = ctx_.stored_status.view_days;
      if (!SelectAirspacePage(f.airspace) || !open_.airspace() || open_.airspace()->chart_view_list.empty()) break;
      ctx_.stored_status.view_end = end;
      ctx_.stored_status.view_days = days;
      ctx_.stored_status.is_batch = false;
      SelectChartPage(open_.airspace()->chart_view_list.front());
      break;
    }
    case FindingKind::Stale:
    case FindingKind::Unreadable:
      if (!f.airspace.empty()) SelectAirspacePage(f.airspace);
      break;
  }
}

}  // namespace sm
