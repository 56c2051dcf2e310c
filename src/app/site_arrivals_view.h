// The site page's list of what arrived: when the site's data was last
// downloaded and when each airspace last logged.
#pragma once

#include <QGroupBox>
#include <QString>
#include <vector>

class QLabel;
class QTreeWidget;

namespace sm {

class SiteArrivalsView : public QGroupBox {
 public:
  struct Row {
    QString airspace;
    QString last_record;
    QString age;
  };
  explicit SiteArrivalsView(QWidget* parent);

  void Show(const QString& download_line, const std::vector<Row>& rows);

  QLabel* download_line() const { return download_; }
  QTreeWidget* list() const { return list_; }

 private:
  QLabel* download_ = nullptr;
  QTreeWidget* list_ = nullptr;
};

}  // namespace sm
