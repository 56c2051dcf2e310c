// The download window "Stallminder Data Download": the current step, the
// HTTP line (with download diagnostics), a status bar with the status text,
// the transfer's progress bar and the elapsed time, a strip of squares that
// shows activity, and Cancel. The run starts on a thread of its own as soon
// as the window is shown, so the window keeps painting and Cancel answers at
// once; the window closes itself when the run is over, unless it failed:
// then it tells why and stays until the user closes it.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <string>

#include "download/download_view.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace sm {

// The activity indicator: hollow squares 20 pixels apart behind one filled
// square, blue while a transfer is on, green otherwise.
class SpotStrip : public QWidget {
 public:
  explicit SpotStrip(QWidget* parent);
  void Advance(bool transferring);
  void Reset();
  int SpotPos() const { return spot_pos_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int spot_pos_ = -10;
  std::vector<int> hollow_;
  bool transferring_ = false;
};

class TDownloadForm : public QDialog, public DownloadView {
 public:
  // `http_diagnostics`: the HTTP line shows (Diag bit 1).
  TDownloadForm(QWidget* parent, bool http_diagnostics);

  // Shows the window modally and runs `run` on a thread of its own once it
  // is shown; `cancel` is what Cancel (or Escape) does, on the window's
  // thread. `run` answers why it failed (empty when it did not); what it
  // throws counts as such a reason. The window stays until the run has
  // ended. A failed run's reason stays in the window, whose Cancel becomes
  // Close. True when the run went well.
  bool Execute(const std::function<std::string()>& run, const std::function<void()>& cancel);

  // After a run that goes well the window stays, `line` its last line,
  // with a button that closes it for the overview; none: it closes itself.
  void OfferOverview(const std::string& line) { offer_ = line; }
  bool overview_taken() const { return overview_taken_; }

  // DownloadView: from any thread; a call from the run's thread is queued to
  // the window's.
  void ShowMessage(const std::string& text) override;
  void ShowStatus(const std::string& text) override;
  void ShowHttpStatus(const std::string& text) override;
  void ShowTransfer(bool active) override;
  void ShowTransferSize(int64_t expected_bytes) override;
  void ShowTransferred(int64_t bytes) override;
  void StartActivity() override;
  void StartElapsedTime() override;
  void StopTimers() override;

  // For the tests.
  QLabel* SiteLbl = nullptr;
  QLabel* lblHTTP = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* OverviewBtn = nullptr;
  SpotStrip* lblSpots = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel2 = nullptr;
  QTimer Timer1, Timer2;

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void RunEnded(const std::string& failure);
  void CancelBtnClick();
  void ShowElapsed();
  void ShowFailure(const std::string& reason);
  void ShowOffer();

  std::function<void()> cancel_;
  QElapsedTimer timer_start_;
  bool transferring_ = false;
  bool running_ = false;
  bool cancelled_ = false;
  bool failed_ = false;
  std::string offer_;
  bool offering_ = false;
  bool overview_taken_ = false;
};

}  // namespace sm
