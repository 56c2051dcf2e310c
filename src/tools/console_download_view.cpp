#include "tools/console_download_view.h"

#include <cstdio>

#include "core/text.h"

namespace sm::tool {

void ConsoleDownloadView::Print(const std::string& text) {
  // Blank statuses only clear the window's panel.
  if (Trim(text).empty() || text == last_) return;
  last_ = text;
  std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace sm::tool
