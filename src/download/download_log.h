// The download log smdownload.txt in the Main Logging Directory: created
// empty by each run, one line per step, file and (with diagnostics) attempt.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "core/app_context.h"

namespace sm {

inline constexpr const char* kDownloadLogName = "smdownload.txt";

class DownloadLog {
 public:
  // Creates (empties) the log in the Main Logging Directory. Throws
  // "Unable to create download log file - directory does not exist " + the
  // folder when that folder is missing, or a write error.
  explicit DownloadLog(AppContext& ctx);
  ~DownloadLog();
  DownloadLog(const DownloadLog&) = delete;
  DownloadLog& operator=(const DownloadLog&) = delete;

  const std::string& Path() const { return path_; }
  // time + TAB + text.
  void Step(const std::string& text);
  // time + three blanks + "Downloading : " (and the like) + name.
  void File(const std::string& what, const std::string& name);
  // time + TAB + "Get (" + status + ", " + attempt + ")" + TAB + URL.
  void Attempt(const std::string& url, int status, int attempt);

 private:
  void Write(const std::string& line);

  AppContext& ctx_;
  std::string path_;
  std::FILE* file_ = nullptr;
  std::mutex write_;  // Cancel writes from the window's thread while the run writes from its own
};

}  // namespace sm
