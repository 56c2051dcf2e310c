// A tree of the machine's folders (folders only) that can be moved to a
// folder by path and tells which folder the user chose.
#pragma once

#include <QTreeView>
#include <string>

class QFileSystemModel;

namespace sm {

class FolderTree : public QTreeView {
  Q_OBJECT
 public:
  explicit FolderTree(QWidget* parent);
  // Shows and selects the folder without reporting it as chosen; false when
  // the tree cannot show it.
  bool ShowFolder(const std::string& folder);

 signals:
  void FolderChosen(const QString& folder);

 private:
  bool Select(const std::string& folder);

  QFileSystemModel* folders_;
  std::string shown_;  // the folder to show while the tree still loads it
};

}  // namespace sm
