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
    if (index.isValid()) emit FolderChosen(folders_->filePath(index));
  });
}

bool FolderTree::ShowFolder(const std::string& folder) {
  const QModelIndex index = folders_->index(QString::fromStdString(folder));
  if (!index.isValid()) return false;
  QSignalBlocker block(selectionModel());
  setCurrentIndex(index);
  scrollTo(index);
  return true;
}

}  // namespace sm
