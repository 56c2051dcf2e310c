// "FrmI2S": the number draw's window. It reads every registered site's data
// into the 49 balls and shows the first six numbers as they change.
#pragma once

#include <QDialog>
#include <array>

#include "charts/number_draw.h"
#include "core/app_context.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace sm {

class TFrmI2S : public QDialog, private DrawObserver {
  Q_OBJECT
 public:
  TFrmI2S(AppContext& ctx, QWidget* parent);
  ~TFrmI2S() override;

  // Starts a draw and returns when it ends; pressed while drawing, stops it.
  void buttGoClick();
  bool IsRunning() const { return running_; }

  QLabel* lblSite;
  QLabel* lblNums;
  QPushButton* buttGo;
  QProgressBar* pbSite;
  QWidget* pnlEd;
  std::array<QLineEdit*, 6> edNums{};

 protected:
  // A running draw holds the window open: Stop first, then close.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void StartDraw();
  void ShowNumbers(const std::string& numbers) override;
  void ShowSite(const std::string& name) override;
  void StartDays(int days) override;
  void ShowDay(int days_read) override;
  void LetMessagesRun() override;
  bool Running() const override { return running_; }
  void LayOutNumberBoxes();

  AppContext& ctx_;
  bool running_ = false;
};

}  // namespace sm
