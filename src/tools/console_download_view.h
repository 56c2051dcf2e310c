// The download run's view for smtool: steps and statuses as lines on
// standard error.
#pragma once

#include <string>

#include "download/download_view.h"

namespace sm::tool {

class ConsoleDownloadView : public DownloadView {
 public:
  void ShowMessage(const std::string& text) override { Print(text); }
  void ShowStatus(const std::string& text) override { Print(text); }

 private:
  void Print(const std::string& text);
  std::string last_;
};

}  // namespace sm::tool
