/*
 * A non-modal, read-only viewer for the end of a text file. ShowFile reads at most kMaxBytes from
 * the file's tail and shows it unwrapped in the system fixed font. It then scrolls to the bottom
 * and brings the window to the front. If the file cannot be opened or read, it throws before the
 * title or text change.
 */
#include "app/text_window.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace sm {

TextWindow::TextWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("TextWindow");
  auto* layout = new QVBoxLayout(this);
  view_ = new QPlainTextEdit(this);
  view_->setReadOnly(true);
  view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  layout->addWidget(view_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close hides the window rather than ending a modal run, since ShowFile shows it with show().
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(760, 520);
}

void TextWindow::ShowFile(const QString& title, const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw std::runtime_error("Cannot read " + path);
  const std::streamoff size = in.tellg();
  // Larger files lose their start; for example, a file of kMaxBytes + 100 bytes skips its first
  // 100. Smaller files are read whole.
  const std::streamoff skip = std::max<std::streamoff>(0, size - kMaxBytes);
  std::string text(static_cast<size_t>(size - skip), '\0');
  in.seekg(skip);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) throw std::runtime_error("Cannot read " + path);
  setWindowTitle(title);
  view_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  // Scrolled to the end, so the newest lines show first.
  view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->maximum());
  show();
  raise();
  activateWindow();
}

}  // namespace sm
