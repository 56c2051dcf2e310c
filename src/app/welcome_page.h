// What the window shows while no registered site can be opened (a first
// start): three plain ways to get data on screen.
#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace sm {

class WelcomePage : public QWidget {
 public:
  struct Actions {
    std::function<void()> open_demo;
    std::function<void()> import_csv;
    std::function<void()> download;
  };
  WelcomePage(Actions actions, QWidget* parent);

  QPushButton* demo_button() const { return demo_; }
  QPushButton* import_button() const { return import_; }
  QPushButton* download_button() const { return download_; }

 private:
  QPushButton* demo_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* download_ = nullptr;
};

}  // namespace sm
