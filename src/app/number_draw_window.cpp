#include "app/number_draw_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/text.h"

namespace sm {
namespace {

// A box width is a nineteenth of the panel: six boxes of two parts with a
// part of space before each and after the last.
constexpr int kPanelParts = 19;

}  // namespace

TFrmI2S::TFrmI2S(AppContext& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
  setWindowTitle("FrmI2S");
  auto* layout = new QVBoxLayout(this);

  lblSite = new QLabel(QString::number(static_cast<long long>(std::floor(ctx_.Today()))), this);
  layout->addWidget(lblSite);

  lblNums = new QLabel("lblNums", this);
  // A fixed-pitch face keeps the six numbers in columns as they change.
  QFont terminal("Monospace");
  terminal.setStyleHint(QFont::TypeWriter);
  terminal.setPixelSize(33);
  lblNums->setFont(terminal);
  layout->addWidget(lblNums);

  pnlEd = new QWidget(this);
  pnlEd->setMinimumSize(285, 40);
  pnlEd->installEventFilter(this);
  for (int i = 0; i < 6; ++i) edNums[i] = new QLineEdit(QString::number(i + 1), pnlEd);
  layout->addWidget(pnlEd);

  pbSite = new QProgressBar(this);
  pbSite->setTextVisible(false);
  layout->addWidget(pbSite);

  buttGo = new QPushButton("Go", this);
  buttGo->setAutoDefault(false);
  connect(buttGo, &QPushButton::clicked, this, [this] { buttGoClick(); });
  layout->addWidget(buttGo, 0, Qt::AlignHCenter);
}

TFrmI2S::~TFrmI2S() = default;

void TFrmI2S::buttGoClick() {
  if (running_) {
    running_ = false;  // the draw ends at its next look
    return;
  }
  try {
    StartDraw();
  } catch (const std::exception& e) {
    ctx_.ui.ShowMessage(e.what(), MessageKind::Error, kButtonOk);
  }
}

void TFrmI2S::StartDraw() {
  DrawBalls balls;
  // The boxes must hold whole numbers, though the draw does not use them.
  for (QLineEdit* box : edNums) {
    long long value;
    if (!TryParseInt(Trim(box->text().toStdString()), value))
      throw std::runtime_error("'" + box->text().toStdString() + "' is not a valid integer value");
  }
  ShowNumbers(balls.NumbersText());
  running_ = true;
  buttGo->setText("Stop");
  try {
    RunNumberDraw(ctx_, balls, *this);
  } catch (...) {
    running_ = false;
    buttGo->setText("Go");
    throw;
  }
  running_ = false;
  buttGo->setText("Go");
}

void TFrmI2S::ShowNumbers(const std::string& numbers) {
  lblNums->setText(QString::fromStdString(numbers));
  lblNums->repaint();
}

void TFrmI2S::ShowSite(const std::string& name) {
  lblSite->setText(QString::fromStdString(name));
  lblSite->repaint();
}

void TFrmI2S::StartDays(int days) {
  // A maximum of 0 would make the bar a busy indicator.
  pbSite->setMaximum(std::max(days, 1));
  pbSite->setValue(0);
}

// A started day at either end can make one day more than the span rounds to;
// the bar ignores a value past its maximum, so it stays full then.
void TFrmI2S::ShowDay(int days_read) { pbSite->setValue(std::min(days_read, pbSite->maximum())); }

void TFrmI2S::LetMessagesRun() { QCoreApplication::processEvents(); }

void TFrmI2S::closeEvent(QCloseEvent* event) {
  if (running_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void TFrmI2S::reject() {
  if (!running_) QDialog::reject();
}

bool TFrmI2S::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pnlEd && event->type() == QEvent::Resize) LayOutNumberBoxes();
  return QDialog::eventFilter(watched, event);
}

void TFrmI2S::LayOutNumberBoxes() {
  const int w = pnlEd->width() / kPanelParts;
  for (int i = 0; i < 6; ++i) {
    QLineEdit* box = edNums[i];
    const int height = box->sizeHint().height();
    box->setGeometry(w + 3 * w * i, (pnlEd->height() - height) / 2, 2 * w, height);
  }
}

}  // namespace sm
