// What a download run shows: the window implements it with its labels,
// status bar, progress bar and timers; smtool prints to standard error;
// tests record it. Calls come one at a time, from the threads of the run
// (it fetches on one and places files on another) and from Cancel.
#pragma once

#include <cstdint>
#include <string>

namespace sm {

class DownloadView {
 public:
  virtual ~DownloadView() = default;

  // The message line: the current step.
  virtual void ShowMessage(const std::string& text) = 0;
  // The status panel.
  virtual void ShowStatus(const std::string& text) = 0;
  // The HTTP status line (shown only with download diagnostics).
  virtual void ShowHttpStatus(const std::string& /*text*/) {}
  // A fetch begins (true) or its attempts are over (false): the progress
  // bar and the activity indicator's colour.
  virtual void ShowTransfer(bool /*active*/) {}
  virtual void ShowTransferSize(int64_t /*expected_bytes*/) {}
  virtual void ShowTransferred(int64_t /*bytes*/) {}
  // The activity indicator and the elapsed time run from here...
  virtual void StartActivity() {}
  virtual void StartElapsedTime() {}
  // ...to here.
  virtual void StopTimers() {}
};

}  // namespace sm
