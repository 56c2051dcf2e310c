// A plain text file shown in a window of the program's own, read-only:
// for a log when no text editor is named.
#pragma once

#include <QDialog>
#include <ios>
#include <string>

class QPlainTextEdit;

namespace sm {

class TextWindow : public QDialog {
  Q_OBJECT
 public:
  explicit TextWindow(QWidget* parent);
  // Shows the file under `title`, scrolled to its end (the newest lines);
  // of a very long file only its last kMaxBytes. Throws when it cannot be read.
  void ShowFile(const QString& title, const std::string& path);
  static constexpr std::streamoff kMaxBytes = 4 << 20;
  QPlainTextEdit* view() const { return view_; }

 private:
  QPlainTextEdit* view_;
};

}  // namespace sm
