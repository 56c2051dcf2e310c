// The Preferences' "Database" page: the fleet database's connection string,
// a Test button that tries it off the window's thread, and whether each
// download run is followed by a sync of the sites that brought data.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace sm {

class BackgroundTask;

class DatabasePage : public QWidget {
  Q_OBJECT
 public:
  explicit DatabasePage(QWidget* parent);
  ~DatabasePage() override;

  void Show(const std::string& url, bool sync_after_download);
  // Throws with the reason for a connection string that names a password.
  void Check() const;

  QLineEdit* edDatabaseURL = nullptr;
  QCheckBox* cbSyncAfterDownload = nullptr;
  QPushButton* buttTest = nullptr;
  QLabel* lblTestResult = nullptr;

 private:
  void TestClick();

  std::unique_ptr<BackgroundTask> test_;
};

}  // namespace sm
