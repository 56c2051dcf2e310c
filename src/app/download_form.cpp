/*
 * Shows a download run in a modal window. Execute resets the window, starts the run on a
 * BackgroundTask after the event loop begins, and returns false only if the run failed. The run
 * reports through the Show and Start setters, which hand their widget changes to OnThreadOf with
 * the form as target. RunEnded then accepts, offers the overview, or leaves the failure on screen.
 * While the run goes on, Cancel, Escape and closing the window all call the cancel callback, and
 * the window stays until the run ends.
 */
#include "app/download_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <exception>

#include "app/background_task.h"
#include "app/on_thread.h"

namespace sm {
namespace {

// The side of each square spot in pixels, and the distance between spots.
constexpr int kSpotSize = 10;
constexpr int kSpotStep = 20;

std::string ReasonOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    // The exception's message becomes the failure text.
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

SpotStrip::SpotStrip(QWidget* parent) : QWidget(parent) { setFixedHeight(16); }

void SpotStrip::Reset() {
  // A negative position means no spot yet, so the next Advance places the first one.
  spot_pos_ = -10;
  hollow_.clear();
  update();
}

void SpotStrip::Advance(bool transferring) {
  // Each old position is left behind as a hollow square.
  if (spot_pos_ >= 0) hollow_.push_back(spot_pos_);
  // Wraps when the next spot would come within 40 px of the edge. On a 100-wide strip, the spot
  // goes 10, 30, 50, 70; then 70 + 40 > 100, so the hollows are cleared and it starts at 10 again.
  if (spot_pos_ < 0 || spot_pos_ + 40 > width()) {
    hollow_.clear();
    spot_pos_ = 10;
  } else {
    spot_pos_ += kSpotStep;
  }
  transferring_ = transferring;
  update();
}

void SpotStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Centred vertically: on the fixed 16-px strip, top is 3.
  const int top = (height() - kSpotSize) / 2;
  painter.setPen(Qt::black);
  painter.setBrush(palette().window());
  for (int x : hollow_) painter.drawRect(x, top, kSpotSize, kSpotSize);
  if (spot_pos_ >= 0) {
    // Blue while bytes are moving, green otherwise.
    painter.setBrush(transferring_ ? Qt::blue : Qt::green);
    painter.drawRect(spot_pos_, top, kSpotSize, kSpotSize);
  }
}

TDownloadForm::TDownloadForm(QWidget* parent, bool http_diagnostics) : QDialog(parent) {
  setObjectName("DownloadForm");
  setWindowTitle("Stallminder Data Download");
  SiteLbl = new QLabel(this);
  QFont bold = SiteLbl->font();
  bold.setBold(true);
  SiteLbl->setFont(bold);
  lblHTTP = new QLabel(this);
  // The HTTP line is shown only when diagnostics were asked for.
  lblHTTP->setVisible(http_diagnostics);
  CancelBtn = new QPushButton("Cancel", this);
  OverviewBtn = new QPushButton("Overview", this);
  OverviewBtn->hide();
  lblSpots = new SpotStrip(this);
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  StatusPanel0 = new QLabel(this);
  StatusPanel0->setFixedWidth(250);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setFixedWidth(150);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setVisible(false);
  StatusPanel2 = new QLabel(this);
  StatusPanel2->setFixedWidth(50);
  StatusPanel2->setAlignment(Qt::AlignCenter);
  StatusBar1->addWidget(StatusPanel0);
  StatusBar1->addWidget(ProgressBar1);
  StatusBar1->addPermanentWidget(StatusPanel2);

  auto* top = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  labels->addWidget(SiteLbl);
  labels->addWidget(lblHTTP);
  top->addLayout(labels, 1);
  top->addWidget(OverviewBtn, 0, Qt::AlignTop);
  top->addWidget(CancelBtn, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addStretch(1);
  layout->addWidget(lblSpots);
  layout->addWidget(StatusBar1);
  layout->setContentsMargins(8, 8, 8, 0);
  resize(589, 111);

  // Timer1 ticks the elapsed time each second. Timer2 moves the spot every 250 ms.
  Timer1.setInterval(1000);
  Timer2.setInterval(250);
  connect(&Timer1, &QTimer::timeout, this, [this] { ShowElapsed(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { lblSpots->Advance(transferring_); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  connect(OverviewBtn, &QPushButton::clicked, this, [this] {
    // The flag lets the caller tell the overview choice from a plain close.
    overview_taken_ = true;
    accept();
  });
}

bool TDownloadForm::Execute(const std::function<std::string()>& run, const std::function<void()>& cancel) {
  // Every flag is reset so the same form can run again.
  cancel_ = cancel;
  cancelled_ = false;
  failed_ = false;
  offering_ = false;
  overview_taken_ = false;
  OverviewBtn->hide();
  CancelBtn->setText("Cancel");
  SiteLbl->clear();
  lblHTTP->clear();
  StatusPanel2->clear();
  lblSpots->Reset();
  // The run starts once the window shows, on a thread of its own; its end
  // comes back here through a queued call.
  BackgroundTask task;
  std::string failure;
  running_ = true;
  // The run is started from the event loop that exec is about to enter, so the window is showing
  // first. task and failure live on this stack frame, which outlives exec.
  QTimer::singleShot(0, this, [&] {
    task.Start([&](const BackgroundTask::Control&) { failure = run(); },
               [&](std::exception_ptr error) {
                 // An exception from the run takes the place of its returned text.
                 if (error) failure = ReasonOf(error);
                 RunEnded(failure);
               });
  });
  exec();
  // Only a window closed from outside ends before the run; the run is then
  // cancelled and waited for, as it uses what the caller owns.
  if (task.Running() && cancel_) cancel_();
  // Cleared so that no later click reaches the caller's cancel callback.
  cancel_ = nullptr;
  // A cancelled run that did not fail still counts as success.
  return !failed_;
}

void TDownloadForm::RunEnded(const std::string& failure) {
  running_ = false;
  StopTimers();
  // The offer is shown only after an unfailed run that was not cancelled and left offer text. Any
  // other unfailed run closes the window.
  if (failure.empty() && !offer_.empty() && !cancelled_)
    ShowOffer();
  else if (failure.empty())
    accept();
  else
    ShowFailure(failure);
}

// Escape and the window's close button are Cancel while the run goes on:
// the window goes once the run has unwound, never before.
void TDownloadForm::reject() {
  // While running, this only asks for a cancel. RunEnded closes the window later.
  if (running_)
    CancelBtnClick();
  else
    QDialog::reject();
}

void TDownloadForm::closeEvent(QCloseEvent* event) {
  if (!running_) return QDialog::closeEvent(event);
  // The close is refused while the run goes on.
  event->ignore();
  CancelBtnClick();
}

// The reason stays in the window until the user has read it.
void TDownloadForm::ShowFailure(const std::string& reason) {
  // Marked first, so the Close button accepts and Execute returns false.
  failed_ = true;
  SiteLbl->setWordWrap(true);
  SiteLbl->setText(QString::fromStdString("Download failed: " + reason));
  StatusPanel0->setText("Download failed");
  ProgressBar1->setVisible(false);
  CancelBtn->setText("Close");
  adjustSize();
}

void TDownloadForm::ShowOffer() {
  offering_ = true;
  SiteLbl->setText(QString::fromStdString(offer_));
  ProgressBar1->setVisible(false);
  OverviewBtn->show();
  // Made the default button, so Enter takes the overview.
  OverviewBtn->setDefault(true);
  CancelBtn->setText("Close");
}

void TDownloadForm::CancelBtnClick() {
  // After a failure or an offer, the button reads Close and ends the dialog.
  if (failed_ || offering_) {
    accept();
    return;
  }
  // Only the first Cancel reaches the callback.
  if (cancelled_) return;
  cancelled_ = true;
  if (cancel_) cancel_();
  // The window goes once the run has unwound.
}

void TDownloadForm::ShowMessage(const std::string& text) {
  // text is captured by value, so the lambda keeps its own copy when it runs later.
  OnThreadOf(this, [this, text] { SiteLbl->setText(QString::fromStdString(text)); });
}

void TDownloadForm::ShowStatus(const std::string& text) {
  OnThreadOf(this, [this, text] { StatusPanel0->setText(QString::fromStdString(text)); });
}

void TDownloadForm::ShowHttpStatus(const std::string& text) {
  OnThreadOf(this, [this, text] { lblHTTP->setText(QString::fromStdString(text)); });
}

void TDownloadForm::ShowTransfer(bool active) {
  OnThreadOf(this, [this, active] {
    // Read by Timer2's handler to colour the spot.
    transferring_ = active;
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(active);
  });
}

void TDownloadForm::ShowTransferSize(int64_t expected_bytes) {
  OnThreadOf(this, [this, expected_bytes] {
    // Clamped to 0..2^30 so it fits an int. A 3 GB transfer shows a maximum of 1073741824.
    ProgressBar1->setMaximum(static_cast<int>(std::clamp<int64_t>(expected_bytes, 0, 1 << 30)));
  });
}

void TDownloadForm::ShowTransferred(int64_t bytes) {
  OnThreadOf(this, [this, bytes] {
    // Capped at the bar's maximum, so a transfer larger than announced stays full.
    ProgressBar1->setValue(static_cast<int>(std::min<int64_t>(bytes, ProgressBar1->maximum())));
  });
}

void TDownloadForm::StartActivity() {
  OnThreadOf(this, [this] { Timer2.start(); });
}

void TDownloadForm::StartElapsedTime() {
  OnThreadOf(this, [this] {
    timer_start_.start();
    Timer1.start();
  });
}

void TDownloadForm::StopTimers() {
  OnThreadOf(this, [this] {
    Timer1.stop();
    Timer2.stop();
  });
}

// Minutes and seconds; whole hours are not shown.
void TDownloadForm::ShowElapsed() {
  const qint64 seconds = timer_start_.isValid() ? timer_start_.elapsed() / 1000 : 0;
  // For example, 3725 s shows as 02:05.
  StatusPanel2->setText(QString("%1:%2").arg(seconds / 60 % 60, 2, 10, QChar('0')).arg(seconds % 60, 2, 10, QChar('0')));
}

}  // namespace sm
