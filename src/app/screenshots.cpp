/*
 * Saves PNG images of the main window into a folder. With no site open it saves one image, named
 * for whether the welcome page shows. Otherwise it saves the site page, then, for each airspace
 * whose page can be selected, its report page and its first listed chart. Each image is grabbed
 * after events are processed and the window's idle update has run. Returns the written paths in
 * order; a write that fails throws.
 */
#include "app/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "airspace/airspace.h"
#include "airspace/model.h"
#include "app/airspace_area.h"
#include "app/main_window.h"
#include "app/report_grid.h"
#include "app/welcome_page.h"
#include "core/files.h"

namespace sm {
namespace {

std::string SafeFileName(std::string name) {
  for (char& c : name)
    if (c == '/' || c == ' ' || c == '\\') c = '_';
  return name;
}

std::string Grab(MainWindow& window, const std::string& folder, const std::string& name) {
  // Events are processed before and after IdleUpdate, so both pending layout and what IdleUpdate
  // changes are painted before the grab.
  QApplication::processEvents();
  window.IdleUpdate();
  QApplication::processEvents();
  std::string path = folder + "/" + name;
  if (!window.grab().save(QString::fromStdString(path), "PNG")) throw std::runtime_error("Cannot write " + path);
  return path;
}

}  // namespace

std::vector<std::string> SaveScreenshots(MainWindow& window, const std::string& folder) {
  // Nested folders are created as needed.
  QDir().mkpath(QString::fromStdString(folder));
  std::vector<std::string> files;
  TSite* site = window.site();
  if (!site) {
    window.IdleUpdate();
    const bool welcome = window.welcome_page() && !window.welcome_page()->isHidden();
    files.push_back(Grab(window, folder, welcome ? "welcome.png" : "no-site.png"));
    return files;
  }
  window.page_area()->setCurrentIndex(0);
  files.push_back(Grab(window, folder, "site.png"));
  std::vector<std::string> models = ListFiles(site->model_folder, "*.mdl");
  for (const auto& airspace : site->airspaces) {
    if (!window.SelectAirspacePage(airspace->name)) continue;
    window.ShowReportPage();
    // An airspace with no model loaded gets the first .mdl file in the list; the grid then shows
    // model values and is widened to fit them.
    if (!models.empty() && !airspace->model_loaded) {
      ImportModel(*airspace, models.front());
      window.grid().report().SetShowModel(true);
      window.grid().report().Refresh();
      window.grid().WidenForModelValues();
    }
    files.push_back(Grab(window, folder, SafeFileName(airspace->name) + "-report.png"));
    if (!airspace->chart_view_list.empty() && window.SelectChartPage(airspace->chart_view_list.front()))
      files.push_back(Grab(window, folder, SafeFileName(airspace->name) + "-chart.png"));
  }

  return files;
}

}  // namespace sm
