// "Preferences": the user's settings on five pages (General, Charts,
// Download, Database, Misc). Saving runs through SavePreferences.
#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "app/airspace_dialogs.h"
#include "core/preferences.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace sm {

class DatabasePage;
class FolderTree;

class TPrefsDlg : public QDialog {
  Q_OBJECT
 public:
  TPrefsDlg(AppContext& ctx, HelpCallback help, QWidget* parent);

  // The dial-up connections the machine knows; none keeps "Use Connection"
  // unavailable.
  void SetConnections(std::vector<std::string> names) { connections_ = std::move(names); }
  // Loads the controls from the settings and shows the General page.
  void Load();
  // What the controls hold now.
  Preferences Values() const;
  bool log_time_changed() const { return log_time_changed_; }
  // Saves the controls (the dialog's OK without the dialog).
  void Save();

  QTabWidget* pages = nullptr;
  QLineEdit* edMainLogDir = nullptr;
  FolderTree* stvFolders = nullptr;
  QCheckBox* cbUseLogTime = nullptr;
  QLineEdit* edOffset = nullptr;
  QCheckBox* cbCrossHair = nullptr;
  QLineEdit* edLeft = nullptr;
  QLineEdit* edTop = nullptr;
  QLineEdit* edRight = nullptr;
  QLineEdit* edBottom = nullptr;
  QComboBox* cbxOrientation = nullptr;
  QCheckBox* cbUseConnection = nullptr;
  QComboBox* cbxConnections = nullptr;
  QSpinBox* spinTimeout = nullptr;
  QSpinBox* spinRetries = nullptr;
  QLineEdit* edProxyServer = nullptr;
  QLineEdit* edProxyPort = nullptr;
  QCheckBox* cbProxyAuth = nullptr;
  QLineEdit* edProxyUser = nullptr;
  QLineEdit* edProxyPwd = nullptr;
  QLineEdit* edServer = nullptr;
  QLineEdit* edFallbackServers = nullptr;
  QLineEdit* edReportURL = nullptr;
  DatabasePage* database = nullptr;
  QCheckBox* cbISO = nullptr;
  QComboBox* cbxMenuStyle = nullptr;
  QWidget* NodaxPanel = nullptr;
  QLineEdit* edNodaxExe = nullptr;

  void accept() override;

 private:
  QWidget* GeneralPage();
  QWidget* ChartsPage();
  QWidget* DownloadPage();
  QWidget* MiscPage();
  void ChooseNodaxExe();
  void UpdateEnabling();
  // The offset field's whole number of hours, -23 to 23; nothing for
  // anything else.
  std::optional<int> OffsetTyped() const;

  AppContext& ctx_;
  HelpCallback help_;
  std::vector<std::string> connections_;
  bool log_time_changed_ = false;
};

}  // namespace sm
