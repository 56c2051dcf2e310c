#include "app/folder_tree.h"

#include <QFileSystemModel>
#include <QHeaderView>

namespace sm {

FolderTree::FolderTree(QWidget* parent) : QTreeView(parent), folders_(new QFileSystemModel(this)) {
  folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  folders_->setRootPath("/");
  setModel(folders_);
  for (int column = 1; column < folders_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (!index.isValid()) return;
    shown_.clear();  // the user's choice wins over a folder still loading
    emit FolderChosen(folders_->filePath(index));
  });
  // The model reads folders as they are opened: a deep folder is reached
  // once its parents have loaded.
  connect(folders_, &QFileSystemModel::directoryLoaded, this, [this] {
    if (!shown_.empty() && Select(shown_)) shown_.clear();
  });
}

bool FolderTree::Select(const std::string& folder) {
  const QModelIndex index = folders_->index(QString::fromStdString(folder));
  if (!index.isValid()) return false;
  QSignalBlocker block(selectionModel());
  setCurrentIndex(index);
  scrollTo(index);
  return true;
}

bool FolderTree::ShowFolder(const std::string& folder) {
  shown_ = folder;
  if (!Select(folder)) return false;
  shown_.clear();
  return true;
}

}  // namespace sm
